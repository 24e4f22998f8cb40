// What a screen does while it waits for a key or for a film's next frame: it takes the other players' packets,
// so that a network game goes on answering them. The network sets the call before the program starts; without
// it the screens only wait.
#pragma once

using packet_call = void (*)();
void set_waiting_packet_call(packet_call call);
void take_packets_while_waiting();

// The screens' packet call, set by the network.
#include "game/screens/waiting.h"

namespace {

packet_call take_packets = nullptr;

}  // namespace

void set_waiting_packet_call(packet_call call) { take_packets = call; }

void take_packets_while_waiting() {
  if (take_packets != nullptr) take_packets();
}

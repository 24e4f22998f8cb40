// What a screen does while it waits for a key or for a film's next frame: it takes the other players' packets,
// so that a network game goes on answering them. The network sets the call before the program starts.
#pragma once

#include "base/upward_call.h"

extern upward_call<void(), when_unset::fail> take_packets_while_waiting;

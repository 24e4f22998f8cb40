// The screens' packet call, set by the network.
#include "game/screens/waiting.h"

constinit upward_call<void(), when_unset::fail> take_packets_while_waiting{"take_packets_while_waiting"};

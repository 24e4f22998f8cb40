// Which network transport the game talks through, chosen once from the command line by the display driver's
// start-up and kept through display changes.
#pragma once

#include <cstdint>

// 0 the UDP transport (the default), 1 the stable transport ("-netmode_stable").
extern int32_t net_transport;

void netmode_stable_off();
void netmode_stable_on();

// The input record of this machine for the next tick, gathered from keys, mouse and joystick.
#pragma once

#include <cstdint>

// Set when the local player asked to leave a running network game; sent as the leave bit of every input.
extern uint8_t quitrequested;

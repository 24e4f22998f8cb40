// A clock that only moves when told to.
#include "support/virtual_clock.h"

#include "os/clock.h"

namespace {
// Holds the one time, in microseconds, that the installed read and sleep functions share with
// every VirtualClock, so two at once would disturb each other.
uint64_t virtual_now = 0;
uint64_t read_virtual() { return virtual_now; }
void sleep_virtual(int milliseconds) {
  if (milliseconds > 0) virtual_now += static_cast<uint64_t>(milliseconds) * 1000;
}
}  // namespace

VirtualClock::VirtualClock() {
  virtual_now = 0;
  os_set_clock_source({read_virtual, sleep_virtual});
}

VirtualClock::~VirtualClock() { os_set_clock_source({nullptr, nullptr}); }

void VirtualClock::advance_us(uint64_t microseconds) { virtual_now += microseconds; }

// Adding 119 before dividing rounds up: one unit moves 8334 microseconds, not 8333.
void VirtualClock::advance_clock_units(uint32_t units) { virtual_now += (uint64_t{units} * 1000000 + 119) / 120; }

uint64_t VirtualClock::now_us() const { return virtual_now; }

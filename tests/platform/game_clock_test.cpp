// The game clock over a virtual monotonic clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_hooks.h"
#include "os/clock.h"
#include "platform/game_clock.h"

namespace {

// Time moves only when a test writes this, polls through units_after or sleeps through
// virtual_sleep, so results do not depend on the speed of the machine.
uint64_t now_us = 0;
uint64_t virtual_now() { return now_us; }
void virtual_sleep(int milliseconds) { now_us += static_cast<uint64_t>(milliseconds) * 1000; }

class GameClock : public testing::Test {
 protected:
  void SetUp() override {
    now_us = 0;
    os_set_clock_source({virtual_now, virtual_sleep});
    clock_stop();
    timerclock = 0;
  }
  void TearDown() override {
    clock_stop();
    os_set_clock_source({nullptr, nullptr});
  }
};

constexpr int rate = 120;

// Polls the clock `polls_per_second` times a second for `seconds`, from a start at an odd offset.
int32_t units_after(int polls_per_second, int seconds) {
  now_us = 1234567;
  // A start while the clock runs keeps the earlier run's settings, so each call stops it first.
  // Stopping leaves timerclock as it was, hence the separate reset.
  clock_stop();
  clock_startup(rate);
  timerclock = 0;
  // The division must come out even, as it does for 1, 10 and 1000 polls, or the steps would add
  // up to less than the full seconds.
  const uint64_t step = 1000000 / polls_per_second;
  for (int i = 0; i < polls_per_second * seconds; ++i) {
    now_us += step;
    clock_advance();
  }
  return timerclock;
}

}  // namespace

TEST_F(GameClock, ElapsedTimeGivesTheSameUnitsHoweverOftenPolled) {
  EXPECT_EQ(units_after(10, 5), 600);
  EXPECT_EQ(units_after(1000, 5), 600);
  EXPECT_EQ(units_after(1, 5), 600);
}

TEST_F(GameClock, WholeUnitsOnlyAndAGapAtOnce) {
  ASSERT_EQ(clock_startup(rate), 0);
  // At 120 units a second a unit lasts 8333.33 microseconds, so 8333 falls short and 8334
  // completes it.
  now_us = 8333;  // just short of one unit
  clock_advance();
  EXPECT_EQ(timerclock, 0);
  now_us = 8334;
  clock_advance();
  EXPECT_EQ(timerclock, 1);
  clock_advance();
  EXPECT_EQ(timerclock, 1);
  now_us += 5000000;  // a level load
  clock_advance();
  EXPECT_EQ(timerclock, 601);
}

TEST_F(GameClock, ResettingTheCountOnlyRestartsTheSum) {
  clock_startup(rate);
  now_us = 1000000;
  clock_advance();
  EXPECT_EQ(timerclock, 120);
  timerclock = 0;
  now_us = 1500000;
  clock_advance();
  EXPECT_EQ(timerclock, 60);
}

TEST_F(GameClock, TimeGoingBackAddsNothingUntilItPassesAgain) {
  now_us = 10000000;
  clock_startup(rate);
  now_us = 9000000;
  clock_advance();
  EXPECT_EQ(timerclock, 0);
  // Counted from the start at 10000000, not from the step back: 16668 microseconds make 2 units.
  now_us = 10000000 + 2 * 8334;
  clock_advance();
  EXPECT_EQ(timerclock, 2);
}

TEST_F(GameClock, CountingPastTheSignedRangeKeepsTheDifferences) {
  // Rounds up to the first whole microsecond at which the unit is complete: unit 1 gives 8334.
  const auto start_of_unit = [](uint64_t unit) { return (unit * 1000000 + rate - 1) / rate; };
  now_us = start_of_unit((uint64_t{1} << 31) - 10);
  clock_startup(rate);
  now_us = start_of_unit((uint64_t{1} << 31) + 10);
  clock_advance();
  EXPECT_EQ(timerclock, 20);
}

TEST_F(GameClock, StartingAgainKeepsTheRateAndStoppingHolds) {
  clock_startup(rate);
  // The 60 is ignored: one second still gives 120 units.
  EXPECT_EQ(clock_startup(60), 0);
  now_us = 1000000;
  clock_advance();
  EXPECT_EQ(timerclock, 120);
  EXPECT_EQ(clock_milliseconds(), 1000u);

  clock_stop();
  now_us = 3000000;
  clock_advance();
  EXPECT_EQ(timerclock, 120);
  EXPECT_EQ(clock_milliseconds(), 0u);

  clock_startup(rate);  // the stopped time is not added
  now_us = 3500000;
  clock_advance();
  EXPECT_EQ(timerclock, 180);
}

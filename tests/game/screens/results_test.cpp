// The level statistics screen: its reveal by the clock, the two keys, and the screens it leaves out; the wait
// for a key at the end of the third episode.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/render/screen.h"
#include "game/config/config.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/screens/results.h"
#include "game/screens/waiting.h"
#include "platform/keyboard.h"
#include "shown_screen.h"
#include "support/starter_art.h"
#include "transport/player_list.h"

namespace {

struct Results : ShownScreen {
  void SetUp() override {
    ShownScreen::SetUp();
    set_player_list(1, 0);
    players[0] = {};
    players[0].mode = player_mode::in_game | player_mode::level_ended;
    gameplayers = 1, totalsplayers = 1, gametype = 0;
    SoundToggle = 0;  // no mixer runs here
    curvolume = 0, enteredlevel = 1, episodeended = 0;
  }
  void TearDown() override {
    ShownScreen::TearDown();
    SoundToggle = 1;
  }
};

TEST_F(Results, OnlyTheTotalsAreAskedForAlone) {
  showlevelresults(1);
  EXPECT_EQ(presented.size(), 1u);  // the cleared screen
}

TEST_F(Results, TheFirstKeyRevealsAllAndTheSecondClosesTheScreen) {
  // Keys at the first frames after 300 and after 1000 units of the statistics loop.
  static int32_t presses = 0;
  presses = 0;
  set_display_calls({[] {
                       presented.push_back(timerclock);
                       if ((presses == 0 && timerclock > 300 && timerclock < 700) ||
                           (presses == 1 && timerclock > 1000 && timerclock < 2000)) {
                         kbd_hit = 1;
                         ++presses;
                       }
                     },
                     nullptr, nullptr, nullptr, nullptr});
  showlevelresults(0);
  EXPECT_EQ(presses, 2);
  // The closing window runs about 320 units past the second key, then the loop ends by itself.
  ASSERT_FALSE(presented.empty());
  EXPECT_GE(presented.back(), 1000000000 + 300);
  EXPECT_LT(presented.back(), 1000000000 + 330);
}

}  // namespace

namespace {

// The statistics screen drawn with the starter's art: each row of the table appears once the clock passes
// its time, and not a frame before.
struct DrawnResults : Results {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(open_starter_art());
    loadpalettefile();
    Results::SetUp();
  }
  void TearDown() override {
    Results::TearDown();
    engineshutdown();
    grpunmountall();
  }

  struct Shown {
    int32_t t;
    uint32_t label, value;  // checksums of the "Your Time:" label and of its value
  };
  static inline std::vector<Shown> shown;

  static uint32_t box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    uint32_t sum = 0;
    for (int32_t y = y1; y <= y2; ++y)
      for (int32_t x = x1; x <= x2; ++x) sum = sum * 31 + framebuffer[y * bytesperrow + x];
    return sum;
  }
  // Runs the screen to its end: the first key after 800 units reveals nothing new, the second closes it.
  void run() {
    shown.clear();
    set_display_calls({[] {
                         shown.push_back({timerclock, box(10, 68, 60, 75), box(151, 69, 190, 76)});
                         if ((timerclock > 800 && timerclock < 900) || (timerclock > 1000 && timerclock < 2000))
                           kbd_hit = 1;
                       },
                       nullptr, nullptr, nullptr, nullptr});
    showlevelresults(0);
  }
  // The clock of the first frame of the statistics loop whose box differs from the loop's first frame.
  static int32_t first_change(uint32_t Shown::*field) {
    const size_t loop = 2;  // the cleared screen and the titles come first
    for (size_t i = loop + 1; i < shown.size(); ++i)
      if (shown[i].*field != shown[loop].*field) return shown[i].t;
    return -1;
  }
};

TEST_F(DrawnResults, TheTimesAppearAfterTheirLabelsAtTheirClock) {
  players[0].leveltime = 1586;  // "01:01" at 26 ticks a second
  run();
  ASSERT_GT(shown.size(), 10u);
  const int32_t label = first_change(&Shown::label), value = first_change(&Shown::value);
  EXPECT_GT(label, 180);
  EXPECT_LT(label, 190);
  EXPECT_GT(value, 240);
  EXPECT_LT(value, 250);
}

}  // namespace

namespace {

// The end of the third episode with the adult lockout on: its title film, whose palette comes with a key
// pressed, and then the wait for a key that the lockout leaves in.
struct ThirdEpisodeEnd : DrawnResults {
  static inline bool pressed = false;
  static inline int32_t waiting_after = -1;  // frames shown when the wait for a key began

  void SetUp() override {
    DrawnResults::SetUp();
    curvolume = 2, episodeended = 1, returnlevel = 0;
    players[0].mode = player_mode::in_game;  // the level is over: no statistics after the ending
    out = Out;
    Out = 1;
    pressed = false, waiting_after = -1;
    set_display_calls({[] { presented.push_back(timerclock); },
                       [](int32_t, int32_t, const uint8_t*) {
                         // The film's own palette, set once the ending has cleared its first screen.
                         if (!pressed && presented.size() == 2) kbd_hit = 1, pressed = true;
                       },
                       nullptr, nullptr, nullptr});
    take_packets_while_waiting.set([] {
      if (!pressed) return;
      if (waiting_after < 0) waiting_after = static_cast<int32_t>(presented.size());
      kbd_hit = 1;
    });
  }
  void TearDown() override {
    take_packets_while_waiting.set(processnetpackets);
    Out = out;
    DrawnResults::TearDown();
  }
  int32_t out = 0;
};

TEST_F(ThirdEpisodeEnd, AKeyDuringTheTitleFilmStillLeavesTheWaitForAKey) {
  showlevelresults(0);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(waiting_after, 2);  // at once after the film, before any other picture
}

}  // namespace

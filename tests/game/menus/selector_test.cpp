// The menus' row selector, slider and big font, outside a running game.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "game/content/tiles.h"
#include "game/hud/messages.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/menus/menus_alone.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "platform/keyboard.h"

namespace {

// Fixture for tests that drive the menu code directly: they write kbd_state and timerclock, call
// the selector, slider or runmenus as a frame would, and read the results from the shared menu
// globals.
class Selector : public ::testing::Test {
 protected:
  void SetUp() override {
    open_menus_alone();
    menuscreen = 0;
    menucursor = 0;
    menuupdelay = menudowndelay = 50;
  }
  // The network set-up test sets bits in this global, which would otherwise carry over into later
  // tests.
  void TearDown() override { players[0].mode = 0; }
};

}  // namespace

TEST_F(Selector, AHeldKeyStepsAtOnceThenAfterTheLongWaitThenAfterEveryShortOne) {
  kbd_state[key::down] = 1;
  std::vector<int32_t> step_times;
  int32_t last = menucursor;
  // Each clock value is visited once, so the recorded times are exact: 51 units to the first
  // repeat, then 11 each. The next step would fall at 106, past the loop's end at 100.
  for (int32_t t = 1000; t <= 1100; ++t) {
    timerclock = t;
    menuselect(160, 67, 16, 20);
    if (menucursor != last) step_times.push_back(t - 1000), last = menucursor;
  }
  EXPECT_EQ(step_times, (std::vector<int32_t>{0, 51, 62, 73, 84, 95}));
  kbd_state[key::down] = 0;
  menuselect(160, 67, 16, 20);  // released: the wait starts again
  kbd_state[key::down] = 1;
  timerclock = 1200;
  menuselect(160, 67, 16, 20);
  // Only 40 units after the new press, short of the 51 needed, so the cursor has moved once.
  timerclock = 1240;
  menuselect(160, 67, 16, 20);
  EXPECT_EQ(menucursor, last + 1);
}

TEST_F(Selector, ResultsForChoosingBackingOutHintsAndWrapping) {
  menucursor = 2;
  EXPECT_EQ(menuselect(160, 67, 16, 6), -4);  // nothing pressed: the hint of row 2
  kbd_state[key::enter] = 1;
  EXPECT_EQ(menuselect(160, 67, 16, 6), 2);
  // The call uses up Enter, so a key still held does not choose again on the next call.
  EXPECT_EQ(kbd_state[key::enter], 0);
  kbd_state[key::escape] = 1;
  menurowadjust = 1;
  EXPECT_EQ(menuselect(160, 67, 16, 6), -1);
  EXPECT_EQ(menurowadjust, 0);
  menucursor = 0;
  kbd_state[key::up] = 1;
  menuselect(160, 67, 16, 6);
  EXPECT_EQ(menucursor, 5);
  kbd_state[key::up] = 0;
  // This call without Up ends the hold, so the Down press that follows is a fresh one.
  menuselect(160, 67, 16, 6);
  kbd_state[key::down] = 1;
  menuselect(160, 67, 16, 6);
  EXPECT_EQ(menucursor, 0);
  // A row that takes Left and Right answers them with the row itself.
  kbd_state[key::down] = 0;
  menurowadjust = 1;
  kbd_state[key::left] = 1;
  EXPECT_EQ(menuselect(160, 67, 16, 6), 0);
  // Left stays set for the row's own control to read; menuslider, for one, clears it itself.
  EXPECT_EQ(kbd_state[key::left], 1);
}

TEST_F(Selector, ARowlessPrompt) {
  // The confirmations paint the cursor with no rows: Up leaves the cursor at -1, which reads as backing out.
  kbd_state[key::up] = 1;
  // Six rows wrapped Up to row 5; zero rows wrap to 0 - 1 = -1. If a hint is -cursor - 2, as with
  // -4 for row 2, this gives -(-1) - 2 = -1.
  EXPECT_EQ(menuselect(186, 124, 0, 0), -1);
  kbd_state[key::up] = 0;
  menuselect(186, 124, 0, 0);
  kbd_state[key::down] = 1;
  menuselect(186, 124, 0, 0);
  EXPECT_EQ(menucursor, 0);
}

TEST_F(Selector, SlidersStopAtTheirEnds) {
  struct Case {
    int16_t value;
    int32_t step;
    uint8_t key;
    int16_t expected;
  };
  // Results stay within 0 to 64: 60 + 8 stops at 64 and 3 - 8 at 0. The masked step arrives as
  // 65528 and must be read as a signed 16-bit -8, so Left gives 0 + 8.
  const std::array<Case, 5> cases{{
      {64, 8, key::right, 64},
      {60, 8, key::right, 64},
      {3, 8, key::left, 0},
      {0, static_cast<int16_t>(-8) & 0xFFFF, key::right, 0},  // reversed: Right lowers
      {0, static_cast<int16_t>(-8) & 0xFFFF, key::left, 8},
  }};
  for (const Case& c : cases) {
    int16_t value = c.value;
    kbd_clear_state();
    kbd_state[c.key] = 1;
    menuslider(100, 50, &value, c.step, 1, 0, 0);
    EXPECT_EQ(value, c.expected) << c.value << " step " << c.step;
    EXPECT_EQ(kbd_state[c.key], 0);
  }
  int16_t still = 32;
  kbd_state[key::right] = 1;
  menuslider(100, 50, &still, 8, 0, 0, 0);  // not the active row
  EXPECT_EQ(still, 32);
}

TEST_F(Selector, CentredBigTextIsMeasuredByItsGlyphs) {
  EXPECT_EQ(drawbigfonttext(160, 50, 0, 0, ""), 160);
  EXPECT_EQ(drawbigfonttext(160, 50, 0, 0, "   "), ((310 - 15) >> 1) + 15);
  constexpr int16_t letter_a = tile::big_font_letters, letter_b = tile::big_font_letters + 1;
  // Tile widths are global, so they are put back at the end; EXPECT failures do not stop the test
  // before that.
  const int16_t a = tilewidth[letter_a], b = tilewidth[letter_b];
  tilewidth[letter_a] = 12;
  tilewidth[letter_b] = 10;
  // Measuring counts each letter one less than its width and a space as 5: (310 - 25) >> 1 = 142.
  // Drawing advances by full widths, so the returned end is 169.
  const int32_t start = (310 - (11 + 9 + 5)) >> 1;
  EXPECT_EQ(drawbigfonttext(160, 50, 0, 0, "a b"), start + 12 + 5 + 10);
  EXPECT_EQ(drawbigfonttext(20, 50, 0, 0, "AB"), 42);
  tilewidth[letter_a] = a;
  tilewidth[letter_b] = b;
}

TEST_F(Selector, TheNetworkSetUpCyclesItsRowsWithLeftAndRight) {
  players[0].mode = player_mode::menu | player_mode::in_game;
  menugametype = 0, menuvolume = 3, menulevel = 8, menuskill = 2, menumonstersoff = 0, menumarkers = 1;
  setmenu(600);
  EXPECT_EQ(menucursor, 0);
  // Sets the row directly and runs one frame; the key must be used up, or the next press would act
  // twice.
  auto press_on_row = [](int16_t row, uint8_t key) {
    menucursor = row;
    kbd_state[key] = 1;
    runmenus();
    EXPECT_EQ(kbd_state[key], 0);
  };
  // A four-episode data set counts episodes 1 to 4; past the last comes the first, with its seven levels.
  press_on_row(1, key::right);
  if (fourepisodeset()) {
    EXPECT_EQ(menuvolume, 0);
    EXPECT_EQ(menulevel, 0);
  }
  press_on_row(0, key::left);
  EXPECT_EQ(menugametype, 2);
  // Monsters: skill 2, 3, none, skill 0.
  press_on_row(3, key::right);
  EXPECT_EQ(menuskill, 3);
  press_on_row(3, key::right);
  EXPECT_EQ(menumonstersoff, 1);
  EXPECT_EQ(menuskill, 0);
  press_on_row(3, key::right);
  EXPECT_EQ(menumonstersoff, 0);
  EXPECT_EQ(menuskill, 0);
  // "None" sits between skill 3 and skill 0, so Left from skill 0 wraps back to it.
  press_on_row(3, key::left);
  EXPECT_EQ(menumonstersoff, 1);
  // Markers only count in a deathmatch with spawning.
  press_on_row(4, key::right);
  // The game type is 2 here, from the Left press on row 0, so the row leaves its value alone.
  EXPECT_EQ(menumarkers, 1);
  kbd_state[key::escape] = 1;
  runmenus();
  EXPECT_EQ(menuscreen, 50);
}

TEST_F(Selector, SkillCarriedInFromOthersIsBroughtIntoRange) {
  menuskill = 5, menuvolume = 9, menulevel = -3;
  setmenu(600);
  EXPECT_EQ(menuskill, 3);
  // Only an upper bound, since the number of episodes depends on the data set.
  EXPECT_LE(menuvolume, 3);
  EXPECT_EQ(menulevel, 0);
}

TEST_F(Selector, EscapeLeavesAScreenNumberThatHasNoScreen) {
  menuscreen = 202;  // the options' sound screen, which has no screen of its own yet
  runmenus();
  // Without a key the unknown number stays put; only Escape leads out.
  EXPECT_EQ(menuscreen, 202);
  kbd_state[key::escape] = 1;
  runmenus();
  EXPECT_EQ(menuscreen, 0);
  EXPECT_EQ(kbd_state[key::escape], 0);
}

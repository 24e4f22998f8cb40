// The HUD's layout, its text and message services, palette fades and the typed codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/hud/typed_codes.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/screens/cutscenes.h"
#include "game/script/tables.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/trig_tables.h"
#include "transport/player_list.h"

namespace {

// Sets up the global state the HUD code reads, runs it, and checks the positions, pixels, palettes
// or player values it leaves behind. Layout tests choose a screen and its list of sizes, set the
// wanted element sizes, then call updatehudlayout before reading any position. Drawing tests point
// the framebuffer at a vector that must outlive the drawing, palette tests catch what is sent to
// the display, and code tests feed keys to checktypedcodes one call at a time. Settings, tile
// tables and player records are shared by all tests, so each sets what it relies on and several
// put the old values back.
void use_screen(int32_t width, int32_t height, std::initializer_list<rendersizerec> sizes) {
  screenwidth = width, screenheight = height;
  rendersize_count = 0;
  for (const rendersizerec& s : sizes) rendersize_list[rendersize_count++] = s;
  // An index kept from before would point into the list just replaced, so each element is reset
  // before the next updatehudlayout.
  for (hudlayoutrec& e : hudlayout) e.rendersize = -1;
}

TEST(HudLayout, AnElementKeepsItsPixelSizeAnchoredOnALargerScreen) {
  use_screen(1280, 960, {{320, 200, 0, ""}, {640, 480, 0, ""}, {1280, 960, 0, ""}});
  ResolutionControl = 1;
  StatusBarWidth = MessagesWidth = CrosshairWidth = FragBarWidth = MenuWidth = 640;
  StatusBarHeight = MessagesHeight = CrosshairHeight = FragBarHeight = MenuHeight = 480;
  ScreenSize = 8;
  updatehudlayout();
  const hudlayoutrec& bar = hudlayout[hud_element::status_bar];
  // Scales are 16.16 fixed point: 640 of 1280 pixels is one half, 32768.
  EXPECT_EQ(bar.scale, 32768);
  EXPECT_EQ(statusbarleft, 320);
  // The bar is 34 of 200 units high; at 480 lines that is 81.6 pixels, taken as 82.
  EXPECT_EQ(statusbartop, 960 - 82);
  // Offsets are in 320 x 200 units: the 320 pixels left of the centred bar are 80 units, the 480
  // lines above its 640 x 480 area are 100.
  EXPECT_EQ(bar.xoffset, 80 << 16);
  EXPECT_EQ(bar.yoffset, 100 << 16);
  // The right edge, 320, is halved to 160 and shifted by 80 to 240 units, which is pixel 960 of
  // 1280, just where the centred bar ends.
  EXPECT_EQ(statusbarxpos(320), (160 + 80) << 16);
  EXPECT_EQ(statusbarypos(200), 200 << 16);
  // Text at the bottom stands above the bar's top, the messages centred.
  EXPECT_EQ(messageypos(200, 'B'), statusbarypos(166));
  EXPECT_EQ(messagexpos(160, 'C'), 160 << 16);
  // Anchored right, the half-wide message area starts in the middle of the screen, at 160 units,
  // and ends at its right edge.
  EXPECT_EQ(messagexpos(0, 'R'), 160 << 16);
}

TEST(HudLayout, WithoutResolutionControlOrRoomEveryElementUsesTheScreen) {
  use_screen(640, 480, {{320, 200, 0, ""}, {640, 480, 0, ""}});
  ResolutionControl = 0;
  updatehudlayout();
  for (const hudlayoutrec& e : hudlayout) EXPECT_EQ(e.scale, 65536);
  EXPECT_EQ(statusbarxpos(17), 17 << 16);
  EXPECT_EQ(menuypos(33), 33 << 16);
  ResolutionControl = 1;
  // 800 x 600 is larger than the screen and not in its list, so updatehudlayout writes the usable
  // 640 x 480 back into the settings.
  MenuWidth = 800, MenuHeight = 600;
  for (hudlayoutrec& e : hudlayout) e.rendersize = -1;
  updatehudlayout();
  EXPECT_EQ(MenuWidth, 640);
  EXPECT_EQ(MenuHeight, 480);
}

TEST(HudLayout, TheFragBarGrowsWithThePlayersAndFoldsSideBySide) {
  use_screen(1280, 960, {{320, 200, 0, ""}, {640, 480, 0, ""}, {1280, 960, 0, ""}});
  ResolutionControl = 1;
  FragBarWidth = 640, FragBarHeight = 480;
  hudlayout[hud_element::frag_bar].rendersize = -1;
  updatehudlayout();
  set_player_list(6, 0);
  gameplayers = 6, gametype = 0, ScreenSize = 8;
  FragBarLayout = 0;
  layoutfragbar();
  // Six players need two lines of 8 rows each. Side by side below, they take 8 rows but twice the
  // 640 pixels of width.
  EXPECT_EQ(fragbarrows, 16);
  FragBarLayout = 1;
  layoutfragbar();
  EXPECT_EQ(fragbarrows, 8);
  EXPECT_EQ(fragbarright - fragbarleft, 1280);
  // Twice the bar's width does not fit a smaller screen: the two-row layout switches itself off.
  use_screen(1000, 960, {{640, 480, 0, ""}, {1000, 960, 0, ""}});
  updatehudlayout();
  EXPECT_EQ(FragBarLayout, 0);
  set_player_list(1, 0);
  gameplayers = 1;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.assign(320 * 200, 0);
    framebuffer = screen.data();
    screenwidth = 320, screenheight = 200, bytesperrow = 320;
    set_player_list(1, 0);
    players[0] = {};
    // The widths alone decide where a text ends, so the glyphs need no pixels for these tests.
    for (int c = 33; c <= 126; ++c) tilewidth[tile::medium_font_base + c] = 6;
  }
  std::vector<uint8_t> screen;
};

TEST_F(Text, MediumFontCentresOnlyAt160AndAdvancesDigitsBy8) {
  // An x of exactly 160 asks for centring, and an empty text has no width to shift it; 161 is an
  // ordinary left edge.
  EXPECT_EQ(drawfonttext(160, 10, "", 0, tile_flag::on_screen_top_left), 160);
  EXPECT_EQ(drawfonttext(161, 10, "AB", 0, tile_flag::on_screen_top_left), 161 + 12);
  // A digit advances 8 and a space 5, whatever the tile widths say: 8 + 5 + 8 = 21.
  EXPECT_EQ(drawfonttext(0, 10, "1 2", 0, tile_flag::on_screen_top_left), 21);
  // Centring sums the width up to the end: 6 + 5 + 8 = 19, so the text starts at 160 - 9.
  EXPECT_EQ(drawfonttext(160, 10, "A 1", 0, tile_flag::on_screen_top_left), 151 + 19);
  // A control character ends the text.
  EXPECT_EQ(drawfonttext(0, 10, "ab\ncd", 0, tile_flag::on_screen_top_left), 12);
}

TEST_F(Text, SmallFontDrawsEveryCharacterUpToItsBuffer) {
  EXPECT_EQ(drawsmalltext(0, 0, "abc", 0, tile_flag::on_screen_top_left), 12);
  // Characters advance 4 here and a space 5, so this is 4 + 5 + 4.
  EXPECT_EQ(drawsmalltext(0, 0, "a b", 0, tile_flag::on_screen_top_left), 13);
  // Of the 200 characters 127 are drawn, so the end is at 508 and not at 800.
  EXPECT_EQ(drawsmalltext(0, 0, std::string(200, 'x').c_str(), 0, tile_flag::on_screen_top_left), 127 * 4);
  // A frag-bar row that is no row draws nothing but still advances.
  EXPECT_EQ(drawsmalltext(0, 5, "ab", 0, text_place::frag_bar | tile_flag::on_screen_top_left | tile_flag::persistent),
            8);
}

TEST_F(Text, MessageLinesKeepTheLatestFourAndCutLongTexts) {
  messagetimers = {};
  for (const char* text : {"one", "two", "three", "four", "five"}) {
    addmessageline(text);
    messagetimers[0] -= 10;  // each line keeps the counter it had
  }
  EXPECT_STREQ(messagelines[0].data(), "five");
  EXPECT_STREQ(messagelines[3].data(), "two");
  // A new line starts at 180. "two" lost 10 while it was the newest and took the remaining 170
  // along as later lines pushed it down.
  EXPECT_EQ(messagetimers[3], 170);
  addmessageline(std::string(300, 'y').c_str());
  EXPECT_EQ(std::strlen(messagelines[0].data()), 127u);
}

TEST_F(Text, QuotesFollowTheirRules) {
  playerrec& p = players[0];
  struct step {
    int32_t quote, force, messages;
    int16_t shown;
    uint8_t redraw;
  };
  // The rows run in order on the same player, so each one starts from the quote the row before it
  // left showing.
  const step steps[] = {
      {7, 0, 0, 0, 0},      // messages off: nothing
      {7, 1, 0, 7, 1},      // forced: shown
      {7, 1, 1, 7, 0},      // again: only the time renewed
      {115, 0, 1, 115, 1},  // a kill message
      {7, 1, 1, 115, 0},    // cannot overwrite it
      {116, 1, 1, 116, 1},  // another kill message can
      {192, 1, 1, 116, 0},  // no such quote
      {-1, 1, 1, 116, 0},
  };
  for (const step& s : steps) {
    Messages = s.messages;
    // Cleared before each call, so a flag found set afterwards comes from this quote alone.
    redrawborder = redrawstatusbar = 0;
    showquote(s.quote, &p, s.force);
    EXPECT_EQ(p.quotenum, s.shown) << s.quote;
    EXPECT_EQ(redrawstatusbar, s.redraw) << s.quote;
  }
  Messages = 1;
  p.quotenum = 26, p.quotetime = 50;
  showquote(26, &p, 0);
  // Quote 26 was already showing, yet the border is marked for redrawing; the time goes from 50
  // back to 100.
  EXPECT_EQ(redrawborder, 1);
  EXPECT_EQ(p.quotetime, 100);
}

// The background behind the menus: over a level it stops at a full-width status bar, without one it fills
// the screen, as no bar is drawn there.
TEST(ViewBorder, WithoutALevelTheBackgroundReachesTheBottomOfTheScreen) {
  fill_sine_table();
  std::vector<uint8_t> screen(320 * 200, 0);
  setframebuffer(screen.data(), 320, 200);
  std::vector<uint8_t> shades(16 * 256);
  // Each shade maps a colour to itself, so the backdrop's 9 reaches the screen unchanged at any
  // shade.
  for (size_t i = 0; i < shades.size(); ++i) shades[i] = static_cast<uint8_t>(i & 255);
  shadetables[0] = shades.data();
  shadecount = 16;
  std::vector<uint8_t> backdrop(128 * 128, 9);
  tilepixels[tile::backdrop] = backdrop.data();
  tilewidth[tile::backdrop] = tileheight[tile::backdrop] = 128;
  const auto kept = std::tuple{ScreenSize, StatusBarWidth, statusbartop, levelrunning, demomode};
  ScreenSize = 8, StatusBarWidth = 320, statusbartop = 166;
  demomode = demo_mode::none;
  for (const uint8_t running : {uint8_t{1}, uint8_t{0}}) {
    levelrunning = running;
    std::fill(screen.begin(), screen.end(), 0);
    drawviewborder();
    // Row 165 is the last one above the bar's top at 166, and row 199 the last of the screen. Over
    // a running level both stay 0, the first belonging to the view and the second to the bar.
    EXPECT_EQ(screen[165 * 320 + 5], running ? 0 : 9) << int{running};
    EXPECT_EQ(screen[199 * 320 + 315], running ? 0 : 9) << int{running};
  }
  // The tables hold bare pointers into this test's vectors, which end with it, so they are cleared
  // for the tests that follow.
  tilepixels[tile::backdrop] = nullptr;
  tilewidth[tile::backdrop] = tileheight[tile::backdrop] = 0;
  shadetables[0] = nullptr;
  framebuffer = nullptr;
  std::tie(ScreenSize, StatusBarWidth, statusbartop, levelrunning, demomode) = kept;
}

// A chat line is typed at the foot of the view, above the status bar; its cursor stands beside it, not on the
// bar, which is drawn again only when one of its values changes. It is drawn at half the messages' scale, so
// it grows with the text on a larger screen.
TEST(ChatLine, TheCursorStandsBesideTheLineAboveTheStatusBarAtHalfTheTextsScale) {
  fill_sine_table();
  const auto kept = std::tuple{ScreenSize, ResolutionControl};
  ScreenSize = 8;
  std::vector<uint8_t> shades(16 * 256);
  for (size_t i = 0; i < shades.size(); ++i) shades[i] = static_cast<uint8_t>(i & 255);
  shadetables[0] = shades.data();
  shadecount = 16;
  // Colour 5 marks the cursor: the letters get widths but no pixels, and the screen starts at 0.
  std::vector<uint8_t> cursor(8 * 8, 5);
  // Seven tiles in a row share one picture, so the result does not depend on which of them is
  // shown.
  for (int16_t t = tile::text_cursor; t < tile::text_cursor + 7; ++t) {
    tilepixels[t] = cursor.data();
    tilewidth[t] = tileheight[t] = 8;
  }
  for (int c = 33; c <= 126; ++c) tilewidth[tile::medium_font_base + c] = 6;
  // A 320 x 200 screen, and a 1280 x 960 screen whose messages keep the pixel size of 640 x 480 (half the
  // scale): about how many rows the 8 x 8 cursor takes on the screen.
  struct Case {
    int32_t width, height, resolution_control, cursor_rows;
  } cases[] = {{320, 200, 0, 4}, {1280, 960, 1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<uint8_t> screen(static_cast<size_t>(c.width * c.height), 0);
    setframebuffer(screen.data(), c.width, c.height);
    use_screen(c.width, c.height, {{320, 200, 0, ""}, {640, 480, 0, ""}, {1280, 960, 0, ""}});
    ResolutionControl = c.resolution_control;
    // Set again for each case, because updatehudlayout can lower a size that the screen has no
    // room for.
    StatusBarWidth = MessagesWidth = CrosshairWidth = FragBarWidth = MenuWidth = 640;
    StatusBarHeight = MessagesHeight = CrosshairHeight = FragBarHeight = MenuHeight = 480;
    updatehudlayout();
    std::strcpy(chattext, "HI");
    inputlength = 2;
    textentry(160, 189, chattext, 30, 0);
    int32_t first = -1, last = -1;
    for (int32_t y = 0; y < c.height; ++y) {
      const auto row = screen.begin() + y * c.width;
      // A row without the cursor's colour is skipped, so first and last end up as the top and
      // bottom rows of the cursor.
      if (std::find(row, row + c.width, 5) == row + c.width) continue;
      if (first < 0) first = y;
      last = y;
    }
    ASSERT_GE(first, 0) << "no cursor";
    EXPECT_LT(last, statusbartop) << "the cursor is on the status bar";
    // At 320 x 200 half scale turns 8 rows into 4. At 1280 x 960 a unit is 4 pixels, the messages'
    // scale makes it 2 and the cursor's half makes it 1, so 8 rows remain.
    EXPECT_NEAR(last - first + 1, c.cursor_rows, 1) << "placed by its centre, it may touch one more row";
  }
  for (int16_t t = tile::text_cursor; t < tile::text_cursor + 7; ++t) {
    tilepixels[t] = nullptr;
    tilewidth[t] = tileheight[t] = 0;
  }
  for (int c = 33; c <= 126; ++c) tilewidth[tile::medium_font_base + c] = 0;
  shadetables[0] = nullptr;
  framebuffer = nullptr;
  chattext[0] = '\0', inputlength = 0;
  std::tie(ScreenSize, ResolutionControl) = kept;
}

std::vector<uint8_t> shown_palette;
// Takes the place of the display's palette call and copies the entries, 4 bytes each, so they can
// be compared after the call returns.
void capture_palette(int32_t, int32_t count, const uint8_t* entries) {
  shown_palette.assign(entries, entries + 4 * count);
}

std::vector<uint8_t> shown_for(const std::array<uint8_t, 768>& palette) {
  // The expected colours go through the same brightness step as the faded ones, so both sides have
  // the same layout and gamma. The call hands its result to capture_palette, which must be
  // installed first.
  applybrightness(0, palette.data());
  return shown_palette;
}

TEST(PaletteFade, StepsMoveFromThePaletteToTheColourAndStayInRange) {
  set_display_calls({nullptr, capture_palette, nullptr, nullptr, nullptr});
  set_player_list(1, 0);
  players[0].viewpalette = viewpalette_id::base;
  ScreenGamma = 0;
  basepalette.fill(63);
  std::array<uint8_t, 768> expected{};
  // Step 0 leaves the palette as it is, and step 64 further down reaches the colour completely.
  fadepalette(0, 0, 0, 0);
  expected.fill(63);
  EXPECT_EQ(shown_palette, shown_for(expected));
  fadepalette(0, 0, 0, 32);
  expected.fill(31);  // 63 + (-2016 >> 6) rounds toward minus infinity
  EXPECT_EQ(shown_palette, shown_for(expected));
  fadepalette(10, 20, 30, 64);
  for (int i = 0; i < 768; ++i) expected[i] = static_cast<uint8_t>(10 * (i % 3 + 1));
  EXPECT_EQ(shown_palette, shown_for(expected));
  // A script's step past 64 or a colour past 63 stays inside the 6-bit range.
  basepalette.fill(0);
  // Unclamped, this would be 255 * 127 >> 6 = 506, far outside both the 6-bit range and a byte.
  fadepalette(255, 255, 255, 127);
  expected.fill(63);
  EXPECT_EQ(shown_palette, shown_for(expected));
  set_display_calls({});
}

class TypedCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    set_player_list(1, 0);
    players[0] = {};
    players[0].mode = player_mode::in_game;
    netplayercount = 1;
    demomode = 0;
    curskill = 1;
    Messages = 1;
  }
  void press(uint8_t scancode) {
    // The key is down for a single call only. The two opening keys are given as held keys, while
    // the letters of the word arrive through kbd_latest_key and kbd_hit.
    kbd_state[scancode] = 1;
    checktypedcodes();
    kbd_state[scancode] = 0;
  }
  void type(const char* word) {
    // Q and then Z start the reading of a code, each in a call of its own; letters sent without
    // them would not be taken as a code.
    press(0x10);  // Q
    press(0x2C);  // Z
    for (const char* c = word; *c; ++c) {
      kbd_latest_key = scancode_of(*c);
      kbd_hit = 1;
      checktypedcodes();
    }
  }
  // Set-1 scan codes of the keys typed.
  static uint8_t scancode_of(char c) {
    // Scan codes run on without a gap along a row of letters, so the code is the row's start plus
    // the place in it: g is 0x1E + 4 = 0x22.
    constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr uint8_t starts[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
      for (int i = 0; rows[r][i]; ++i)
        if (rows[r][i] == c) return static_cast<uint8_t>(starts[r] + i);
    // The digit keys start at 1, not 0: 1 is 0x02, 9 is 0x0A, and 0 comes after it at 0x0B.
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x02 + c - '1');
    if (c == '0') return 0x0B;
    return 0x39;  // space
  }
};

TEST_F(TypedCodes, TheMatcherFindsTheFirstWordThatFits) {
  struct match {
    const char* typed;
    int32_t entry;
    bool complete;
  };
  // "g" fits several words and gives the first, entry 1; "goo" rules that one out and moves on to
  // 8. Digits fill the open places of "warpto" and "hardn", so a letter there fits nothing, and -1
  // tells the reader that no word is left.
  const match cases[] = {{"g", 1, false},      {"goo", 8, false}, {"goods", 8, true},     {"warpto211", 2, true},
                         {"hardn3", 10, true}, {"x", -1, false},  {"fullmapz", 17, true}, {"warptoa", -1, false}};
  for (const match& m : cases) {
    const codematch found = matchtypedcode(m.typed);
    EXPECT_EQ(found.entry, m.entry) << m.typed;
    EXPECT_EQ(found.complete, m.complete) << m.typed;
  }
}

TEST_F(TypedCodes, GoodsFillTheInventoryAndTheHardestSkillRefusesCodes) {
  full_health = 100;
  type("goods");
  const playerrec& p = players[0];
  EXPECT_EQ(p.quotenum, 5);
  EXPECT_EQ(p.armour, 100);
  EXPECT_EQ(p.keycards, 7);
  EXPECT_EQ(p.steroidcharge, 400);
  EXPECT_EQ(p.codephase, code_phase::idle);
  // Clears the goods just received and the quote, so the values below can come only from the
  // second attempt; p refers to this same record.
  players[0] = {};
  curskill = 4;
  type("goods");
  EXPECT_EQ(players[0].quotenum, 22);
  EXPECT_EQ(players[0].armour, 0);
}

TEST_F(TypedCodes, LevelAndSkillCodesCheckTheirDigits) {
  type("warpto107");
  EXPECT_EQ(players[0].mode & player_mode::restart, 0);
  type("warpto211");
  EXPECT_NE(players[0].mode & player_mode::restart, 0);
  // The digits typed count from 1 and the variables from 0: 2 and 11 become volume 1 and level 10.
  EXPECT_EQ(curvolume, 1);
  EXPECT_EQ(curlevel, 10);
  // The accepted code left the restart bit set; without this reset the refused skill below would
  // seem to have been taken.
  players[0].mode = player_mode::in_game;
  type("hardn7");
  EXPECT_EQ(players[0].mode & player_mode::restart, 0);
  // Still the 1 from SetUp. The accepted 3 below is stored as 2, one less than typed.
  EXPECT_EQ(curskill, 1);
  type("hardn3");
  EXPECT_EQ(curskill, 2);
}

TEST_F(TypedCodes, ASpaceOrAGameOfMoreThanOneEndsReading) {
  // The space ends the reading after "goo", so "ds" is not joined to it and no goods are given.
  type("goo ds");
  EXPECT_EQ(players[0].armour, 0);
  netplayercount = 2;
  type("goods");
  EXPECT_EQ(players[0].armour, 0);
  netplayercount = 1;
}

}  // namespace

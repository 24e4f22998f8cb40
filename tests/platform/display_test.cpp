// The display driver on SDL's headless video driver: sizes asked and sizes shown, the screen globals, the
// HUD's render sizes across a mode change, the palette, screenshots, the driver log and the renderer check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "platform/display.h"
#include "platform/driver_log.h"
#include "platform/mode_list.h"
#include "platform/mode_tables.h"
#include "platform/sdl_state.h"
#include "platform/transport_choice.h"
#include "platform_fixture.h"
#include "support/program_exit.h"

namespace {

// Runs the display driver from the parsing of a size text and the building of the mode list to an
// open screen, and compares the globals that drawing relies on with what the SDL surface holds.
// Display tests open the screen with start_display, change it with display_enter_mode or
// display_flip_fullscreen, and close it with setvmode(3), after which framebuffer and
// display_surface are null. The driver takes settings from environment variables, so they are set
// before the start that should see them. Temporary files carry the process id, which keeps test
// processes running side by side apart.
std::string temporary_path(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
}

// Tests that set the driver's variables leave them as they found them.
class DriverEnvironment : public testing::Test {
 protected:
  // A member of the fixture, so it is destroyed only after TearDown has closed the screen.
  KeptEnvironment environment;
};
using ModeList = DriverEnvironment;
using Renderer = DriverEnvironment;
using VideoStart = DriverEnvironment;

class Display : public DriverEnvironment {
 protected:
  // Runs after a failed assertion too. Some tests have closed the screen themselves, so a second
  // close in a row has to be accepted.
  void TearDown() override { setvmode(3); }
  LoggedLines log;
};

}  // namespace

TEST(SizeText, AcceptsOnlyWidthLowerCaseXHeight) {
  // Blanks and a plus sign may stand before either number, but not between the width and the x. A
  // width of 2 is accepted and a width of 1 refused.
  const struct {
    const char* text;
    int32_t result, width, height;
  } cases[] = {
      {"640x480", 1, 640, 480}, {" 800x 600", 1, 800, 600}, {"+2x+2", 1, 2, 2}, {"640X480", 0, 0, 0},
      {"640 x480", 0, 0, 0},    {"640x", 0, 0, 0},          {"x480", 0, 0, 0},  {"640x480p", 0, 0, 0},
      {"1x480", 0, 0, 0},       {"640x-480", 0, 0, 0},      {"", 0, 0, 0},      {"99999999999x2", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Both start at 0 so that a refused text cannot leave half a size behind: "640x" must give 0
    // and 0, not 640 and 0.
    int32_t width = 0, height = 0;
    EXPECT_EQ(parse_size_text(c.text, &width, &height), c.result) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
  // A null text is refused, and null outputs are allowed when only the verdict is wanted.
  EXPECT_EQ(parse_size_text(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(parse_size_text("320x200", nullptr, nullptr), 1);
}

TEST_F(ModeList, KeepsTableSizesUnderTheCeilingOnceAndSorted) {
  const std::string log_path = temporary_path("modes.log");
  // Set before the log is opened, so that the additions and removals below end up in this file.
  setenv("QUARN_SDLDEBUG", log_path.c_str(), 1);
  setenv("QUARN_MAXSCREENRES", "1280x1024", 1);
  driver_open_log();
  mode_list_clear();
  // Of these eight, 1366 x 768 is not in the table and is never added. The ceiling then removes
  // two and the repeat of 800 x 600 goes, which leaves four; 1280 x 1024 equals the ceiling and
  // stays.
  for (const auto& [w, h] :
       {std::pair{1920, 1080}, {800, 600}, {1366, 768}, {640, 480}, {800, 600}, {1280, 1024}, {2560, 1600}, {320, 200}})
    mode_list_add("physical", w, h);
  mode_list_tidy();

  const std::vector<modesize> expected = {{320, 200}, {640, 480}, {800, 600}, {1280, 1024}};
  ASSERT_EQ(mode_list().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(mode_list()[i].width, expected[i].width);
    EXPECT_EQ(mode_list()[i].height, expected[i].height);
  }
  const std::string text = read_file(log_path);
  EXPECT_NE(text.find("QUARNSDL: Adding physical resolution (800x600).\n"), std::string::npos);
  EXPECT_EQ(text.find("1366x768"), std::string::npos);
  EXPECT_NE(text.find("QUARNSDL: Setting resolution ceiling to (1280x1024).\n"), std::string::npos);
  EXPECT_NE(text.find("Removing resolution #0, 1920x1080 [above resolution ceiling]."), std::string::npos);
  // The number is the position at the moment of removal: 2560 x 1600 was entered as number 5 and
  // moved to 4 when 1920 x 1080 went.
  EXPECT_NE(text.find("Removing resolution #4, 2560x1600 [above resolution ceiling]."), std::string::npos);
  EXPECT_NE(text.find("Removing resolution #2, 800x600 [duplicate]."), std::string::npos);
  EXPECT_NE(text.find("Final sorted modelist: (320x200) (640x480) (800x600) (1280x1024)\n"), std::string::npos);
  std::remove(log_path.c_str());
}

TEST_F(ModeList, BogusCeilingKeepsTheLargestSizeAndAFullListTakesNoMore) {
  // The capital X makes the ceiling unreadable, so no ceiling applies and 2560 x 1600 survives.
  setenv("QUARN_MAXSCREENRES", "1280X1024", 1);
  mode_list_clear();
  // Adding does not look for duplicates, so equal sizes fill the list up to its limit; only the
  // tidying reduces them to one.
  for (int i = 0; i < 300; ++i) mode_list_add("physical", 2560, 1600);
  EXPECT_EQ(mode_list().size(), size_t{max_valid_modes});
  mode_list_tidy();
  ASSERT_EQ(mode_list().size(), 1u);
  EXPECT_EQ(mode_list()[0].width, 2560);
}

TEST_F(ModeList, AScreenModeShowsEveryTableSizeThatFitsInIt) {
  unsetenv("QUARN_MAXSCREENRES");
  mode_list_clear();
  mode_list_add_within("physical", 1024, 768);
  EXPECT_EQ(mode_list().size(), 12u);  // 320 x 200 up to 1024 x 768, but not 1152 x 864 or 1280 x 720
  // Brings in 1280 x 720 as the one new size; 1152 x 864 is still too high. The sizes that fit in
  // 1000 x 700 are all repeats, so the tidied list holds 12 + 1 = 13.
  mode_list_add_within("physical", 1280, 720);
  mode_list_add_within("physical", 1000, 700);
  mode_list_tidy();
  ASSERT_EQ(mode_list().size(), 13u);
  EXPECT_EQ(mode_list().back().width, 1280);
  // For full screen the mode list decides, not the size passed here: 1280 x 720 is available
  // although it is wider than 1024.
  mark_available_modes(true, 1024, 768);
  EXPECT_TRUE(screenmode_table[13].available);   // 1280 x 720
  EXPECT_TRUE(screenmode_table[9].available);    // 864 x 540
  EXPECT_FALSE(screenmode_table[12].available);  // 1152 x 864
  EXPECT_FALSE(screenmode_table[14].available);  // 1280 x 800

  mode_list_clear();
  // The size itself is not in the table, but each table size fits inside it, so the list ends up
  // as long as the table.
  mode_list_add_within("physical", 2688, 1700);  // a screen of an odd size of its own
  mode_list_tidy();
  EXPECT_EQ(mode_list().size(), size_t{screen_mode_count});
}

TEST_F(ModeList, WindowedRowsMustBeStrictlySmallerThanTheDesktop) {
  // With false the rows are judged for a window, against the desktop size given. A row that only
  // equals it does not count as smaller.
  mark_available_modes(false, 1920, 1080);
  EXPECT_TRUE(screenmode_table[11].available);   // 1024 x 768
  EXPECT_FALSE(screenmode_table[23].available);  // 1920 x 1080 itself
  EXPECT_TRUE(screenmode_table[22].available);   // 1680 x 1050
  EXPECT_FALSE(screenmode_table[24].available);  // 1920 x 1200

  // With nothing to compare against, no row is ruled out.
  mark_available_modes(false, 0, 0);  // a desktop of unknown size
  for (const screenmoderec& row : screenmode_table) EXPECT_TRUE(row.available) << row.width << "x" << row.height;

  mark_available_modes(false, 320, 200);  // no row is smaller
  // The first row stays available even when it is not smaller than the desktop, so there is still
  // a size to choose.
  EXPECT_TRUE(screenmode_table[0].available);
  for (int row = 1; row < screen_mode_count; ++row) EXPECT_FALSE(screenmode_table[row].available);
}

TEST_F(Display, ModeSetPublishesTheScreen) {
  start_display(800, 600);
  EXPECT_TRUE(log.contains("init_new_res_vars 800 600\n"));
  EXPECT_TRUE(log.contains("Using the \"dummy\" video driver\n"));
  EXPECT_EQ(screenwidth, 800);
  EXPECT_EQ(screenheight, 600);
  EXPECT_EQ(bytesperrow, 800);
  EXPECT_EQ(graphicsmode, 200);
  ASSERT_NE(framebuffer, nullptr);
  EXPECT_EQ(framebuffer, static_cast<uint8_t*>(display_surface->pixels));
  EXPECT_EQ(rowoffsets[599], 599 * 800);
  // The offsets run on past the 600 rows shown, up to the largest height, with the same 800 bytes
  // for each row.
  EXPECT_EQ(rowoffsets[max_screen_height], max_screen_height * 800);
  EXPECT_EQ(viewframeorigin, framebuffer);
  EXPECT_EQ(viewleft, 0);
  EXPECT_EQ(viewbottom, 599);
  EXPECT_EQ(viewright, 799);
  EXPECT_EQ(rowtablecentre, 1200);
  EXPECT_EQ(builtviewwidth, -1);
  EXPECT_EQ(videokind, 1);
  EXPECT_EQ(rendersize_count, 18);
  EXPECT_EQ(rendersize_list[1].aspect, 0);
  EXPECT_FALSE(display_surface->flags & SDL_FULLSCREEN);

  setvmode(3);
  EXPECT_EQ(framebuffer, nullptr);
  EXPECT_EQ(display_surface, nullptr);
  // A mode number the driver does not know is answered with a log line.
  setvmode(0x13);
  EXPECT_TRUE(log.contains("setvmode(0x13) is unsupported in SDL driver.\n"));
}

TEST_F(Display, EveryTableSizeOpensAndHasItsRenderSize) {
  start_display(320, 200);
  for (const screenmoderec& row : screen_modes) {
    // Moves from size to size without closing the screen in between, so each step also replaces
    // the surface of the one before.
    display_enter_mode(0, row.width, row.height);
    ASSERT_EQ(screenwidth, row.width);
    ASSERT_EQ(screenheight, row.height);
    EXPECT_EQ(display_surface->pitch, row.width);
    EXPECT_EQ(rowoffsets[row.height], row.height * row.width);
    // The render sizes are searched by width and height, because their order is not tied to the
    // row of the mode table.
    bool listed = false;
    for (int32_t i = 0; i < rendersize_count; ++i)
      listed = listed || (rendersize_list[i].width == row.width && rendersize_list[i].height == row.height);
    EXPECT_TRUE(listed) << row.width << "x" << row.height;
    framebuffer[row.width * row.height - 1] = 1;  // the whole frame is there
  }
}

TEST_F(Display, TooLargeBecomesTheLargestSize) {
  // Neither side fits, and both are replaced together: the result is a size of the table, not the
  // asked one with its sides cut separately.
  start_display(3840, 2160);
  EXPECT_TRUE(log.contains("3840 x 2160 is too big. Changed to 2560 x 1600\n"));
  EXPECT_EQ(screenwidth, 2560);
  EXPECT_EQ(screenheight, 1600);
  EXPECT_EQ(rendersize_count, 17);
}

TEST_F(Display, FullScreenWithoutSuchAModeFallsBackTo640By480) {
  // The size is not in the table, so full screen cannot use it as asked, even on a driver that
  // shows anything.
  start_display(1000, 700, true);
  EXPECT_TRUE(log.contains("1000 x 700 unsupported. Changed to 640 x 480\n"));
  EXPECT_EQ(screenwidth, 640);
  EXPECT_EQ(screenheight, 480);
}

// The headless driver shows any size, so every size of the table opens in full screen as asked.
TEST_F(Display, FullScreenOpensATableSizeWhereAnySizeWillDo) {
  start_display(1920, 1080, true);
  EXPECT_FALSE(log.contains("unsupported"));
  EXPECT_EQ(screenwidth, 1920);
  EXPECT_TRUE(display_surface->flags & SDL_FULLSCREEN);
}

// Also when an earlier run in the process, without the user's size, has listed the modes.
TEST_F(Display, FullScreenTakesTheUsersSize) {
  unsetenv("QUARN_USERSCREENRES");
  // Lists the modes once without the user's size. The second start has to list them anew, or 1024
  // x 768 would never be logged as added.
  start_display(640, 480);
  setvmode(3);
  const std::string log_path = temporary_path("user.log");
  setenv("QUARN_SDLDEBUG", log_path.c_str(), 1);
  setenv("QUARN_USERSCREENRES", "1024x768", 1);
  start_display(1024, 768, true);
  EXPECT_FALSE(log.contains("unsupported"));
  EXPECT_EQ(screenwidth, 1024);
  EXPECT_TRUE(display_surface->flags & SDL_FULLSCREEN);
  const std::string text = read_file(log_path);
  EXPECT_NE(text.find("Adding user defined resolution (1024x768)."), std::string::npos);
  EXPECT_NE(text.find("New vidmode flags: SDL_HWPALETTE SDL_FULLSCREEN"), std::string::npos);
  std::remove(log_path.c_str());
}

TEST_F(Display, BogusUserSizeIsLoggedAndIgnored) {
  const std::string log_path = temporary_path("bogus.log");
  setenv("QUARN_SDLDEBUG", log_path.c_str(), 1);
  // The capital X spoils the text, just as parse_size_text refuses it. The start still goes ahead
  // at the size asked.
  setenv("QUARN_USERSCREENRES", "640X480", 1);
  start_display(640, 480, true);
  EXPECT_NE(read_file(log_path).find("User defined resolution [640X480] is bogus!"), std::string::npos);
  std::remove(log_path.c_str());
}

TEST_F(Display, WithoutTheLogVariableNothingIsLogged) {
  unsetenv("QUARN_SDLDEBUG");
  testing::internal::CaptureStdout();
  start_display(640, 480);
  const std::string printed = testing::internal::GetCapturedStdout();
  // Only the driver's log lines carry this mark; the init_new_res_vars line is printed with or
  // without the log variable.
  EXPECT_EQ(printed.find("QUARNSDL"), std::string::npos);
  EXPECT_NE(printed.find("init_new_res_vars 640 480"), std::string::npos);
}

TEST_F(Display, TheLogGoesToStandardOutputAndRestartsAtAToggle) {
  setenv("QUARN_SDLDEBUG", "-", 1);
  testing::internal::CaptureStdout();
  start_display(640, 480);
  display_flip_fullscreen();
  const std::string printed = testing::internal::GetCapturedStdout();
  size_t banners = 0;
  // Counts the banners by searching again from one character past the last match; without that
  // step the same banner would be found forever.
  for (size_t at = 0; (at = printed.find("QUARNSDL: SDL display driver for the QUARN engine initializing.\n", at)) !=
                      std::string::npos;
       ++at)
    ++banners;
  EXPECT_EQ(banners, 2u);
  EXPECT_NE(printed.find("QUARNSDL: Linked SDL version is 1.2."), std::string::npos);
  EXPECT_NE(printed.find("QUARNSDL: Using QUARN renderer \"RENDERER_SOFTWARE\".\n"), std::string::npos);
  EXPECT_NE(printed.find("init_new_res_vars 640 480"), std::string::npos);
}

TEST_F(Display, TheToggleKeepsTheSizeAndTheTransport) {
  // The option is recognised in capitals and with its dash. It stays among the arguments, so the
  // count is still 4, and the toggle must neither lose nor reread it differently.
  start_display(640, 480, false, {"brax3d", "-net", "game.cfg", "-NETMODE_STABLE"});
  EXPECT_EQ(net_transport, 1);
  EXPECT_EQ(startup_argc, 4);
  display_flip_fullscreen();
  EXPECT_EQ(Fullscreen, 1);
  EXPECT_EQ(net_transport, 1);
  EXPECT_EQ(startup_argc, 4);
  EXPECT_EQ(screenwidth, 640);
  display_flip_fullscreen();
  EXPECT_EQ(Fullscreen, 0);
  EXPECT_FALSE(display_surface->flags & SDL_FULLSCREEN);

  // Without the dash the word is no option, and the transport of the earlier start does not
  // linger.
  start_display(640, 480, false, {"brax3d", "netmode_stable"});
  EXPECT_EQ(net_transport, 0);
}

// While another program holds the pointer, full screen opens in a window. The setting stays the player's, the
// screen says what it shows, and the toggle asks for the other of what is shown.
TEST_F(Display, FullScreenThatFellBackToAWindowIsWhatTheToggleAsksForAgain) {
  StandInGrab screen;
  StandInGrab::held_elsewhere = true;
  start_display(640, 480, true);
  EXPECT_FALSE(display_is_fullscreen());
  EXPECT_FALSE(display_surface->flags & SDL_FULLSCREEN);
  EXPECT_EQ(Fullscreen, 1);
  // Each row starts from the state the last one left. The first toggle starts in a window, asks
  // for full screen and falls back again, so the setting stays 1; the third starts from a real
  // full screen and is the one that sets it to 0.
  const struct {
    bool held_elsewhere;
    bool fullscreen_after;
    int32_t setting_after;
  } toggles[] = {{true, false, 1}, {false, true, 1}, {false, false, 0}, {true, false, 1}, {false, true, 1}};
  for (const auto& t : toggles) {
    StandInGrab::held_elsewhere = t.held_elsewhere;
    display_flip_fullscreen();
    EXPECT_EQ(display_is_fullscreen(), t.fullscreen_after);
    EXPECT_EQ(Fullscreen, t.setting_after);
    EXPECT_EQ(screenwidth, 640);
  }
}

namespace {

// A picture drawn once and left standing, in colours of its own.
void draw_standing_picture() {
  // The index changes along a row and from row to row, so a copy that is shifted or uses the wrong
  // row length would not match.
  for (int32_t i = 0; i < screenwidth * screenheight; ++i) framebuffer[i] = static_cast<uint8_t>(i * 7 / 9);
  std::array<uint8_t, 256 * 4> entries{};
  // Entries are blue, green, red and a spare byte, in six bits each. Blue and red together differ
  // for each index: 255 gives blue 63, green 0 and red 63.
  for (int c = 0; c < 256; ++c) entries[c * 4] = c / 4, entries[c * 4 + 1] = 63 - c / 4, entries[c * 4 + 2] = c % 64;
  display_set_palette(0, 256, entries.data());
  display_present();
}

// Copies row by row and leaves out any padding that the pitch adds. The copy is needed because a
// toggle replaces the surface it came from.
std::vector<uint8_t> surface_pixels() {
  std::vector<uint8_t> pixels;
  const auto* rows = static_cast<const uint8_t*>(display_surface->pixels);
  for (int y = 0; y < display_surface->h; ++y)
    pixels.insert(pixels.end(), rows + y * display_surface->pitch,
                  rows + y * display_surface->pitch + display_surface->w);
  return pixels;
}

// Packs each colour into one number with red on top, so that two palettes can be compared whole
// after the surface is gone.
std::vector<uint32_t> surface_colours() {
  std::vector<uint32_t> colours;
  const SDL_Palette* palette = display_surface->format->palette;
  colours.reserve(static_cast<size_t>(palette->ncolors));
  for (int c = 0; c < palette->ncolors; ++c)
    colours.push_back(palette->colors[c].r << 16 | palette->colors[c].g << 8 | palette->colors[c].b);
  return colours;
}

}  // namespace

// The new surface of a toggle shows at once what the old one showed, so that a screen drawn once and waiting
// for a key stands whole: the same pixels, and its colours rather than the base palette's.
TEST_F(Display, TheToggleShowsTheSamePictureInItsColours) {
  start_display(320, 200);
  draw_standing_picture();
  const std::vector<uint8_t> pixels = surface_pixels();
  const std::vector<uint32_t> colours = surface_colours();
  for (int toggle = 0; toggle < 2; ++toggle) {
    display_flip_fullscreen();
    // The first toggle goes to full screen and the second back to the window, so the picture is
    // carried over both ways.
    ASSERT_EQ(display_is_fullscreen(), toggle == 0);
    EXPECT_TRUE(surface_pixels() == pixels) << toggle;
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), framebuffer)) << toggle;  // the game draws on from it
    EXPECT_EQ(surface_colours(), colours) << toggle;
  }
}

// A full screen that cannot have the window's size opens in another: the colours come along, the pixels are the
// game's next frame.
TEST_F(Display, AToggleToAnotherSizeKeepsTheColoursOnly) {
  // Keeps 800 x 600 out of the full-screen modes, while the window may still open at that size.
  setenv("QUARN_MAXSCREENRES", "640x480", 1);
  start_display(800, 600);
  draw_standing_picture();
  const std::vector<uint32_t> colours = surface_colours();
  display_flip_fullscreen();
  ASSERT_TRUE(display_is_fullscreen());
  ASSERT_EQ(screenwidth, 640);
  EXPECT_EQ(surface_colours(), colours);
  const std::vector<uint8_t> pixels = surface_pixels();
  // The new surface starts out all zero, because a picture of 800 x 600 does not fit the rows of
  // this one.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 640 * 480);
}

// Global, because the hooks keep pointers to the elements and the driver writes the new indices
// through them.
std::array<int32_t, 5> hud_indices;
int relayouts = 0;
void count_relayout() { ++relayouts; }

TEST_F(Display, HudElementsMoveToTheNearestSizeOfTheNewClass) {
  HudHooks hooks{};
  for (size_t e = 0; e < hooks.rendersize.size(); ++e) hooks.rendersize[e] = &hud_indices[e];
  hooks.relayout = count_relayout;
  set_hud_hooks(hooks);
  // -1 marks an element without a size yet. The driver then converts nothing and only calls the
  // relayout.
  hud_indices.fill(-1);
  start_display(1280, 1024);
  EXPECT_EQ(rendersize_count, 8);
  EXPECT_EQ(hud_indices[0], -1);  // not all set: left to the layout
  EXPECT_EQ(relayouts, 1);

  // An index has a meaning only within the current list: 7 is 1280 x 1024 among these 8 sizes and
  // something else among the 16 of the next mode. The driver has to look up the old size before it
  // rebuilds the list.
  hud_indices = {7, 7, 0, 3, 6};
  display_enter_mode(0, 1920, 1080);
  EXPECT_EQ(rendersize_count, 16);
  EXPECT_EQ(hud_indices[0], 11);  // 1280 x 1024 -> 1200 x 900
  EXPECT_EQ(hud_indices[2], 0);   // 320 x 200 stays
  EXPECT_EQ(hud_indices[3], 3);   // 640 x 512 -> 640 x 480
  EXPECT_EQ(hud_indices[4], 10);  // 1280 x 800
  EXPECT_EQ(relayouts, 2);

  display_enter_mode(0, 320, 200);  // nothing larger fits: every element takes 320 x 200
  for (const int32_t index : hud_indices) EXPECT_EQ(index, 0);
  // The hooks point at this test's variables and function, so later mode changes must not reach
  // them.
  set_hud_hooks({});
}

TEST_F(Display, PaletteComponentsAreScaledFromSixBits) {
  start_display(320, 200);
  // Three entries of blue, green, red and a spare byte. A component c becomes c * 255 / 63 rounded
  // down, so 31 gives 125 and 32 gives 129.
  const uint8_t entries[] = {0, 0, 63, 9, 31, 32, 63, 0, 200, 64, 0, 0};
  display_set_palette(10, 3, entries);
  const SDL_Color* colours = display_surface->format->palette->colors;
  EXPECT_EQ(colours[10].r, 255);
  EXPECT_EQ(colours[10].g, 0);
  EXPECT_EQ(colours[10].b, 0);
  EXPECT_EQ(colours[10].unused, 9);
  EXPECT_EQ(colours[11].b, 125);
  EXPECT_EQ(colours[11].g, 129);
  EXPECT_EQ(colours[11].r, 255);
  EXPECT_EQ(colours[12].b, 255);  // beyond 6 bits: held at 63
  EXPECT_EQ(colours[12].g, 255);
  // Entries 250 to 256 would pass the last index, 255. The whole call is refused, so entry 250
  // does not change either.
  display_set_palette(250, 7, entries);  // past the last entry: refused
  EXPECT_NE(colours[250].r, 255);
}

TEST_F(Display, ScreenshotsReportWhetherTheyWereWritten) {
  start_display(320, 200);
  const std::string path = temporary_path("shot.bmp");
  EXPECT_EQ(display_save_bmp(path.c_str()), 0);
  SDL_Surface* saved = SDL_LoadBMP(path.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 320);
  EXPECT_EQ(saved->format->BitsPerPixel, 8);
  SDL_FreeSurface(saved);
  std::remove(path.c_str());
  // A folder that does not exist makes the write fail, and the failure comes back as -1 instead of
  // 0.
  EXPECT_EQ(display_save_bmp("/nonexistent-folder/shot.bmp"), -1);
  // Without a screen there is nothing to save, which is reported in the same way.
  setvmode(3);
  EXPECT_EQ(display_save_bmp(path.c_str()), -1);
}

TEST_F(Display, HallOfMirrorsFillsEachShownFrameWithTheNextColour) {
  setenv("QUARN_HALLOFMIRRORS", "1", 1);
  start_display(320, 240);
  for (int frame = 0; frame < 3; ++frame) {
    framebuffer[100] = 77;
    display_present();
    // The fill comes after the frame is shown and counts up from 0. The step of 997 shares no
    // factor with the width, so the samples fall in changing columns.
    for (int i = 0; i < 320 * 240; i += 997) ASSERT_EQ(framebuffer[i], frame) << i;
  }
}

TEST_F(Display, ASurfaceWhoseRowsAreNotTheFramesGetsACopy) {
  start_display(320, 200);
  SDL_Surface* screen = display_surface;
  // SDL pads rows of 8-bit pixels to a multiple of four bytes, so a width of 322 gives rows longer
  // than the picture.
  SDL_Surface* odd = SDL_CreateRGBSurface(SDL_SWSURFACE, 322, 3, 8, 0, 0, 0, 0);
  ASSERT_NE(odd->pitch, odd->w);
  display_surface = odd;
  // The game draws in rows without padding, so it gets a buffer of its own here, and only a
  // refresh or a present carries the pixels to the surface.
  uint8_t* pixels = attach_frame_buffer(odd);
  ASSERT_NE(pixels, static_cast<uint8_t*>(odd->pixels));
  for (int i = 0; i < 322 * 3; ++i) pixels[i] = static_cast<uint8_t>(i);
  display_refresh_area(-5, 1, 10, 100);  // clipped to columns 0..4 of rows 1 and 2
  const auto* rows = static_cast<const uint8_t*>(odd->pixels);
  // Column 4 of row 1 is the last one refreshed: 322 + 4 = 326, which is 70 in a byte. Column 5
  // and row 0 still hold the zeros the surface was made with.
  EXPECT_EQ(rows[odd->pitch + 4], static_cast<uint8_t>(322 + 4));
  EXPECT_EQ(rows[odd->pitch + 5], 0);
  EXPECT_EQ(rows[2 * odd->pitch], static_cast<uint8_t>(2 * 322));
  EXPECT_EQ(rows[0], 0);
  // Presenting copies the whole frame, down to the last pixel of the last row, which the refresh
  // had left out.
  display_present();
  EXPECT_EQ(rows[2 * odd->pitch + 321], static_cast<uint8_t>(2 * 322 + 321));
  // The real surface goes back before the odd one is freed, so that TearDown does not close the
  // screen through a freed surface.
  display_surface = screen;
  attach_frame_buffer(screen);
  SDL_FreeSurface(odd);
}

TEST_F(Renderer, OnlyTheSoftwareRendererIsAccepted) {
  setenv("QUARN_RENDERER", "software", 1);
  start_display(320, 200);
  EXPECT_EQ(screenwidth, 320);
  // This fixture has no TearDown that closes the screen, so the test does it before trying the
  // next renderer.
  setvmode(3);
  setenv("QUARN_RENDERER", "opengl", 1);
  // The start ends the process, so it runs in a child process, whose exit code and error output
  // are checked.
  EXPECT_EXIT(start_display(320, 200), testing::ExitedWithCode(1),
              "QUARNSDL: \"opengl\" in the QUARN_RENDERER environment var is not available.\n");
}

TEST_F(VideoStart, AFailedStartIsFatal) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // This failure is reported on standard output, unlike the refused renderer, whose message is
  // matched on the error stream.
  testing::internal::CaptureStdout();
  EXPECT_EQ(exit_status_of([] { start_display(320, 200); }), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("QUARNSDL: SDL_Init() failed!\nQUARNSDL: SDL_GetError() says"),
            std::string::npos);
}

TEST(WindowIcon, IsA32By32PalettizedPicture) {
  // The last argument makes SDL close the memory stream itself, whether or not the picture loads.
  SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(window_icon_bmp(), window_icon_bmp_size()), 1);
  ASSERT_NE(icon, nullptr);
  // 54 bytes of headers, 256 palette entries of 4 bytes and 32 * 32 pixels: 54 + 1024 + 1024 =
  // 2102.
  EXPECT_EQ(window_icon_bmp_size(), 2102);
  EXPECT_EQ(icon->w, 32);
  EXPECT_EQ(icon->h, 32);
  EXPECT_EQ(icon->format->BitsPerPixel, 8);
  const SDL_Color white = icon->format->palette->colors[0];
  // The sum reaches 765 only when all three components are 255.
  EXPECT_EQ(white.r + white.g + white.b, 3 * 255);
  const auto* pixels = static_cast<const uint8_t*>(icon->pixels);
  EXPECT_EQ(pixels[0], 0);                      // a white corner
  EXPECT_NE(pixels[16 * icon->pitch + 16], 0);  // a teal middle
  SDL_FreeSurface(icon);
}

// A new size chosen in the game keeps the colours that stood, a level's own palette and brightness among them.
TEST_F(Display, ANewSizeKeepsTheColours) {
  start_display(320, 200);
  draw_standing_picture();
  const std::vector<uint32_t> colours = surface_colours();
  // Changes the size without a toggle; the palette has to be carried to the new surface on this
  // path as well.
  display_enter_mode(0, 640, 480);
  ASSERT_EQ(screenwidth, 640);
  EXPECT_EQ(surface_colours(), colours);
}

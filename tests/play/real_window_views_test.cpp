// The second episode's pump station drawn by the running game in a real window, in every size of the mode
// table: from each spot the view window is painted whole, and the spot's own kind of surface is among what
// was drawn (masked and translucent walls, the three kinds of sprite, a slope, the sky, the mirror and the
// monitor with its camera's view in it). At each size the Auto_Aim and Hide_Weapon keys go down and up in
// the window, and each changes the view window from inside the drawing; at some sizes Alt+Enter goes to full
// screen and back while frames are drawn, and each toggle keeps the size and the view window. With
// BRAX_FRAMES set, each frame is kept there as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/players/game_clock.h"
#include "game/players/player_movement.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "platform/display.h"
#include "platform/mode_tables.h"
#include "platform/sdl_state.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/player_placing.h"
#include "support/test_folder.h"
#include "support/virtual_display.h"
#include "transport/player_list.h"

namespace {

constexpr uint8_t unpainted = 255;  // the transparent colour: no whole view leaves it on screen
constexpr int16_t window_glass = 503;

bool drawn(int16_t tile) { return test_bit(tileusedbits.data(), tile); }
void forget(int16_t tile) { clear_bit(tileusedbits.data(), tile); }

struct Spot {
  const char* name;
  int32_t x, y;
  int16_t angle;
  int32_t horizon;
  std::initializer_list<int16_t> tiles;  // the spot's surface: one of these tiles is drawn
};

// Each spot's feature; the mirror mark is forgotten by the game itself at every frame, and the monitor's
// tile must also hold its camera's picture.
const Spot spots[] = {
    {"grate_and_items", 1200, 1024, 0, 100, {tile::grate}},
    {"fan_on_the_wall", 1000, 512, 1024, 100, {6040, 6041, 6042, 6043}},
    {"rugs", 3100, 1700, 1536, 20, {tile::rug}},
    {"translucent_pillar", 3000, 1700, 1024, 100, {tile::tall_pillar}},
    {"ramp_and_window", 2300, 256, 0, 100, {tile::metal_plate}},
    {"window_glass", 2300, 256, 0, 100, {window_glass}},
    {"mirror", 3200, 1500, 512, 100, {tile::mirror}},
    {"monitor", 2432, 600, 1536, 100, {tile::viewing_screen}},
    {"yard_sky", 5000, 1024, 0, 250, {84, 85, 86, 87, 88}},
};

void stand(const Spot& spot) {
  ASSERT_TRUE(stand_on_floor(local_player(), spot.x, spot.y, standing_eye << 8, spot.angle, spot.horizon)) << spot.name;
}

// Switches every monitor on as using it does, without the view through the camera that the use starts.
void switch_on_monitors() {
  for (int16_t m = 0; m < max_sprites; ++m) {
    if (!sprite_in_use(m) || sprites[m].tile != tile::viewing_screen) continue;
    for (int16_t c = 0; c < max_sprites; ++c) {
      if (!sprite_in_use(c) || sprites[c].tile != tile::camera || sprites[c].lotag != sprites[m].hitag) continue;
      sprites[m].parent = c;
      sprites[m].vely = 1;
    }
  }
}

// Frames drawn from a spot before the one looked at: the mirror is drawn from the frame after it was first
// seen, and the camera into the monitor's tile once in twelve frames once the screen has been seen on a tick.
constexpr int32_t settle_frames = 40;

// The sizes at which Alt+Enter goes down twice, at these frames after the spot was taken: to full screen and
// back. Every size fits inside the virtual screen, so it stays in both states.
bool toggles_at(size_t mode) { return mode % 4 == 0 || mode + 1 == screen_modes.size(); }
constexpr int32_t first_toggle_frame = 8, second_toggle_frame = 20, last_toggle_frame = 32;

struct ViewWindow {
  int32_t left, top, right, bottom;
  bool operator==(const ViewWindow&) const = default;
};
ViewWindow view_window() { return {viewleft, viewtop, viewright, viewbottom}; }

}  // namespace

TEST(RealWindowViews, ThePumpStationIsDrawnWholeInEverySize) {
  if (!on_own_virtual_display()) {
    ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
    rerun_on_virtual_display(2688, 1700, 600);  // a desktop larger than the largest window
    return;
  }
  TestFolder folder;
  link_starter_archive();
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\nScreenWidth = 320\nScreenHeight = 200\n");
  const char* pictures = std::getenv("BRAX_FRAMES");
  std::vector<std::string> faults;  // the program's output is captured, so they are told after the run
  size_t mode = 0, at = 0;
  int32_t frames = 0, since = -1;
  int32_t auto_aim_changes = 0, hide_weapon_changes = 0, auto_aim = 0, hide_weapon = 0;
  int32_t toggles = 0, toggle_sizes = 0, fullscreen_before = 0;
  ViewWindow window_before{};
  // Presses Alt+Enter, after the window's state has been noted.
  const auto press_alt_enter = [&] {
    fullscreen_before = Fullscreen;
    window_before = view_window();
    if (std::system("xdotool key alt+Return") != 0) faults.push_back("xdotool failed");
  };
  // The toggle has been carried out between frames: the other state, the same size and view window, and the
  // frame drawn since in the new surface is whole.
  const auto check_toggle = [&](const screenmoderec& size, int32_t bare) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (fullscreen_before ? " back to a window" : " to full screen");
    if (Fullscreen == fullscreen_before) {
      faults.push_back(name + ": Alt+Enter did not toggle");
      return;
    }
    ++toggles;
    const bool full = display_surface && (display_surface->flags & SDL_FULLSCREEN) != 0;
    if (full != (Fullscreen != 0)) faults.push_back(name + ": the surface is not in the state toggled to");
    if (screenwidth != size.width || screenheight != size.height)
      faults.push_back(name + ": the size became " + std::to_string(screenwidth) + "x" + std::to_string(screenheight));
    if (!(view_window() == window_before)) faults.push_back(name + ": the view window changed");
    if (bare != 0) faults.push_back(name + ": " + std::to_string(bare) + " pixels of the view window not drawn");
    if (pictures) {
      std::string picture = name;
      std::replace(picture.begin(), picture.end(), ' ', '_');
      save_shown_frame_png(std::string(pictures) + "/" + picture + ".png");
    }
  };
  const auto check_frame = [&](const std::string& name, int32_t bare, const Spot& spot) {
    if (bare != 0) faults.push_back(name + ": " + std::to_string(bare) + " pixels of the view window not drawn");
    if (std::none_of(spot.tiles.begin(), spot.tiles.end(), drawn)) faults.push_back(name + ": its feature not drawn");
    if (spot.tiles.begin()[0] == tile::viewing_screen) {
      const uint8_t* screen = tilepixels[tile::viewing_screen];
      const int32_t pixels = screen ? tilewidth[tile::viewing_screen] * tileheight[tile::viewing_screen] : 0;
      if (pixels <= 0 || std::count(screen, screen + pixels, unpainted) != 0)
        faults.push_back(name + ": the camera's view does not fill the monitor");
    }
  };
  {
    OutputCapture output;
    GameRun game;
    game.run({"/v2", "/l1", "/m"}, [&] {
      if (!levelrunning || !GameRun::frame_shown()) return false;
      watch_shown_palette();
      const screenmoderec& size = screen_modes[mode];
      const Spot& spot = spots[at];
      int32_t bare = 0;
      each_view_pixel([&](uint8_t& p) { bare += p == unpainted; });
      ++frames;
      if (since < 0) {
        if (screenwidth != size.width || screenheight != size.height) {
          display_enter_mode(0, size.width, size.height);
          setviewwindow();
        }
        if (screenwidth != size.width || screenheight != size.height)
          faults.push_back(std::to_string(size.width) + "x" + std::to_string(size.height) + " not shown");
        stand(spot);
        switch_on_monitors();
        if (at == 0) {
          auto_aim = AutoAim, hide_weapon = HideWeapon;
          if (std::system("xdotool keydown v keydown s") != 0) faults.push_back("xdotool failed");
        }
        if (uint8_t* screen = tilepixels[tile::viewing_screen])
          std::fill_n(screen, tilewidth[tile::viewing_screen] * tileheight[tile::viewing_screen], unpainted);
        since = frames;
      } else if (frames - since == settle_frames) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + "_" + spot.name;
        check_frame(name, bare, spot);
        if (pictures) save_shown_frame_png(std::string(pictures) + "/" + name + ".png");
        since = -1;
        if (++at == std::size(spots)) at = 0, ++mode;
      } else if (frames - since == 4 && at == 0) {
        if (std::system("xdotool keyup v keyup s") != 0) faults.push_back("xdotool failed");
        auto_aim_changes += AutoAim != auto_aim;
        hide_weapon_changes += HideWeapon != hide_weapon;
      } else if (toggles_at(mode) && at == 0 && frames - since == first_toggle_frame) {
        ++toggle_sizes;
        press_alt_enter();
      } else if (toggles_at(mode) && at == 0 && frames - since == second_toggle_frame) {
        check_toggle(size, bare);
        press_alt_enter();
      } else if (toggles_at(mode) && at == 0 && frames - since == last_toggle_frame) {
        check_toggle(size, bare);
      } else if (frames - since == settle_frames - 1) {
        for (const Spot& s : spots)
          for (const int16_t tile : s.tiles)
            if (tile != tile::mirror) forget(tile);
      }
      each_view_pixel([](uint8_t& p) { p = unpainted; });
      return mode == screen_modes.size();
    });
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_EQ(auto_aim_changes, screen_mode_count);
  EXPECT_EQ(hide_weapon_changes, screen_mode_count);
  EXPECT_EQ(mode, screen_modes.size());
  EXPECT_GE(toggle_sizes, 7);
  EXPECT_EQ(toggles, 2 * toggle_sizes);
  EXPECT_EQ(Fullscreen, 0);
}

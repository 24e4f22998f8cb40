/*
 * Builds a single-player scene on the starter level from the engine's and game's globals, so that
 * tests can draw frames into memory and read their pixels. SetUp mounts the data, starts the
 * engine, loads art and map, places player 0 with its body sprite and ends by choosing a 640x480
 * screen. Tests then change globals, draw, and compare the buffer; those wanting another size call
 * set_screen again. TearDown takes the engine and the mounted files down before the next test
 * starts them anew.
 */
#include "game/view/game_view_fixture.h"
#include "game/content/tiles.h"

#include <cstdlib>

#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/config/config.h"
#include "game/content/weapons.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/overlay_state.h"
#include "game/hud/overlays.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/shell/frame_loop.h"
#include "game/shell/game_state.h"
#include "game/shell/palettes.h"
#include "game/view/player_view.h"
#include "platform/display.h"
#include "platform/mode_tables.h"
#include "support/picture.h"
#include "support/player_placing.h"
#include "transport/player_list.h"

// A failed ASSERT leaves SetUp at once and the test body is skipped, so each later step may count
// on the ones before it. TearDown still runs.
void GameView::SetUp() {
  reset_game_state();  // no flash, quake or pause of an earlier test's world
  const char* starter = std::getenv("BRAX_STARTER");
  ASSERT_NE(starter, nullptr);
  ASSERT_GE(grpmount((std::string(starter) + "/brax3d.grp").c_str()), 0);
  testing::internal::CaptureStdout();
  enginestartup();
  loadpalettefile();  // again after an earlier test's shutdown
  const int32_t art = loadartfiles("tiles000.art", "");
  genspriteremaps();
  // The capture ends before the result is asserted: a failure between the two would return with
  // stdout still captured. The log then serves as the failure message.
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(art, 0) << log << refused_art_file();
  ASSERT_EQ(loadmapfile("E1L1.MAP", &start.x, &start.y, &start.z, &start.angle, &start.sector), 0);
  setblendtable(blendtable);
  // The map is loaded bare, without the level's scan: it has no mirrors, animated walls, clouds, light cyclers
  // or moving parts, and none of an earlier game's.
  mirrorcount = activewallcount = cloudsectorcount = cycling_count = 0;
  interp_count = 0;

  set_player_list(1, 0);
  gameplayers = 1;
  gametype = 0;
  viewedplayer = 0;
  viewcamera = -1;
  mapmode = 0;
  helpscreen = 0;
  pausemode = pause_mode::running;
  default_visibility = 512;
  actors = {};
  body = allocsprite(start.sector, 10);
  spriterec& s = sprites[body];
  // Clearing the record also wipes the sector and status that allocsprite was given, so both are
  // written again below with the same values.
  s = {};
  // z grows downwards, so the body stands 10240, or 40 << 8, below the eye.
  s.x = start.x, s.y = start.y, s.z = start.z + 10240;
  s.tile = tile::player, s.sector = start.sector, s.status = 10, s.angle = start.angle;
  s.scalex = 42, s.scaley = 36, s.cstat = 257, s.aux = 100, s.vely = 0, s.parent = 0;
  actors[body].floor_below = sectors[start.sector].floorheight;
  actors[body].ceiling_above = sectors[start.sector].ceilheight;

  playerrec& p = players[0];
  p = {};
  place_eye(p, start.x, start.y, start.z, start.angle, start.sector);
  p.sprite = body;
  p.remoteview = -1;
  p.cranesprite = -1;
  p.floorunder = sectors[start.sector].floorheight;
  p.ceilingover = sectors[start.sector].ceilheight;
  p.viewvis = 512;
  p.prevhealth = 100;
  p.weapon = weapon::pistol;
  p.ammo[weapon::pistol] = weapon::starting_pistol_rounds;
  p.hasweapon[weapon::pistol] = 1;
  p.mode = player_mode::in_game;
  ammo_limit[weapon::pistol] = 200;  // as the starter data set's tables give it
  ScreenSize = 8;
  HUDBackground = 1;
  ResolutionControl = 1;
  Detail = 1;
  Tilt = 1;
  set_screen(640, 480);
}

void GameView::TearDown() {
  engineshutdown();
  grpunmountall();
  // The frame buffer's memory belongs to the fixture and goes with it, so the global pointer must
  // not outlive the test.
  framebuffer = nullptr;
  graphicsmode = 0;  // the screen is gone: a later test has none unless it sets one up
}

void GameView::set_screen(int32_t w, int32_t h, int32_t bar_width, int32_t bar_height) {
  width = w, height = h;
  // This may move the pixels to new memory, so setframebuffer has to follow each resize.
  screen.assign(static_cast<size_t>(w) * h, 0);
  graphicsmode = 200;
  setframebuffer(screen.data(), w, h);
  // The render sizes of the screen's aspect class, as the display driver lists them.
  const int row = find_screen_mode(w, h);
  // A size that the mode table lacks stops here, but the failure returns from set_screen alone and
  // the caller goes on.
  ASSERT_GE(row, 0);
  const auto sizes = render_sizes_of_class(screen_modes[row].aspect);
  rendersize_count = static_cast<int32_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) rendersize_list[i] = sizes[i];
  messagetimers = {};
  for (hudlayoutrec& e : hudlayout) e.rendersize = -1;
  StatusBarWidth = MessagesWidth = CrosshairWidth = FragBarWidth = MenuWidth = bar_width;
  StatusBarHeight = MessagesHeight = CrosshairHeight = FragBarHeight = MenuHeight = bar_height;
  updatehudlayout();
  setviewwindow();
}

void GameView::draw_frame(int32_t smoothratio) {
  drawplayerview(viewedplayer, smoothratio);
  drawoverlays(smoothratio);
}

int32_t GameView::differences(const std::vector<uint8_t>& other, int32_t first, int32_t last) const {
  int32_t n = 0;
  // Both end rows count, and `other` must be a frame of the present width and height: at 640x480,
  // rows 398 to 479 are 82 rows.
  for (int32_t y = first; y <= last; ++y)
    for (int32_t x = 0; x < width; ++x) n += other[static_cast<size_t>(y) * width + x] != pixel(x, y);
  return n;
}

void GameView::save_png(const std::string& name) const {
  const char* folder = std::getenv("BRAX_FRAMES");
  if (!folder) return;
  write_indexed_png(std::string(folder) + "/" + name + ".png", screen.data(), width, height, width, basepalette);
}

// The intro before the menus: the logo film, the logo picture, the title built up piece by piece, and the
// waiting screen of a network game.
#include "audio/fx.h"
#include "audio/music.h"
#include "engine/engine_hooks.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/hud/messages.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/screens/cutscenes.h"
#include "game/script/data_set_kind.h"
#include "game/script/tables.h"
#include "game/shell/fades.h"
#include "game/shell/level.h"
#include "game/shell/startup.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "platform/events.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

// Clears the screen and stops all sound, then takes one of three ways: film, logo and animated
// title on a single machine with cinematics on, a still title for a network game, or just the menu
// song. All three meet at waitforeverybody, after which the base palette comes back. The timed
// parts set timerclock to zero, call clock_advance on each pass and end early on a key, so keys
// are cleared between parts.
constexpr int32_t final_zoom = 0xF000;
constexpr int32_t logo_units = 840;
constexpr int32_t title_units = 980;

// One piece of the title: where it stands, when it grows, and the sounds it makes on its way.
struct titlepiece {
  int16_t tile;
  int32_t y;
  int32_t (*zoom)(int32_t t);  // 0 not shown yet
  int16_t sound_growing, sound_final;
  int32_t final_from;  // t from which it stands at its final size
};

// At t = 150 the zoom is 30 << 10 = 30720, half of final_zoom. At 180 the ramp would give 60 << 10
// = 61440, which is final_zoom itself, so the change to the constant shows no jump.
int32_t first_zoom(int32_t t) { return t >= 180 ? final_zoom : t > 120 ? (t - 120) << 10 : 0; }
int32_t second_zoom(int32_t t) { return t >= 250 ? final_zoom : t > 220 ? (t - 220) << 11 : 0; }
// This piece shrinks into place: it appears at t = 280 with 130 << 12 = 532480, more than eight
// times final_zoom, and the ramp meets final_zoom at 395 with 15 << 12 = 61440.
int32_t third_zoom(int32_t t) { return t >= 395 ? final_zoom : t >= 280 ? (410 - t) << 12 : 0; }

// The last column repeats the t at which the zoom function settles; change both together, or the
// final sound parts from the picture. A final sound of -1 means none.
constexpr titlepiece title_pieces[] = {
    {tile::title_word_1, 104, first_zoom, 14, -1, 180},
    {tile::title_word_2, 129, second_zoom, 14, -1, 250},
    {tile::title_word_3, 151, third_zoom, 244, 14, 395},
};

void draw_full_screen(int16_t tile) {
  drawscreentile(0, 0, 65536, 0, tile, 0, 0, tile_flag::on_screen_top_left | tile_flag::opaque, 0, 0, screenwidth - 1,
                 screenheight - 1);
}

void draw_piece(const titlepiece& piece, int32_t zoom) {
  drawscreentile(160 << 16, piece.y << 16, zoom, 0, piece.tile, 0, 0, tile_flag::on_screen, 0, 0, screenwidth - 1,
                 screenheight - 1);
}

// The third piece belongs to the later data sets.
int piece_count() { return plays_as_v13() ? 2 : 3; }

void set_view_palette(viewpalette_id palette) { local_player().viewpalette = palette; }

void build_up_title() {
  timerclock = 0;
  // Per piece: 0 silent so far, 1 growing sound made, 2 final sound made too. Without it the
  // sounds would start again on every frame.
  std::array<uint8_t, 3> sounds_made{};
  while (timerclock < title_units && !kbd_any_key_hit()) {
    draw_full_screen(tile::title_screen);
    const int32_t t = timerclock;
    for (int i = 0; i < piece_count(); ++i) {
      const titlepiece& piece = title_pieces[i];
      const int32_t zoom = piece.zoom(t);
      if (zoom == 0) continue;
      if (sounds_made[i] == 0) {
        soundatlistener(piece.sound_growing);
        sounds_made[i] = 1;
      }
      if (t >= piece.final_from && piece.sound_final >= 0 && sounds_made[i] == 1) {
        soundatlistener(piece.sound_final);
        sounds_made[i] = 2;
      }
      draw_piece(piece, zoom);
    }
    processnetpackets();
    presentframe();
    clock_advance();
  }
  kbd_pump_and_clear();
}

void show_cinematic_intro() {
  if (!kbd_any_key_hit() && !logoshown) {
    processnetpackets();
    playcutscene("logo.anm", film::logo);
    fadepalette(0, 0, 0, 63);
    // The key that ended the film must not also end the logo picture, whose loop tests for any
    // key.
    kbd_pump_and_clear();
  }
  fillviewwindow(0);
  presentframe();
  startsong(menumusicfiles[0].data());

  // Picture and palette are exchanged while the screen is black, so neither is seen with the
  // other's partner.
  fade_out_to_black();
  set_view_palette(viewpalette_id::logo);
  fadepalette(0, 0, 0, 63);
  draw_full_screen(tile::logo_screen);
  presentframe();
  fade_in_from_black();
  timerclock = 0;
  while (timerclock < logo_units && !kbd_any_key_hit()) {
    processnetpackets();
    events_pump_idle();
    clock_advance();
  }

  fade_out_to_black();
  fillviewwindow(0);
  presentframe();
  set_view_palette(viewpalette_id::title);
  clearscreentiles();
  draw_full_screen(tile::title_screen);
  // A key that cut the logo short would otherwise end build_up_title before its first frame.
  kbd_pump_and_clear();
  presentframe();
  fade_in_from_black();
  build_up_title();
}

void show_waiting_screen() {
  startsong(menumusicfiles[0].data());
  set_view_palette(viewpalette_id::title);
  fade_in_from_black();
  draw_full_screen(tile::title_screen);
  for (int i = 0; i < 3; ++i) draw_piece(title_pieces[i], final_zoom);
  drawfonttext(160, 190, "WAITING FOR PLAYERS", 14, tile_flag::design_space);
  presentframe();
}

}  // namespace

void showintro() {
  levelrunning = 0;
  kbd_pump_and_clear();
  setviewport(0, 0, screenwidth - 1, screenheight - 1);
  fillviewwindow(0);
  fadepalette(0, 0, 0, 63);
  clearscreentiles();
  presentframe();
  MUSIC_Stop();
  FX_StopAll();
  releaseallsounds();

  if (ShowCinematics && netplayercount < 2)
    show_cinematic_intro();
  else if (netplayercount > 1)
    show_waiting_screen();
  else
    startsong(menumusicfiles[0].data());

  waitforeverybody();
  clearscreentiles();
  fillviewwindow(0);
  presentframe();
  set_view_palette(viewpalette_id::base);
  soundatlistener(sound::game_begins);
  fadepalette(0, 0, 0, 0);
  fillviewwindow(0);
}

// The screens between levels: each episode's ending, the multiplayer totals, and the level statistics with
// their timed reveal.
#include "game/screens/results.h"
#include "game/content/sounds.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "audio/fx.h"
#include "audio/music.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/content/tiles.h"
#include "game/hud/messages.h"
#include "game/players/player_identity.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/screens/cutscenes.h"
#include "game/screens/screenshot.h"
#include "game/screens/waiting.h"
#include "game/script/compiled.h"
#include "game/script/data_set_kind.h"
#include "game/script/tables.h"
#include "game/sound/sound_layer.h"
#include "os/clock.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

// Runs the screens that follow a finished level. showlevelresults fades the old view away, plays
// an episode ending where one is due, and then goes on to the multiplayer totals, the level
// statistics, or both. Animated screens set timerclock to zero and choose what to draw from its
// value, building each frame anew. Since frames repeat, the shared cuestep remembers which sounds
// have already been started, so it has to be back at zero before a screen that uses it begins.
// Loops that wait must keep advancing the clock themselves, because nothing else here moves it.
constexpr int16_t picture_flags = tile_flag::on_screen_top_left | tile_flag::opaque | tile_flag::persistent;
constexpr int16_t board_text = tile_flag::on_screen_top_left | tile_flag::persistent;
// These times lie far beyond anything the normal count reaches, so the value of timerclock alone
// tells that the closing animation runs. It lasts 320 ticks.
constexpr int32_t closing_start = 1000000000;
constexpr int32_t closing_end = 1000000320;

// Number of the next sound step. The first episode's animation takes it from 0 to 3, the
// statistics from 0 to 7; showlevelresults clears it in between.
int16_t cuestep;

// Positions come in whole units and are shifted to 16.16 fixed point, in which 65536 is a scale of
// one. The clip box is the whole screen, not the current view window.
void tile_at(int32_t x, int32_t y, int16_t tile, int16_t flags, int8_t shade = 0) {
  drawscreentile(x << 16, y << 16, 65536, 0, tile, shade, 0, flags, 0, 0, screenwidth - 1, screenheight - 1);
}
void full_picture(int16_t tile, int8_t shade = 0) {
  tile_at(0, 0, tile, tile_flag::on_screen_top_left | tile_flag::opaque, shade);
}
void clear() { fillviewwindow(0); }
void whole_screen() { setviewport(0, 0, screenwidth - 1, screenheight - 1); }

// Callers pass 1, 3 or 7, which all divide 63, so the last step lands on 63 exactly. Another step
// would stop short of it: 5 ends at 60.
void fade_out(int32_t by) {
  for (int32_t s = 0; s < 64; s += by) fadepalette(0, 0, 0, static_cast<uint8_t>(s));
}
// Stops at the last step not below the target: from 63 by threes towards 1, the last level set is
// 3. The counter is signed, so a target of 0 still ends the loop.
void fade_in(int32_t to, int32_t by) {
  for (int32_t s = 63; s >= to; s -= by) fadepalette(0, 0, 0, static_cast<uint8_t>(s));
}

// One turn of a waiting loop. Without the clock call, a loop that waits for timerclock to reach a
// value would never end; the sleep keeps the wait from using a whole processor.
void service() {
  take_packets_while_waiting();
  clock_advance();
  os_sleep_ms(1);
}
// A key that is already pending ends the wait at once, so callers that want a fresh press empty
// the keyboard first.
void wait_for_key() {
  while (!kbd_any_key_hit()) service();
}
void stop_sounds() {
  FX_StopAll();
  releaseallsounds();
}
bool music_plays() { return MusicToggle && MusicDevice != 13; }

// A cue plays once: only at its step, which it then advances.
bool cue(int16_t at) {
  // The frame loop asks again and again: with cuestep at 3, cue(3) answers true once, moves it to
  // 4 and is false from then on. Steps cannot be skipped, so cue(3) stays false until 0, 1 and 2
  // have been taken.
  if (cuestep != at) return false;
  ++cuestep;
  return true;
}

// The title of the level just played; empty for a slot outside the tables.
const char* played_title() {
  // enteredlevel counts from one, while level_slot takes the level from zero.
  const int32_t slot = level_slot(curvolume, enteredlevel - 1);
  return slot >= 0 ? leveltitles[slot].data() : "";
}
int32_t played_slot() { return level_slot(curvolume, enteredlevel - 1); }

// A picture and the stretch of time it is shown in, from just after start up to and including end.
// A tile of 0 draws nothing, though its row still counts as drawn.
struct framerow {
  int32_t start, end;
  int16_t tile;
};
constexpr int16_t left_port = tile::ending_left_port;
// Measured within a period of 390 ticks. Between 120 and 220, and after 380, no row matches and
// the backdrop shows through.
constexpr framerow table_a[] = {{0, 120, left_port},       {220, 260, left_port + 1}, {260, 290, left_port + 2},
                                {290, 320, left_port + 3}, {320, 350, left_port + 4}, {350, 380, left_port + 5}};
constexpr int16_t right_port = tile::ending_right_port;
// A cycle of 120 ticks in four equal parts, the last of them empty.
constexpr framerow table_b[] = {{0, 30, right_port}, {30, 60, right_port + 1}, {60, 90, right_port}, {90, 120, 0}};

// Draws the rows whose window holds m; returns the mask of the rows drawn.
template <size_t N>
uint32_t draw_rows(const framerow (&rows)[N], int32_t m, int32_t x, int32_t y) {
  // Bit r stands for row r, so callers can hang a sound on one picture. In the second table, 45
  // lies in row 1 and gives mask 2; 30 still belongs to row 0, because the start is exclusive and
  // the end inclusive.
  uint32_t drawn = 0;
  for (size_t r = 0; r < N; ++r) {
    if (!(rows[r].start < m && m <= rows[r].end)) continue;
    drawn |= 1u << r;
    if (rows[r].tile != 0) tile_at(x, y, rows[r].tile, picture_flags);
  }
  return drawn;
}

// Loops until a key is hit. The three sound steps run in a fixed order, the chime first, then the
// shot, then the flash, and need cuestep to be 0 on entry.
void first_episode_animation() {
  clear();
  tile_at(0, 50, tile::ending_scene, picture_flags);
  presentframe();
  local_player().viewpalette = viewpalette_id::ending;
  fade_in(0, 1);
  kbd_pump_and_clear();
  timerclock = 0;
  do {
    clear();
    tile_at(0, 50, tile::ending_scene, picture_flags);
    if (timerclock > 390 && timerclock < 780) {
      // The remainder restarts the table at 390: at 660 it is 270, which lies in row 2, so the
      // mask is 4 and the shot is heard, provided the chime has already moved cuestep to 1.
      const uint32_t rows = draw_rows(table_a, timerclock % 390, 86, 59);
      if ((rows & 4) && cuestep == 1) {
        soundatlistener(sound::scattergun_fire);
        soundatlistener(sound::body_thud);
        cuestep = 2;
      }
    }
    // The right-hand pictures rest from 450 to 749. From 750 on, the last left-hand picture is
    // drawn after the table's own, at the same place.
    if (timerclock < 450 || timerclock >= 750) {
      if (timerclock >= 750) {
        tile_at(86, 59, tile::ending_left_port_last, picture_flags);
        if (cuestep == 2) soundatlistener(sound::ending_flash), cuestep = 3;
      }
      // Row 1 first matches at tick 31, which is when the chime starts; on later cycles cuestep
      // has moved on and the chime stays silent.
      const uint32_t rows = draw_rows(table_b, timerclock % 120, 176, 59);
      if ((rows & 2) && cuestep == 0) soundatlistener(sound::ending_chime), cuestep = 1;
    }
    take_packets_while_waiting();
    clock_advance();
    presentframe();
    os_sleep_ms(1);
  } while (!kbd_any_key_hit());
}

// Nothing moves here, so the picture is drawn and presented once and the wait does not redraw it.
void still_picture(int16_t tile, int32_t fade_to) {
  full_picture(tile);
  presentframe();
  fade_in(fade_to, 1);
  wait_for_key();
  fade_out(1);
}

void episode_1() {
  if (!Out) {
    first_episode_animation();
    // The screen has to be dark before the palette goes back to the base one below; otherwise the
    // old picture would be seen in the wrong colours.
    fade_out(1);
  }
  kbd_pump_and_clear();
  local_player().viewpalette = viewpalette_id::base;
  still_picture(tile::ending_still, 1);
  MUSIC_Stop();
  stop_sounds();
}

void episode_2() {
  MUSIC_Stop();
  clear();
  presentframe();
  if (!Out) {
    playcutscene("cineov2.anm", film::second_episode_end);
    kbd_pump_and_clear();
    clear();
    presentframe();
  }
  soundatlistener(sound::blast);
  fade_out(1);
  whole_screen();
  kbd_pump_and_clear();
  local_player().viewpalette = viewpalette_id::base;
  still_picture(tile::ending_still_2, 1);
}

// Waits while the voice line plays; a looped line would never end and is not waited for.
void wait_for_voice(int32_t sound) {
  if (!valid_sound(sound) || (sound_kind[sound] & sound_flag::looped)) return;
  // The hold is read atomically because it can change while this loop runs. A value of lock_pinned
  // or more is taken to mean that the line still plays.
  while (std::atomic_ref<uint8_t>(soundslot[sound].hold).load(std::memory_order_acquire) >= lock_pinned) {
    kbd_any_key_hit();  // keeps the window's events flowing
    service();
  }
}

// A data set that is known is judged by is_v13_full alone; con_version counts only for one that is
// not.
bool plays_closing_film() { return is_v13_full() || (con_version == 13 && !is_known_data_set()); }

void episode_3() {
  MUSIC_Stop();
  clear();
  presentframe();
  if (!Out) {
    fade_in(0, 1);
    playcutscene("cineov3.anm", film::third_episode_end);
    kbd_pump_and_clear();
    // The deadline is reckoned from the current clock, so timerclock need not be reset first.
    const int32_t until = timerclock + 200;
    while (timerclock < until) service();
    clear();
    presentframe();
    stop_sounds();
  }
  playcutscene("VLNLOGO.ANM", film::third_episode_title);
  // A key from the title film leaves the voice lines out, and the picture still waits for a key; a key
  // between two lines ends the lines and the wait with them.
  bool cut_short = false;
  if (!Out && !kbd_any_key_hit()) {
    for (int32_t line = sound::third_episode_voice_first; line <= sound::third_episode_voice_last; ++line) {
      // The first line skips this test, since the condition around the loop has only just made it.
      if (line > sound::third_episode_voice_first && kbd_any_key_hit()) {
        cut_short = true;
        break;
      }
      soundatlistener(line);
      wait_for_voice(line);
    }
  }
  if (!cut_short) {
    kbd_pump_and_clear();
    timerclock = 0;
    wait_for_key();
  }
  // Does not depend on cut_short: the film also follows when the voice lines were broken off.
  if (plays_closing_film()) {
    stop_sounds();
    soundatlistener(sound::closing_film);
    clear();
    presentframe();
    playcutscene("VAZIVIVA.ANM", film::closing);
    kbd_pump_and_clear();
    wait_for_key();
  }
  stop_sounds();
  kbd_pump_and_clear();
  clear();
}

void episode_4() {
  whole_screen();
  MUSIC_Stop();
  clear();
  presentframe();
  if (!Out) {
    kbd_pump_and_clear();
    for (const auto& [name, kind] : {std::pair{"vol4e1.anm", film::fourth_episode_end},
                                     {"vol4e2.anm", film::fourth_episode_end_2},
                                     {"vol4e3.anm", film::fourth_episode_end_3}}) {
      playcutscene(name, kind);
      clear();
      presentframe();
    }
  }
  stop_sounds();
  soundatlistener(sound::closing_film);
  kbd_pump_and_clear();
  local_player().viewpalette = viewpalette_id::base;
  // The palette is darkened first, so the text can be drawn and presented unseen and then brought
  // up by the fade.
  fadepalette(0, 0, 0, 63);
  clear();
  constexpr std::pair<int32_t, const char*> lines[] = {{60, "THANK YOU FOR"},
                                                       {76, "PLAYING ALL THE"},
                                                       {92, "WAY TO THE END."},
                                                       {118, "BRAX TOVAR 3D"},
                                                       {134, "WILL RETURN."}};
  for (const auto& [y, text] : lines) drawbigfonttext(160, y, 0, 0, text);
  presentframe();
  fade_in(1, 3);
  kbd_pump_and_clear();
  wait_for_key();
  fade_out(3);
  clear();
  presentframe();
  playcutscene("VAZIVIVA.ANM", film::closing);
  kbd_pump_and_clear();
  wait_for_key();
  clear();
  presentframe();
  fadepalette(0, 0, 0, 63);
  stop_sounds();
  kbd_pump_and_clear();
}

// The format must take exactly one long; the parameter's type widens the ints that callers pass.
// Longer results are cut to 31 characters.
void small(int32_t x, int32_t y, uint8_t palette, const char* format, long value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  drawsmalltext(x, y, text, palette, board_text);
}

void multiplayer_totals(uint8_t flag) {
  if (music_plays()) soundatlistener(sound::totals_over_music);
  full_picture(tile::dark_backdrop, 16);
  tile_at(160, 34, tile::menu_logo, tile_flag::on_screen);
  tile_at(260, 36, tile::menu_logo_badge, tile_flag::on_screen);
  drawfonttext(160, 60, "MULTIPLAYER TOTALS", 0, tile_flag::on_screen_top_left);
  drawfonttext(160, 68, played_title(), 0, tile_flag::on_screen_top_left);
  drawfonttext(160, 165, "PRESS ANY KEY TO CONTINUE", 0, tile_flag::on_screen_top_left);
  drawsmalltext(23, 80, "   NAME                                           KILLS", 8, board_text);
  // Bounds rows and columns alike, so the table stays square.
  const int32_t n = totalsplayers < 16 ? totalsplayers : 16;
  for (int32_t i = 0; i < n; ++i) small(92 + 23 * i, 80, 3, "%-4ld", i + 1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t y = 90 + 7 * i;
    small(30, y, 0, "%ld", i + 1);
    drawsmalltext(38, y, playernames[i].data(), players[i].colour, board_text);
    long sum = 0;
    for (int32_t j = 0; j < n; ++j) {
      // Rows are the killers and columns the killed. The diagonal shows suicides, which count
      // against the row's sum: kills of 5 and 2 with one suicide give 6.
      if (j == i) {
        small(92 + 23 * j, y, 2, "%-4ld", players[j].suicides);
        sum -= players[j].suicides;
      } else {
        small(92 + 23 * j, y, 0, "%-4ld", fragmatrix[i][j]);
        sum += fragmatrix[i][j];
      }
      // Only the player at the head of the list sends the figures, so each pair goes out once and
      // not once per machine. On the diagonal the line carries the matrix entry, not the suicides
      // shown on screen.
      if (myconnectindex == playerlisthead) {
        char line[64];
        std::snprintf(line, sizeof line, "stats %ld killed %ld %ld\n", static_cast<long>(i) + 1,
                      static_cast<long>(j) + 1, static_cast<long>(fragmatrix[i][j]));
        sendtexttoall(line);
      }
    }
    small(285, y, 2, "%-4ld", sum);
  }
  for (int32_t j = 0; j < n; ++j) {
    long deaths = players[j].suicides;
    for (int32_t i = 0; i < n; ++i) deaths += fragmatrix[i][j];
    small(92 + 23 * j, 152, 2, "%-4ld", deaths);
  }
  drawsmalltext(45, 152, "DEATHS", 8, board_text);
  presentframe();
  for (int32_t s = 63; s >= 0; s -= 7) fadepalette(0, 0, 0, static_cast<uint8_t>(s));
  kbd_pump_and_clear();
  wait_for_key();
  // Looked at before the fade, while the totals are still up. The key state is cleared so that the
  // same press is not acted on again later.
  if (kbd_state[key::f12]) {
    kbd_state[key::f12] = 0;
    takescreenshot();
  }
  // The same condition under which showlevelresults goes on to the statistics, which fade in from
  // dark.
  if (flag == 0 && gameplayers <= 1) fade_out(7);
}

// A minute is 1560 ticks: 4000 ticks are 2 minutes and 153 seconds in all, shown as 02:33. Whole
// hours drop out.
void time_text(int32_t x, int32_t y, int32_t ticks) {
  char text[16];
  // 26 ticks a second, as the par times count.
  std::snprintf(text, sizeof text, "%02ld:%02ld", static_cast<long>(ticks / 1560 % 60),
                static_cast<long>(ticks / 26 % 60));
  drawfonttext(x, y, text, 0, tile_flag::on_screen_top_left);
}
void count_text(int32_t x, int32_t y, long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%-3ld", value);
  drawfonttext(x, y, text, 0, tile_flag::on_screen_top_left);
}

// The backdrop covers everything in each frame, so all parts already due are drawn again; only the
// sounds happen once. When a key moves the clock to 780, a single pass takes all the remaining
// cues and leaves cuestep at 6.
void reveal(int32_t t) {
  const playerrec& p = local_player();
  const int32_t slot = played_slot();
  if (t > 180) {
    drawfonttext(10, 68, "Your Time:", 0, tile_flag::on_screen_top_left);
    drawfonttext(10, 78, "Par time:", 0, tile_flag::on_screen_top_left);
    drawfonttext(10, 87, "Stonewick' Time:", 0, tile_flag::on_screen_top_left);
    // Silent, but needed: without this step cue(1) would never come true.
    cue(0);
  }
  if (t > 240) {
    time_text(151, 69, p.leveltime);
    time_text(151, 78, slot >= 0 ? levelparticks[slot] : 0);
    time_text(151, 87, slot >= 0 ? levelauthorticks[slot] : 0);
    if (cue(1)) soundatlistener(sound::tally);
  }
  if (t > 360) {
    drawfonttext(10, 103, "Enemies Killed:", 0, tile_flag::on_screen_top_left);
    drawfonttext(10, 112, "Enemies Left:", 0, tile_flag::on_screen_top_left);
    if (cue(2)) soundatlistener(sound::tally_heading);
  }
  if (t > 420) {
    count_text(150, 102, p.enemieskilled);
    if (curskill >= skill::respawning) {
      drawfonttext(150, 112, "N/A", 0, tile_flag::on_screen_top_left);
    } else {
      const int32_t left = p.enemiestotal - p.enemieskilled;
      // More kills than the level's total, say 12 of 10, show as 0 and not as -2.
      count_text(150, 112, left < 0 ? 0 : left);
    }
    if (cue(3)) soundatlistener(sound::tally);
  }
  if (t > 540) {
    drawfonttext(10, 129, "Secrets Found:", 0, tile_flag::on_screen_top_left);
    drawfonttext(10, 139, "Secrets Missed:", 0, tile_flag::on_screen_top_left);
    cue(4);
  }
  if (t > 600) {
    count_text(150, 129, p.secretsfound);
    count_text(150, 139, p.secretstotal - p.secretsfound);
    if (cue(5)) soundatlistener(sound::tally);
  }
}

void statistics_titles() {
  drawbigfonttext(160, 14, 0, 0, played_title());
  drawbigfonttext(160, 30, 0, 0, "COMPLETED");
  drawfonttext(160, 192, "PRESS ANY KEY TO CONTINUE", 16, tile_flag::on_screen_top_left);
}

// False when the loop ends here.
bool statistics_animation(int32_t t, int16_t b) {
  if (t >= closing_start && t < closing_end) {
    // Each step lasts 16 ticks. The closing start gives step 10, so the plain board stands for 80
    // ticks; then steps 0 to 14 run once and end exactly at closing_end.
    const int32_t k = (t >> 4) % 15;
    // Step 0 spans many frames; moving cuestep to 7 keeps the sounds from starting again in each
    // of them.
    if (k == 0 && cuestep == 6) {
      cuestep = 7;
      soundatlistener(sound::scattergun_pump);
      soundatlistener(sound::closing_laughs[std::rand() & 3]);
    }
    if (k == 0 || k == 1 || k == 4 || k == 5)
      tile_at(199, 31, static_cast<int16_t>(tile::statistics_board + 3 + b), picture_flags);
    if (k == 2 || k == 3) tile_at(199, 31, static_cast<int16_t>(tile::statistics_board + 4 + b), picture_flags);
    return true;
  }
  // While the figures stand, the caller normally turns the clock back before this limit, so what
  // gets here is a clock that has run past closing_end.
  if (t > 10360) return false;
  // Each phase lasts 32 ticks, and phase 0 leaves the bare board: tick 70 gives phase 2.
  const int32_t phase = (t >> 5) & 3;
  if (phase == 1 || phase == 3) tile_at(199, 31, static_cast<int16_t>(tile::statistics_board + 1 + b), picture_flags);
  if (phase == 2) tile_at(199, 31, static_cast<int16_t>(tile::statistics_board + 2 + b), picture_flags);
  return true;
}

void level_statistics() {
  // The second episode has its own set of board tiles, five further on.
  const int16_t b = curvolume == 1 ? 5 : 0;
  tile_at(0, 0, static_cast<int16_t>(tile::statistics_board + b), picture_flags);
  statistics_titles();
  if (music_plays()) soundatlistener(sound::totals_over_music);
  presentframe();
  kbd_pump_and_clear();
  fade_in(0, 1);
  cuestep = 0;
  timerclock = 0;
  for (;;) {
    clock_advance();
    if (!(local_player().mode & player_mode::level_ended)) return;
    tile_at(0, 0, static_cast<int16_t>(tile::statistics_board + b), picture_flags);
    // Read once, so that animation, text and key handling agree on the time within a frame.
    const int32_t t = timerclock;
    if (!statistics_animation(t, b)) return;
    statistics_titles();
    reveal(t);
    // Goes back to a point where everything is already revealed. 10241 and 1024 both fall in phase
    // 0, so the board does not jump.
    if (t > 10240 && t < 20480) timerclock = 1024;
    if (t > 120 && kbd_any_key_hit()) {
      if (kbd_state[key::f12]) {
        kbd_state[key::f12] = 0;
        takescreenshot();
      }
      // The first press only completes the figures, and is cleared so that it does not start the
      // closing too. A later one starts the closing, during which keys change nothing. F12 counts
      // as a press as well.
      if (t < 780) {
        kbd_pump_and_clear();
        timerclock = 780;
      } else if (t < closing_start) {
        timerclock = closing_start;
      }
    }
    presentframe();
    os_sleep_ms(1);
  }
}

}  // namespace

// The flag, when not zero, leaves out both the episode ending and the level statistics; the totals
// can still appear.
void showlevelresults(uint8_t flag) {
  cuestep = 0;
  fade_out(7);
  whole_screen();
  clear();
  presentframe();
  clearscreentiles();
  stop_sounds();
  FX_SetFPReverbLevel(0);

  if (flag == 0 && netplayercount < 2 && episodeended && returnlevel == 0) {
    constexpr void (*episode_endings[])() = {episode_1, episode_2, episode_3, episode_4};
    if (curvolume >= 0 && curvolume < 4) episode_endings[curvolume]();
  }
  local_player().viewpalette = viewpalette_id::base;
  // The endings use the same keyboard, clock and cue step, so all are reset before the next
  // screen.
  kbd_pump_and_clear();
  timerclock = 0;
  cuestep = 0;
  MUSIC_Stop();
  stop_sounds();

  if (totalsplayers > 1 && gametype != game_type::cooperative) multiplayer_totals(flag);
  // The statistics show one player's figures and are left out when several play.
  if (flag != 0 || gameplayers > 1) return;
  level_statistics();
}

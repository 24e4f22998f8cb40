// The world after each tick of a run, part by part, so that two runs of the same inputs can be compared and a
// difference named by its first tick and the part it lies in; and keys pressed by the tick, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "audio/fx.h"
#include "base/crc.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/config/config.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/hud/hud_layout.h"
#include "game/players/player_record.h"
#include "game/shell/game_state.h"
#include "game/sound/sound_layer.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/world_hash.h"
#include "transport/player_list.h"

namespace tick_worlds {

// The parts of the world, each one number. The local player's record is one part; the records of the other
// players of the game another (the unused records are not part of the game). Left out is only what drawing
// writes or this machine alone shows: the clouds' drift in the panning of sky ceilings, the view's light
// coming back after a flash (`viewvis`), the screen points of splats and the colour of a
// flash (drawn only while they last), the local player's mode byte (menus, demo playback), the lift of a player's
// body over the floor, the look of a demo camera (seen only while a demo is recorded), and what `world_part_of_actor`
// leaves out.
enum part {
  random_state,
  eye_x,
  eye_y,
  eye_z,
  eye_angle,
  health,
  local_player,
  other_players,
  sprite_part,
  actor_part,
  sector_part,
  wall_part,
  part_count
};
inline constexpr const char* part_names[part_count] = {
    "randstate", "eyex",   "eyey",    "eyez", "angle", "health", "local player record", "other players' records",
    "sprites",   "actors", "sectors", "walls"};

using World = std::array<uint32_t, part_count>;
using Worlds = std::map<int32_t, World>;  // by the tick just run

template <typename T>
uint32_t add(uint32_t crc, const T& value) {
  return crc32update(&value, sizeof value, crc);
}

inline playerrec as_compared(playerrec player) {
  player.viewvis = 0;
  player.mode = 0;
  player.splatx = {}, player.splaty = {}, player.splatcount = 0;
  player.flashrgb = {};
  return player;
}

inline World world_now() {
  World w{};
  const playerrec& me = players[myconnectindex];
  w[random_state] = static_cast<uint32_t>(randstate);
  w[eye_x] = static_cast<uint32_t>(me.eyex), w[eye_y] = static_cast<uint32_t>(me.eyey);
  w[eye_z] = static_cast<uint32_t>(me.eyez), w[eye_angle] = static_cast<uint32_t>(me.angle);
  w[health] = static_cast<uint32_t>(sprites[me.sprite].aux);
  w[local_player] = add(0, as_compared(me));
  for (int p = 0; p < gameplayers && p < max_players; ++p)
    if (p != myconnectindex) w[other_players] = add(w[other_players], as_compared(players[p]));
  for (int i = 0; i < max_sprites; ++i) {
    if (sprites[i].sector == free_list) continue;
    spriterec s = sprites[i];
    if (s.tile == control_tile::effector && s.lotag == effector::demo_camera) s.cstat = s.scalex = s.scaley = 0;
    if (s.tile == tile::player) s.offy = 0;
    w[sprite_part] = add(add(w[sprite_part], i), s);
    w[actor_part] = add(w[actor_part], world_part_of_actor(static_cast<int16_t>(i)));
  }
  for (int i = 0; i < mapsectorcount; ++i) {
    sectorrec s = sectors[i];
    if (s.ceilflags & plane_flag::sky) s.ceilpanx = s.ceilpany = 0;
    w[sector_part] = add(w[sector_part], s);
  }
  w[wall_part] = crc32update(walls.data(), sizeof(wallrec) * mapwallcount, 0);
  return w;
}

// Keeps the world of each tick once, at the first clock reading that sees it.
inline void remember(Worlds& worlds) {
  if (gametickcount > 0 && !worlds.count(gametickcount)) worlds[gametickcount] = world_now();
}

// Empty when `played` holds the same world as `recorded` at every tick from 1 to `last` that both saw (a tick
// run straight after another, within one clock reading, is seen by neither), and both saw `last`; else the
// first tick that differs and the parts that differ there.
inline std::string first_difference(const Worlds& recorded, const Worlds& played, int32_t last) {
  for (int32_t tick = 1; tick <= last; ++tick) {
    const auto a = recorded.find(tick), b = played.find(tick);
    if (tick == last && a == recorded.end()) return "the last tick, " + std::to_string(tick) + ", was not seen";
    if (tick == last && b == played.end()) return "the last tick, " + std::to_string(tick) + ", was not replayed";
    if (a == recorded.end() || b == played.end() || a->second == b->second) continue;
    std::string parts;
    for (int k = 0; k < part_count; ++k)
      if (a->second[k] != b->second[k]) parts += std::string(parts.empty() ? "" : ", ") + part_names[k];
    return "tick " + std::to_string(tick) + " differs in " + parts;
  }
  return "";
}

// Keys held by the tick, as a player walks, turns both ways, fires and jumps (the jump key is "A").
inline constexpr uint8_t jump_key = 0x1E;
inline void press_keys_for(int32_t tick) {
  const auto hold = GameRun::hold;
  hold(key::up, tick % 60 < 42);
  hold(key::left, tick % 90 >= 40 && tick % 90 < 52);
  hold(key::right, tick % 70 >= 58);
  hold(key::lctrl, tick % 24 < 3);
  hold(jump_key, tick % 45 == 12 || tick % 45 == 13);
}

inline void release_keys() {
  for (const uint8_t key : {key::up, key::left, key::right, key::lctrl, jump_key}) kbd_state[key] = 0;
}

// What the menus do when the player picks another window size, and switches the sound off or leaves it on.
inline void change_window(int32_t width, int32_t height, bool sound) {
  if (!sound) {
    SoundToggle = 0;
    FX_StopAll();
    releaseallsounds();
  }
  Fullscreen = 0;
  ScreenWidth = width;
  ScreenHeight = height;
  display_enter_mode(0, width, height);
  setviewwindow();
}

inline void sound_off_in_a_small_window() { change_window(320, 200, false); }

}  // namespace tick_worlds

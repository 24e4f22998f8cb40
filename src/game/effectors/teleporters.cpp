// Teleporters (pads, sector links and water surfaces that pass sprites and players to a partner) and the
// sectors whose light pulses.
#include <cstdlib>

#include "audio/fx.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_spawn.h"
#include "game/effectors/effector_steps.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/sectors/level_tables.h"

namespace {

// Ticks for which both ends of a pad pair refuse further traffic after a pass. A teleported player
// gets the same number in teleporthold.
constexpr int32_t cool_down = 13;

struct teleport {
  int16_t index;    // this end
  int16_t partner;  // the other end
  int16_t lotag;    // of this end's sector
  // Also true for the water surfaces that water_player handles. When false, the end is a sector
  // link, which carries things over with their offset from it in x and y kept.
  bool pad;
  bool partner_sends;  // the partner is not a receiving-only end
};

// Asked only after the height test has passed, so these tiles stay on their own side even when
// they touch the surface or lie on a pad.
bool never_teleports(int16_t tile) {
  switch (tile) {
    case tile::spray:
    case tile::bullet_hole:
    case tile::teleport_flash:
    case tile::splash:
    case tile::sparkle:
    case tile::fire:
    case tile::fire + 1:
    case tile::fire_2:
    case tile::fire_2 + 1:
    case tile::wall_mine:
    case tile::tripwire_beam:
      return true;
    default:
      return false;
  }
}

// Applies only in the actors list and only while aux is positive; at zero or below the same tiles
// travel like others. The caller skips these sprites before sprite_passes, so they don't hold up a
// pad's cool-down either.
bool stays_behind(const spriterec& s) {
  if (s.status != status::actors || s.aux <= 0) return false;
  return s.tile == tile::heavy || s.tile == tile::swimmer || s.tile == tile::floater ||
         tile::is_clinging_creature(s.tile);
}

bool player_in(int16_t sector) {
  bool found = false;
  for_players([&](int16_t p) { found = found || players[p].sector == sector; });
  return found;
}

void flash_at(int16_t sprite) {
  spawn(sprite, tile::teleport_flash);
  sound_at(sound::decoy, sprite);
}

// work[0] is set on both ends, since the partner runs its own countdown. A receiving-only partner
// can't send anything back, so that pair needs no pause.
void start_cool_down(const teleport& t) {
  if (!t.partner_sends) return;
  actors[t.index].work[0] = cool_down;
  actors[t.partner].work[0] = cool_down;
}

enum class pass { no, yes, stop };

// Decides for one sprite without moving it. The answer stop ends the sector walk for this tick,
// while no skips just this sprite. A sector kind other than the three tested lets nothing through.
pass sprite_passes(const teleport& t, int16_t i) {
  const spriterec& s = sprites[i];
  const spriterec& te = sprites[t.index];
  const sectorrec& sector = sectors[te.sector];
  const int32_t v = std::abs(s.velz);
  bool passes = false;
  if (t.lotag == sector_kind::under_water) {
    // z grows downward, so this asks whether the sprite is within one tick's vertical travel of
    // the surface. With velz -512 and a ceiling at 0, it passes at z 511 but not at 512. A sprite
    // with no vertical speed stays.
    passes = v != 0 && s.z < sector.ceilheight + v;
  } else if (t.lotag == sector_kind::shallow_water) {
    passes = v != 0 && s.z > sector.floorheight - v;
  } else if (t.lotag == sector_kind::plain) {
    if (t.pad && t.partner_sends && actors[t.index].work[0] > 0) {
      if (s.status == status::effects) return pass::no;
      // Undoes the decrement run_teleporter made this tick, so the countdown stands still while
      // something waits on the pad: 13 drops to 12 and returns to 13. Something that has just
      // arrived therefore isn't sent back until it has left the sector and the count has run out.
      ++actors[t.index].work[0];
      return pass::stop;
    }
    passes = t.pad || std::abs(s.z - te.z) < 4096;
  }
  if (!passes || never_teleports(s.tile)) return pass::no;
  // The marker doesn't cross the surface; reaching it from below only makes it visible.
  if (s.tile == tile::wading_marker && t.lotag == sector_kind::under_water) {
    sprites[i].cstat &= ~sprite_flag::invisible;
    return pass::no;
  }
  // Of the effects, only bubbles use plain teleporters, while a water surface lets the others
  // through too.
  if (s.status == status::effects && t.lotag == sector_kind::plain && s.tile != tile::bubble) return pass::no;
  return pass::yes;
}

// Runs before the sprite is moved, so the splash appears on the side being left. For a projectile
// going down into shallow water, the splash also gets half its speed and one step along its
// heading.
void splash_into_water(const teleport& t, int16_t i) {
  const int16_t splash = spawn(i, tile::splash);
  const spriterec& s = sprites[i];
  if (!valid_sprite(splash) || s.status != status::projectiles || t.lotag != sector_kind::shallow_water) return;
  sprites[splash].velx = static_cast<int16_t>(s.velx >> 1);
  sprites[splash].angle = s.angle;
  move_by_velocity(splash, clipmask::movement);
}

void send_sprite(const teleport& t, int16_t i) {
  spriterec& s = sprites[i];
  const spriterec& te = sprites[t.index];
  const spriterec& to = sprites[t.partner];
  const sectorrec& arrival = sectors[to.sector];
  const int32_t v = std::abs(s.velz);
  // A player in either sector keeps everything but projectiles off a pad. Nothing has been changed
  // at this point, so the sprite is simply tried again next tick.
  if (t.lotag == sector_kind::plain && t.pad && s.status != status::projectiles &&
      (player_in(te.sector) || player_in(to.sector)))
    return;
  if (t.lotag > sector_kind::plain) splash_into_water(t, i);
  s.x += to.x - te.x;
  s.y += to.y - te.y;
  if (t.lotag == sector_kind::plain && !t.pad) {
    // Exactly 4096 from the partner, which fails the strict test in sprite_passes, so the link
    // doesn't return the sprite at once.
    s.z = to.z + 4096;
  } else if (t.lotag == sector_kind::plain) {
    // Keeps the height above this end but measures it from the arrival floor: a sprite 2048 above
    // te.z lands 2048 above that floor.
    s.z -= te.z - arrival.floorheight;
    s.angle = to.angle;
    if (te.spritepal == palette_mark::none) {
      flash_at(t.index);
      flash_at(t.partner);
    }
    start_cool_down(t);
  } else if (t.lotag == sector_kind::shallow_water) {
    // Lands exactly on the limit of the partner's surface test, which is strict, so at an
    // unchanged speed the sprite isn't thrown back. The branch below mirrors this at the floor.
    s.z = arrival.ceilheight + v;
  } else {
    s.z = arrival.floorheight - v;
  }
  // The previous position follows the jump, so a comparison with it doesn't show travel across the
  // map.
  actors[i].prev_x = s.x;
  actors[i].prev_y = s.y;
  actors[i].prev_z = s.z;
  switchspritesector(i, to.sector);
}

// The sprite's sector list and the player's own sector field must change together, because
// player_in reads the field while run_teleporter walks the list.
void move_player_to(playerrec& pl, int16_t sector) {
  switchspritesector(pl.sprite, sector);
  pl.sector = sector;
}

void pad_teleport(const teleport& t, int16_t p) {
  playerrec& pl = players[p];
  const spriterec& te = sprites[t.index];
  const spriterec& to = sprites[t.partner];
  if (te.spritepal == palette_mark::none) flash_at(t.index);
  // Clears whoever stands at the destination, setting their aux to zero and naming p as killer.
  // This must come before p is moved, or p would match the sector test too.
  for_players([&](int16_t q) {
    if (players[q].sector != to.sector || !valid_sprite(players[q].sprite)) return;
    sprites[players[q].sprite].aux = 0;
    players[q].killerplayer = p;
  });
  pl.angle = to.angle;
  if (t.partner_sends) {
    start_cool_down(t);
    // Any nonzero hold makes teleport_player refuse pads, so the player doesn't bounce straight
    // back.
    pl.teleporthold = cool_down;
  }
  pl.eyex = pl.preveyex = pl.stridex = to.x;
  pl.eyey = pl.preveyey = pl.stridey = to.y;
  pl.eyez = pl.preveyez = to.z - eye_height;
  move_player_to(pl, to.sector);
  if (te.spritepal == palette_mark::none) flash_at(t.partner);
}

bool link_player(const teleport& t, int16_t p) {
  playerrec& pl = players[p];
  const spriterec& te = sprites[t.index];
  const spriterec& to = sprites[t.partner];
  const uint32_t input = tickinputs[p].actions;
  if (std::abs(te.z - pl.eyez) >= 6144) return false;
  // A flying player drifts past the link unless jump or crouch is pressed.
  if (pl.jetlift != 0 && !(input & (action::jump | action::crouch))) return false;
  pl.eyex += to.x - te.x;
  pl.eyey += to.y - te.y;
  pl.preveyex = pl.eyex;
  pl.preveyey = pl.eyey;
  // Walkers come out below the partner's height, as do fliers past 10 who aren't jumping; the rest
  // come out above it. Both places are exactly 6144 away, where the distance test at the top
  // already refuses, so the partner doesn't catch the player again.
  if (pl.jetlift == 0 || (!(input & action::jump) && pl.jetlift > 10))
    pl.eyez = to.z + 6144;
  else
    pl.eyez = to.z - 6144;
  actors[pl.sprite].prev_x = pl.eyex;
  actors[pl.sprite].prev_y = pl.eyey;
  actors[pl.sprite].prev_z = pl.eyez;
  move_player_to(pl, to.sector);
  return true;
}

// Only the player being viewed is heard on this machine, so another player's crossing must leave
// the sounds alone.
void silence_for(int16_t p) {
  if (p != viewedplayer) return;
  FX_StopAll();
  releaseallsounds();
}

// Changes nothing unless the player dives from the floor of shallow water or nears the ceiling
// under water. A plain pad the player isn't ready to use also ends here, and neither test holds
// for it.
void water_player(const teleport& t, int16_t p) {
  playerrec& pl = players[p];
  const spriterec& te = sprites[t.index];
  const spriterec& to = sprites[t.partner];
  const sectorrec& here = sectors[te.sector];
  const sectorrec& arrival = sectors[to.sector];
  const uint32_t input = tickinputs[p].actions;
  const bool dive = t.lotag == sector_kind::shallow_water && pl.grounded && pl.eyez > here.floorheight - 4096 &&
                    ((input & action::crouch) || pl.velz > 2048);
  const bool surface = !dive && t.lotag == sector_kind::under_water && pl.eyez < here.ceilheight + 1536;
  if (!dive && !surface) return;
  // Comes before the crossing sounds below, which would otherwise be cut off as well.
  silence_for(p);
  if (dive) {
    if (sprites[pl.sprite].aux > 0) sound_at(sound::underwater, pl.sprite);
    // 1792 below the ceiling is 256 beyond the 1536 that triggers surfacing, so a dive isn't
    // reversed on the next tick.
    pl.eyez = arrival.ceilheight + 1792;
    // The masked value is 0 or 8192, so the drift is either 4096 or -4096. Separate statements fix
    // which random draw serves x and which serves y.
    const int32_t drift_x = 4096 - (enginerand() & 8192);
    pl.velx = drift_x;
    const int32_t drift_y = 4096 - (enginerand() & 8192);
    pl.vely = drift_y;
  } else {
    sound_at(sound::surfacing, pl.sprite);
    pl.eyez = arrival.floorheight - 1792;
    pl.jumplatch = 1;
    pl.jumptime = 0;
  }
  pl.eyex += to.x - te.x;
  pl.eyey += to.y - te.y;
  if (t.partner_sends) pl.teleporthold = -2;
  move_player_to(pl, to.sector);
  spriterec& body = sprites[pl.sprite];
  body.x = pl.eyex;
  body.y = pl.eyey;
  body.z = pl.eyez + eye_height;
  setplayerpalette(&pl);
  if ((enginerand() & 255) < 32) spawn(pl.sprite, tile::splash);
  if (!dive) return;
  for (int32_t n = 0; n < 9; ++n) {
    const int16_t bubble = spawn(pl.sprite, tile::bubble);
    // Drawn even if the bubble failed to spawn, so the number of random draws doesn't depend on
    // free sprites.
    const int32_t drop = enginerand() & 16383;
    if (valid_sprite(bubble)) sprites[bubble].z += drop;
  }
}

void teleport_player(const teleport& t, int16_t body) {
  if (sprites[body].parent == -1) return;
  const int16_t p = player_of_sprite(body);
  if (p < 0 || !valid_sprite(players[p].sprite)) return;
  playerrec& pl = players[p];
  pl.onteleporter = 1;
  // An active jump counts as a hold. Shallow water ignores holds for a grounded player, so diving
  // stays possible straight after surfacing.
  const bool held = pl.teleporthold != 0 || pl.jumptime != 0;
  if (!held && t.lotag == sector_kind::plain && t.pad && pl.grounded && pl.jetlift == 0) {
    pad_teleport(t, p);
    return;
  }
  if (held && !(t.lotag == sector_kind::shallow_water && pl.grounded)) return;
  if (!t.pad) {
    link_player(t, p);
    return;
  }
  water_player(t, p);
}

// Runs one end for one tick: checks the pair, counts the cool-down, then offers each sprite in its
// sector to the sprite or player path. An end whose parent is itself only receives and leaves here
// at once.
void run_teleporter(int16_t index) {
  const spriterec& te = sprites[index];
  if (te.parent == index || !sprite_in_use(te.parent) || !valid_sector(te.sector)) return;
  const spriterec& to = sprites[te.parent];
  if (!valid_sector(to.sector) || to.sector == te.sector) return;
  const teleport t{index, te.parent, sectors[te.sector].lotag, teleporter_is_pad(index), to.parent != te.parent};
  if (actors[index].work[0] > 0) --actors[index].work[0];
  bool stopped = false;
  // Sending a sprite moves it to another sector's list in the middle of this walk, so the
  // iteration must have its successor before the callback runs.
  for_sector_sprites(te.sector, [&](int16_t i) {
    if (stopped) return;
    const spriterec& s = sprites[i];
    switch (s.status) {
      case status::actors:
      case status::projectiles:
      case status::effects:
      case status::fallers:
      case status::player_doubles: {
        if (stays_behind(s)) return;
        const pass verdict = sprite_passes(t, i);
        if (verdict == pass::stop) stopped = true;
        if (verdict == pass::yes) send_sprite(t, i);
        break;
      }
      case status::player_sprites:
        teleport_player(t, i);
        break;
      default:
        break;
    }
  });
}

}  // namespace

void tick_teleporters() { walk_status_list(status::teleporters, run_teleporter); }

void tick_cycling_sectors() {
  const int32_t count = cycling_count < max_cycling_sectors ? cycling_count : max_cycling_sectors;
  for (int32_t i = count - 1; i >= 0; --i) {
    cyclingrec& c = cycling_sectors[i];
    if (!valid_sector(c.sector)) continue;
    int32_t shade = c.baseshade + (sinelookup[c.phase & angle_mask] >> 10);
    // The limit is read as an unsigned byte. As the clamp to baseshade comes second, it wins if
    // the two conflict.
    const int32_t limit = static_cast<uint8_t>(c.shadelimit & 255);
    if (shade < limit) shade = limit;
    // Cuts off the upper half of the wave. With baseshade 20, a lookup value of 8192 gives 28 and
    // is held at 20, while -8192 gives 12, or the limit if that is higher.
    if (shade > c.baseshade) shade = c.baseshade;
    sectorrec& s = sectors[c.sector];
    // Advances even while the entry is disabled, so pulsing resumes in step with the others.
    c.phase = static_cast<int16_t>(c.phase + s.aux);
    if (!c.enabled) continue;
    s.ceilshading = s.floorshading = static_cast<int8_t>(shade);
    shade_sector_walls(c.sector, static_cast<int8_t>(shade));
  }
}

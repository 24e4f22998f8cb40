// Effectors that move a whole sector through the level: sectors turning about a pivot, the ceiling collapse that
// releases them, the flying turret, subway engines and cars on a ring of locators, and the two-way train.
#include <cstdio>

#include "base/fixed.h"
#include "base/util.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/effectors/effector_steps.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/script/actor_movement.h"
#include "game/script/program_end.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

using namespace effector;

bool is_sky(int32_t flags) { return (flags & plane_flag::sky) != 0; }

// A step of a plane towards a goal, not past it; the distance moved.
int32_t move_towards(int32_t& height, int32_t goal, int32_t step) {
  // The result is signed so that riders can be moved by the same amount: from 1000 to 0 by 512 it
  // returns -512, then -488, then 0.
  const int32_t before = height;
  if (height > goal) {
    height -= step;
    if (height < goal) height = goal;
  } else if (height < goal) {
    height += step;
    if (height > goal) height = goal;
  }
  return height - before;
}

void turn_about(int32_t px, int32_t py, int32_t& x, int32_t& y, int32_t turn) {
  int32_t nx;
  int32_t ny;
  turnpoint(px, py, x, y, static_cast<int16_t>(turn), &nx, &ny);
  x = nx;
  y = ny;
}

// Players standing on a turning floor turn with it; loose sprites too, but not effectors, projectiles or bodies.
void carry_turn(int16_t index, const spriterec& pivot_sprite, int32_t turn, int32_t dz) {
  const int16_t sector = sprites[index].sector;
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (pl.sector != sector || pl.grounded != 1) return;
    pl.angle = static_cast<int16_t>((pl.angle + turn) & angle_mask);
    pl.eyez += dz;
    // turn_about overwrites the eye position, so the old one is kept to find the shift. The stride
    // position gets that same shift rather than a turn of its own.
    const int32_t oldx = pl.eyex;
    const int32_t oldy = pl.eyey;
    turn_about(pivot_sprite.x, pivot_sprite.y, pl.eyex, pl.eyey, turn);
    pl.stridex += pl.eyex - oldx;
    pl.stridey += pl.eyey - oldy;
    // A player's sprite is moved along with the eye here only when its aux has fallen below 1.
    if (valid_sprite(pl.sprite) && sprites[pl.sprite].aux < 1) {
      sprites[pl.sprite].x = pl.eyex;
      sprites[pl.sprite].y = pl.eyey;
    }
  });
  for_sector_sprites(sector, [&](int16_t i) {
    spriterec& s = sprites[i];
    if (s.status == status::effectors || s.status == status::projectiles || s.tile == tile::tripwire_beam) return;
    // Player sprites with a parent of 0 or more are left to the player loop above; one with a
    // negative parent turns like any loose sprite.
    if (s.tile == tile::player && s.parent >= 0) return;
    s.angle = static_cast<int16_t>((s.angle + turn) & angle_mask);
    s.z += dz;
    turn_about(pivot_sprite.x, pivot_sprite.y, s.x, s.y, turn);
  });
}

// The door form: a ramp of 64 turning ticks per opening or closing, the floor moving to its goal meanwhile.
int32_t rotating_door_step(int16_t index, sectorrec& s, int32_t& dz) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  int32_t dir = 0;
  if (e.aux == 1) {
    if (a.scratch < 256) {
      a.scratch = static_cast<int16_t>(a.scratch + 4);
      if (a.scratch >= 256) togglesectorsound(e.sector, index);
      dir = e.clipdist != 0 ? 1 : -1;
    } else {
      a.scratch = 256;
    }
    dz = move_towards(s.floorheight, e.z, 512);
  } else if (e.aux == 3) {
    if (a.scratch >= 1) {
      a.scratch = static_cast<int16_t>(a.scratch - 4);
      if (a.scratch < 1) togglesectorsound(e.sector, index);
      dir = e.clipdist != 0 ? -1 : 1;
    } else {
      a.scratch = 0;
    }
    dz = move_towards(s.floorheight, a.work[3], 512);
  }
  return dir;
}

// A door sector turns by its own ramp. Any other waits on its pivot's work[0]: 0 holds it still, 2
// frees this effector, and other values let it turn. A pivot whose lotag is -1 frees the effector
// in both forms.
void tick_rotating_sector(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr || !sprite_in_use(e.parent)) return;
  const spriterec& pivot_sprite = sprites[e.parent];
  if (pivot_sprite.lotag == -1) {
    freesprite(index);
    return;
  }
  int32_t q = s->aux >> 3;
  int32_t dir = 0;
  int32_t dz = 0;
  if (s->lotag == sector_kind::rotating_door) {
    // A door turns by a finer step: a sector aux of 256 gives 8 a tick, and 64 ticks of the ramp
    // make 512 angle units.
    q = s->aux >> 5;
    dir = rotating_door_step(index, *s, dz);
  } else {
    const int32_t state = actors[e.parent].work[0];
    if (state == 0) return;
    if (state == 2) {
      freesprite(index);
      return;
    }
    dir = pivot_sprite.angle <= 1024 ? 1 : -1;
    // The distance to the pivot must be measured before the effector is placed on top of it just
    // below, after which it would read 0. work[3] keeps it for later ticks.
    if (a.work[3] == 0) a.work[3] = spritedist2d(&e, &pivot_sprite);
    e.velx = static_cast<int16_t>(a.work[3]);
    e.x = pivot_sprite.x;
    e.y = pivot_sprite.y;
  }
  e.angle = static_cast<int16_t>(e.angle + dir * q);
  // The total turn adds up here, separately from the effector's angle, and without being masked.
  a.work[2] += dir * q;
  // Riders are carried only when the floor picture is aligned to the first wall; otherwise the
  // walls turn without them.
  if (dir != 0 && (s->floorflags & plane_flag::align_first_wall)) carry_turn(index, pivot_sprite, dir * q, dz);
  drag_effector_walls(index);
}

// A pivot is held still while a collapse of its channel has not happened.
void tick_pivot(int16_t index) {
  spriterec& e = sprites[index];
  if (e.parent != -1) return;
  e.parent = index;
  bool found = false;
  walk_status_list(status::effectors, [&](int16_t i) {
    if (found || sprites[i].lotag != ceiling_collapse || sprites[i].hitag != e.hitag) return;
    actors[index].work[0] = 0;
    found = true;
  });
}

// Waits for an explosion in the sector, then sets off every waiting effector of the channel, this
// one included. A pivot at 1 lets its sectors turn in tick_rotating_sector, and a switched light
// at 1 begins to fade.
void start_collapse(int16_t index) {
  const spriterec& e = sprites[index];
  if (find_explosion_in_sector(e.sector) < 0) return;
  showquote(quote::unlocked, &local_player(), 0);
  walk_status_list(status::effectors, [&](int16_t i) {
    spriterec& l = sprites[i];
    if (l.hitag != e.hitag) return;
    // The mask drops the top bit, so a rotating sector with that bit set in its lotag still takes
    // its pivot's shade and palette.
    const int16_t kind = static_cast<int16_t>(l.lotag & 0x7FFF);
    if (kind == rotating_sector && sprite_in_use(l.parent) && valid_sector(l.sector)) {
      const spriterec& p = sprites[l.parent];
      sectorrec& ls = sectors[l.sector];
      ls.floorshading = ls.ceilshading = p.shading;
      // Effectors whose work[0] is no longer 0 are passed over, so one already under way keeps its
      // state.
      ls.floorpalette = ls.ceilpalette = p.spritepal;
    } else if ((l.lotag == pivot || l.lotag == switched_light || l.lotag == ceiling_collapse) &&
               actors[i].work[0] == 0) {
      actors[i].work[0] = 1;
      l.parent = index;
    }
  });
}

// Opens the force fields around the sector. The far side is cleared along with the near one,
// without a look at its own picture, so the opening is passable from both sides.
void clear_collapse_walls(const sectorrec& s) {
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (walls[w].masktile != tile::force_field) continue;
    walls[w].flags &= passable_wall_flags;
    walls[w].masktile = 0;
    const int16_t other = walls[w].otherwall;
    if (!valid_wall(other)) continue;
    walls[other].flags &= passable_wall_flags;
    walls[other].masktile = 0;
  }
}

// Each rotating sector of the channel takes the floor look of the sector its pivot stands in. A
// state of 2 on the pivot then makes tick_rotating_sector free those effectors.
void finish_collapse(int16_t index) {
  const spriterec& e = sprites[index];
  walk_status_list(status::effectors, [&](int16_t i) {
    const spriterec& l = sprites[i];
    if (l.lotag != rotating_sector || l.hitag != e.hitag || !valid_sector(l.sector)) return;
    if (!sprite_in_use(l.parent)) return;
    const int16_t pivot_sector = sprites[l.parent].sector;
    if (valid_sector(pivot_sector)) {
      sectorrec& ls = sectors[l.sector];
      ls.floorpalette = ls.ceilpalette = sectors[pivot_sector].floorpalette;
      ls.floorshading = ls.ceilshading = sectors[pivot_sector].floorshading;
    }
    actors[l.parent].work[0] = 2;
  });
  freesprite(index);
}

void tick_ceiling_collapse(int16_t index) {
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  if (a.work[0] == 0) {
    start_collapse(index);
    return;
  }
  if (a.work[0] == 1) {
    // Moving on to 2 at once means the walls are cleared a single time, while the ceiling goes on
    // falling over later ticks.
    a.work[0] = 2;
    clear_collapse_walls(*s);
  }
  if (s->ceilheight < s->floorheight) {
    s->ceilheight += sprites[index].vely;
    return;
  }
  // The last step can carry the ceiling past the floor, and the next tick sets the two equal. With
  // a gap of 1000 and a vely of 300, the fourth step reaches 1200 and the fifth tick closes it.
  s->ceilheight = s->floorheight;
  finish_collapse(index);
}

// The locator nearest the player's sprite among those numbered from 0 up, -1 when there is none; `searched`
// ends as the first number that names no locator.
int16_t nearest_locator(int16_t player, int32_t& searched) {
  int16_t best = -1;
  int32_t best_distance = 0;
  const int16_t body = players[player].sprite;
  for (searched = 0;; ++searched) {
    const int16_t l = findlocator(static_cast<int16_t>(searched), -1);
    if (l < 0) break;
    // The loop goes on even without a valid player sprite, because the caller still needs the
    // count in `searched`. On equal distances the lower number wins, as the test is strict.
    if (!valid_sprite(body)) continue;
    const int32_t d = spritedist2d(&sprites[l], &sprites[body]);
    if (best < 0 || d < best_distance) {
      best = l;
      best_distance = d;
    }
  }
  return best;
}

// The turret heads for the locator nearest the player, drops it when within 1024 and picks again
// on the next tick. A tick that drops a locator, or finds none, returns before any movement.
void tick_flying_turret(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  int32_t distance = 0;
  const int16_t p = nearestplayer(index, &distance);
  if (!valid_player(p)) return;
  if (distance < 8192) shoot_from_player_eye(index, p, tile::tracer);
  if (e.parent == -1) {
    const int16_t l = nearest_locator(p, a.work[4]);
    if (l < 0) return;
    e.parent = l;
    e.velz = static_cast<int16_t>(intsign(sprites[l].z - e.z) * 16);
  }
  if (!sprite_in_use(e.parent)) {
    e.parent = -1;
    return;
  }
  const spriterec& l = sprites[e.parent];
  if (spritedist2d(&e, &l) < 1024) {
    e.parent = -1;
    return;
  }
  e.velx = 256;
  // Turns by an eighth of what is left, so a difference of 256 gives 32 and the turn slows as it
  // lines up.
  const int32_t q = angle_delta(e.angle, vectorangle(l.x - e.x, l.y - e.y)) >> 3;
  e.angle = static_cast<int16_t>(e.angle + q);
  // A draw below 223 * 256 = 57088 turns work[2] towards the player by a quarter of the
  // difference, offset by 512. Otherwise it follows the flight's own turn and the ceiling's shade
  // goes to 127 for that tick.
  const int32_t r = enginerand();
  if ((r >> 8) < 223) {
    const playerrec& pl = players[p];
    a.work[2] += angle_delta(a.work[2] + 512, vectorangle(pl.eyex - e.x, pl.eyey - e.y)) >> 2;
    s->ceilshading = 0;
  } else {
    a.work[2] += q;
    s->ceilshading = 127;
  }
  if (ifhitweapon(index) >= 0) {
    ++a.work[3];
    // The test is for exactly 5, so later hits do not add to the sinking speed again.
    if (a.work[3] == 5) {
      e.velz = static_cast<int16_t>(e.velz + 1024);
      showquote(quote::turret_sinking, &local_player(), 0);
    }
  }
  e.z += e.velz;
  s->ceilheight += e.velz;
  // A second sector, named by work[0], has its ceiling moved by the same amount, so the two keep
  // their distance.
  if (valid_sector(a.work[0])) sectors[a.work[0]].ceilheight += e.velz;
  drag_and_place(index);
}

// Marked as not returning because the callers go on to index sprites with a locator number that
// would still be -1.
[[noreturn]] void no_locators(int32_t number) {
  char message[96];
  std::snprintf(message, sizeof message, "Could not find any locators for SE# 6 and 14 with a hitag of %ld.\n",
                static_cast<long>(number));
  endprogram(message);
}

int16_t track_sector(const actorrec& a) { return valid_sector(a.work[0]) ? static_cast<int16_t>(a.work[0]) : -1; }

// The subway engine's speed over a stop: braking, a halt, then speeding up again.
void engine_speed(spriterec& e, actorrec& a, int32_t k) {
  if (a.work[4] < 1) {
    e.velx = static_cast<int16_t>(k);
    return;
  }
  --a.work[4];
  const int32_t w4 = a.work[4];
  if (w4 >= k - (k >> 3)) e.velx = static_cast<int16_t>(e.velx - (k >> 5));
  if (w4 > (k >> 1) - 1 && w4 < k - (k >> 3)) e.velx = 0;
  if (w4 < (k >> 1)) e.velx = static_cast<int16_t>(e.velx + (k >> 5));
  // Setting the speed to k outright removes whatever k >> 5 lost in rounding.
  if (w4 < (k >> 1) - (k >> 3)) {
    a.work[4] = 0;
    e.velx = static_cast<int16_t>(k);
  }
}

// Cars take the engine's speed; a car drifting away from the engine slows it (or speeds it, when reversed).
void lead_cars(int16_t index) {
  spriterec& e = sprites[index];
  const actorrec& a = actors[index];
  walk_status_list(status::effectors, [&](int16_t i) {
    spriterec& car = sprites[i];
    actorrec& ca = actors[i];
    if (car.lotag != subway_car || car.hitag != e.hitag || ca.work[0] != a.work[0]) return;
    car.velx = e.velx;
    // The distance on the first tick becomes the gap to keep. With the car's aux at 0, a wider gap
    // adds 1 to the engine's speed and a narrower one takes 1 off; any other aux swaps the sign. A
    // car later in the list copies the speed as already corrected.
    if (ca.work[5] == 0) ca.work[5] = spritedist3d(&car, &e);
    int32_t d = intsign(spritedist3d(&car, &e) - ca.work[5]);
    if (car.aux != 0) d = -d;
    e.velx = static_cast<int16_t>(e.velx + d);
    ca.work[4] = a.work[4];
  });
}

// work[3] is the number of the locator being headed for. Coming within 1024 of it moves on to the
// next number, and when none has that number the ring starts again from 0. A ring with no locator
// 0 ends the program.
void steer_to_next_locator(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  const int16_t track = track_sector(a);
  if (e.parent == -1) {
    e.parent = findlocator(static_cast<int16_t>(a.work[3]), track);
    if (e.parent == -1) no_locators(a.work[3]);
  }
  if (!sprite_in_use(e.parent) || spritedist2d(&e, &sprites[e.parent]) >= 1024) return;
  // An odd hitag on the locator marks a stop. Loading work[4] starts the countdown in
  // engine_speed, which first sees it on the following tick.
  if (e.lotag == subway_engine && (sprites[e.parent].hitag & 1)) a.work[4] = sectors[e.sector].aux;
  ++a.work[3];
  e.parent = findlocator(static_cast<int16_t>(a.work[3]), track);
  if (e.parent != -1) return;
  a.work[3] = 0;
  e.parent = findlocator(0, track);
  if (e.parent == -1) no_locators(a.work[3]);
}

// goal_x holds the number of the running sound. At exactly normal speed a covered sector keeps the
// sound going, while one open to the sky may fire a rocket at a player within 20480. Below 65 the
// sound is stopped in covered sectors.
void subway_sound_and_gun(int16_t index, const sectorrec& s) {
  spriterec& e = sprites[index];
  const int32_t sound = actors[index].goal_x;
  const bool open = is_sky(s.floorflags) || is_sky(s.ceilflags);
  if (e.velx == s.aux) {
    if (!open) {
      if (valid_sound(sound) && sound_instances(sound) == 0) sound_at(sound, index);
    } else if (monstersoff == 0 && s.floorpalette == palette::base && is_sky(s.floorflags) &&
               (enginerand() >> 8) > 246) {
      int32_t distance = 0;
      const int16_t p = nearestplayer(index, &distance);
      if (valid_player(p) && distance < 20480) shoot_from_player_eye(index, p, tile::rocket);
    }
  }
  if (e.velx < 65 && !open && valid_sound(sound)) killsound(sound);
}

// Must run before the effector itself is moved: riders turn about its old position first and are
// then shifted by dx and dy.
void carry_subway(int16_t index, int32_t q, int32_t dx, int32_t dy) {
  const spriterec& e = sprites[index];
  const int16_t sector = e.sector;
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (!valid_sector(pl.sector) || sectors[pl.sector].lotag == sector_kind::under_water) return;
    // Start spots inside the car travel with it, so they stay in the car wherever it goes.
    if (startspots[p].sector == sector) {
      startspots[p].x += dx;
      startspots[p].y += dy;
    }
    if (!player_sprite_in(pl, sector)) return;
    turn_about(e.x, e.y, pl.eyex, pl.eyey, q);
    pl.eyex += dx;
    pl.eyey += dy;
    pl.stridex += dx;
    pl.stridey += dy;
    pl.angle = static_cast<int16_t>(pl.angle + q);
    // With two or more players the previous position is set to the new one, leaving no distance
    // between them.
    if (netplayercount >= 2) {
      pl.preveyex = pl.eyex;
      pl.preveyey = pl.eyey;
    }
    if (sprites[pl.sprite].aux < 1) {
      sprites[pl.sprite].x = pl.eyex;
      sprites[pl.sprite].y = pl.eyey;
    }
  });
  if (sectors[sector].lotag == sector_kind::under_water) return;
  for_sector_sprites(sector, [&](int16_t i) {
    spriterec& s = sprites[i];
    if (s.status == status::player_sprites || s.tile == control_tile::effector || s.tile == control_tile::locator)
      return;
    turn_about(e.x, e.y, s.x, s.y, q);
    s.x += dx;
    s.y += dy;
    s.angle = static_cast<int16_t>(s.angle + q);
    if (netplayercount >= 2) {
      actors[i].prev_x = s.x;
      actors[i].prev_y = s.y;
    }
  });
}

// Steering comes before the test for standing still, so a halted car still has its locator
// checked. The rest of the move is skipped while the speed is 0.
void tick_subway_car(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  steer_to_next_locator(index);
  if (e.velx == 0 || !sprite_in_use(e.parent)) return;
  const spriterec& l = sprites[e.parent];
  const int32_t q = angle_delta(e.angle, vectorangle(l.x - e.x, l.y - e.y)) >> 3;
  a.work[2] += q;
  e.angle = static_cast<int16_t>(e.angle + q);
  subway_sound_and_gun(index, *s);
  // Players are squashed once before the sector moves and once after, both times only above a
  // speed of 191. Enemies are crushed after the move at any speed other than 0.
  if (low_train(*s) && e.velx > 191) squash_players(index, false);
  const int32_t dx = (e.velx * cosine(e.angle)) >> 14;
  const int32_t dy = (e.velx * sine(e.angle)) >> 14;
  carry_subway(index, q, dx, dy);
  drag_and_place(index);
  if (!valid_sector(e.sector) || !low_train(sectors[e.sector])) return;
  if (e.velx > 191) squash_players(index, true);
  crush_enemies(index, 72, false);
}

// The order matters: the engine's speed is settled, then handed to the cars, then used for its own
// move. Running engine_speed outside tick_subway_car keeps the stop counting down while the engine
// stands still.
void tick_subway_engine(int16_t index) {
  const sectorrec* s = effector_sector(index);
  if (s == nullptr) return;
  engine_speed(sprites[index], actors[index], s->aux);
  lead_cars(index);
  tick_subway_car(index);
}

// Triggers the tag of the end reached, hitag for end 0 and hitag + 1 for end 1. Clearing parent
// makes the next tick pick the other end, and the added 1024 faces the train back. With work[4] at
// 0 it then waits until something sets it to 1.
void train_arrives(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  e.velx = 0;
  triggerlotag(static_cast<int16_t>(e.hitag + a.work[3]), -1);
  e.parent = -1;
  e.angle = static_cast<int16_t>(e.angle + 1024);
  a.work[4] = 0;
  toggleforcefields(index, e.hitag);
  for_sector_sprites(e.sector, [](int16_t i) {
    if (sprites[i].tile == control_tile::effector || sprites[i].tile == control_tile::locator) return;
    actors[i].prev_x = sprites[i].x;
    actors[i].prev_y = sprites[i].y;
  });
}

void carry_train(int16_t index, int32_t dx, int32_t dy) {
  const int16_t sector = sprites[index].sector;
  for_players([&](int16_t p) {
    playerrec& pl = players[p];
    if (player_sprite_in(pl, sector)) {
      pl.eyex += dx;
      pl.eyey += dy;
      if (netplayercount >= 2) {
        pl.preveyex = pl.eyex;
        pl.preveyey = pl.eyey;
      }
      pl.stridex += dx;
      pl.stridey += dy;
    }
    if (startspots[p].sector == sector) {
      startspots[p].x += dx;
      startspots[p].y += dy;
    }
  });
  for_sector_sprites(sector, [&](int16_t i) {
    spriterec& s = sprites[i];
    if (s.tile == control_tile::effector || s.tile == control_tile::locator) return;
    // With one player the previous position is the one before the move; with more it is the one
    // after it.
    if (netplayercount < 2) {
      actors[i].prev_x = s.x;
      actors[i].prev_y = s.y;
    }
    s.x += dx;
    s.y += dy;
    if (netplayercount >= 2) {
      actors[i].prev_x = s.x;
      actors[i].prev_y = s.y;
    }
  });
}

void tick_two_way_train(int16_t index) {
  spriterec& e = sprites[index];
  actorrec& a = actors[index];
  if (effector_sector(index) == nullptr) return;
  if (e.parent == -1) {
    // The two ends are locators 0 and 1, and work[3] flips between them. From 0, the first goal is
    // locator 1.
    a.work[3] = a.work[3] == 0 ? 1 : 0;
    e.parent = findlocator(static_cast<int16_t>(a.work[3]), track_sector(a));
  } else if (sprite_in_use(e.parent)) {
    const spriterec& l = sprites[e.parent];
    if (a.work[4] == 1) {
      // From 256, braking by 16 a tick covers 240 + 224 + ... + 16 = 1920 units, so starting at
      // that distance brings the train to rest at the locator. Braking begins in this same tick,
      // since the next test sees the new state.
      if (spritedist2d(&e, &l) < 1920) {
        a.work[4] = 2;
      } else {
        // On leaving, the tag of the end being left is triggered: heading for 0 triggers hitag +
        // 1. The zero speed makes this happen once per trip.
        if (e.velx == 0) triggerlotag(static_cast<int16_t>(a.work[3] == 0 ? e.hitag + 1 : e.hitag), -1);
        if (e.velx < 256) e.velx = static_cast<int16_t>(e.velx + 16);
      }
    }
    if (a.work[4] == 2) {
      // Being within 128 of the locator ends the trip at once, even with speed left over.
      if (ApproxDistance2D(l.x - e.x, l.y - e.y) < 129) e.velx = 0;
      if (e.velx < 1)
        train_arrives(index);
      else
        e.velx = static_cast<int16_t>(e.velx - 16);
    }
  }
  if (e.velx == 0) return;
  const int32_t dx = (e.velx * cosine(e.angle)) >> 14;
  const int32_t dy = (e.velx * sine(e.angle)) >> 14;
  squash_players(index, false);
  carry_train(index, dx, dy);
  drag_and_place(index);
  if (!valid_sector(e.sector) || !low_train(sectors[e.sector])) return;
  squash_players(index, true);
  crush_enemies(index, 24, true);
}

}  // namespace

// Gives nullptr for a kind that is not handled here, so a caller must test the result before
// calling it.
effector_tick sector_mover_machine(int16_t kind) {
  switch (kind) {
    case rotating_sector:
      return tick_rotating_sector;
    case pivot:
      return tick_pivot;
    case ceiling_collapse:
      return tick_ceiling_collapse;
    case flying_turret:
      return tick_flying_turret;
    case subway_engine:
      return tick_subway_engine;
    case subway_car:
      return tick_subway_car;
    case two_way_train:
      return tick_two_way_train;
    default:
      return nullptr;
  }
}

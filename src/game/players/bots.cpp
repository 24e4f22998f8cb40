// Computer-controlled players. Each tick a computer player fights a visible opponent, sidesteps incoming
// projectiles, or walks towards its opponent along a breadth-first path through the sectors, or towards a
// pickup it wants. Its random numbers are the runtime's own: only the inputs it sends are part of the game.
#include "game/players/bots.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/effectors/effector_spawn.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

// Builds one tick's inputrec for a computer player. botmakeinput picks a target, adds sidesteps,
// then lets fight drive; if fight declines, find_path or seek_item sets a goal, unstick reacts to
// obstacles and walk_to_goal steers. Each stage adds to the movement sums of a shared botctx and
// sets bits in the input, so contributions mix instead of replacing one another. Targets, goals
// and stuck counts persist between ticks in arrays indexed by player, while the search arrays are
// scratch space refilled by each search.
uint8_t playerai;

namespace {

// Sector, wall and sprite 0 are real numbers, so "none" has to be -1, and these arrays must not
// start out zeroed.
constexpr std::array<int32_t, max_players> none_for_all() {
  std::array<int32_t, max_players> none{};
  none.fill(-1);
  return none;
}

}  // namespace

// In bottarget a player's own number means "no target".
std::array<int32_t, max_players> bottarget, botgoalx, botgoaly, botgoalz, botstuck;
std::array<int32_t, max_players> botgoalsector = none_for_all(), botgoalwall = none_for_all(),
                                 botgoalitem = none_for_all();

namespace {

// Heights grow downwards, so this is subtracted from z to raise a point.
constexpr int32_t eye_up = 0x3000;

// The distance a computer player keeps from its target, by its own weapon (rows) and the target's (columns);
// values below 128 count as 128.
constexpr int32_t botweaponrange[weapon::count][weapon::count] = {
    {128, -1, -1, -1, 128, -1, -1, -1, 128, -1, 128, -1},
    {1024, 1024, 1024, 1024, 2560, 128, 2560, 2560, 1024, 2560, 2560, 2560},
    {512, 512, 512, 512, 2560, 128, 2560, 2560, 1024, 2560, 2560, 2560},
    {512, 512, 512, 512, 2560, 128, 2560, 2560, 1024, 2560, 2560, 2560},
    {2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560},
    {512, 512, 512, 512, 2048, 512, 2560, 2560, 512, 2560, 2560, 2560},
    {128, 128, 128, 128, 2560, 128, 2560, 2560, 128, 128, 128, 128},
    {1536, 1536, 1536, 1536, 2560, 1536, 1536, 1536, 1536, 1536, 1536, 1536},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {128, 128, 128, 128, 2560, 128, 2560, 2560, 128, 128, 128, 128},
    {2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560, 2560},
    {128, 128, 128, 128, 2560, 128, 2560, 2560, 128, 128, 128, 128},
};

// The path search's work space, shared by all computer players.
std::array<uint8_t, max_sectors / 8> botvisited;
// Sectors in the order they were reached. The search reads from the front while it appends at the
// back.
std::array<int16_t, max_sectors> botqueue;
// Holds the queue index of the entry it was reached from, not a sector number; -1 for the start.
std::array<int16_t, max_sectors> botparent;
std::array<int16_t, max_sectors> botvia;  // the teleporter the entry was reached through, -1 through a wall

// Squared distance over 2048, with the height counted a sixteenth; 64-bit so that far points cannot wrap.
int64_t dot3shift11(int32_t dx, int32_t dy, int32_t dz) {
  // Heights are sixteen times finer than floor units.
  const int64_t z = dz / 16;
  return (int64_t{dx} * dx + int64_t{dy} * dy + z * z) >> 11;
}

// The distance across the floor. The root table reads the squared distance as 32 unsigned bits, so the squares
// are summed in 64 bits and capped there: points further apart than that count as that far, never as near.
int32_t floor_distance(int64_t dx, int64_t dy) {
  const int64_t squared = std::min<int64_t>(dx * dx + dy * dy, UINT32_MAX);
  return intsqrt(static_cast<int32_t>(static_cast<uint32_t>(squared)));
}

// One player's tick. Position, angle and sector are copied from the body sprite at the start.
// movex and movey gather the pushes of all stages in 32 bits, and botmakeinput narrows them once
// at the end.
struct botctx {
  int16_t index;
  playerrec& p;
  const spriterec& body;
  inputrec& in;
  int32_t x, y, z;
  int16_t angle, sector;
  int32_t movex = 0, movey = 0;
};

// Raises both ends by the same amount, so a low obstacle that hides the floor points need not hide
// the target.
bool sees(const spriterec& a, const spriterec& b, int32_t up) {
  return lineofsight(a.x, a.y, a.z - up, a.sector, b.x, b.y, b.z - up, b.sector) != 0;
}

// Keeps a living target, and otherwise takes the nearest other player. If the list holds nobody
// else the target is left as it was; fight and find_path both cope with the own number.
void choose_target(botctx& b) {
  const spriterec& me = b.body;
  int32_t& target = bottarget[b.index];
  if (!valid_player(target)) target = b.index;
  // Sight is checked on one frame in eight, so a target that slips behind a corner is not dropped
  // at once.
  if ((framecounter & 7) == 0 && !sees(me, sprites[players[target].sprite], eye_up)) target = b.index;
  if (target != b.index && !players[target].isdead) return;
  int32_t best = 0x7FFFFFFF;
  for (int16_t q = playerlisthead; q >= 0; q = playerlistnext[q]) {
    if (q == b.index) continue;
    const spriterec& other = sprites[players[q].sprite];
    int32_t d = floor_distance(other.x - me.x, other.y - me.y);
    // An unseen player counts as twice as far: one in sight at 1500 is preferred to a hidden one
    // at 800, which counts as 1600.
    if (!sees(me, other, eye_up)) d *= 2;
    if (d < best) {
      best = d;
      target = q;
    }
  }
}

// Follows each listed projectile along its flight and pushes the player sideways, off the line,
// for each sampled point that comes near.
void dodge(botctx& b) {
  for (int16_t j = statusspritehead[status::projectiles]; j >= 0; j = statusspritenext[j]) {
    const spriterec& s = sprites[j];
    int32_t weight;
    // The weight sets the strength of the push: with 4 a near point adds a 64th of the sine and
    // cosine, with 16 a sixteenth.
    if (s.tile == tile::arc_bolt || s.tile == tile::chain) {
      weight = 4;
    } else if (s.tile == tile::rocket || s.tile == tile::shard_burst) {
      weight = 16;
    } else {
      continue;
    }
    const int32_t c = sine(s.angle + 512), sn = sine(s.angle);
    int32_t px = s.x, py = s.y, pz = s.z;
    // Samples 0 to 6 are the present position and six steps ahead. Samples 7 and 8 are both the
    // point of impact, which therefore counts twice.
    for (int32_t k = 0; k < 9; ++k) {
      // The limit is a squared distance over 2048, so it reaches about 2508 units. Being this near
      // also keeps the 32-bit products in the next line small.
      if (dot3shift11(px - b.x, py - b.y, pz - b.z) < 3072) {
        // The comparison tells on which side of the flight line the player stands, and the sign of
        // a pushes it further out on that side. Exactly on the line it takes the positive side.
        const int32_t a = weight * ((b.y - py) * c < (b.x - px) * sn ? -512 : 512);
        b.movex -= (sn * a) >> 17;
        b.movey += (c * a) >> 17;
      }
      if (k < 6) {
        px += 4 * ((s.velx * c) >> 16);
        py += 4 * ((s.velx * sn) >> 16);
        pz += 4 * s.velz;
      } else {
        rayhit hit{};
        hit.x = hit.y = 0x1FFFFFFF;
        hit.z = pz;
        castray(s.x, s.y, s.z, s.sector, (s.velx * c) >> 14, (s.velx * sn) >> 14, s.velz << 6, &hit, clipmask::shots);
        px = hit.x, py = hit.y, pz = hit.z;
      }
    }
  }
}

// A smooth, changing sway made of four sines of the clock. With 2048 steps to the circle they
// repeat every 32, 64, 128 and 256 clock steps. The index shifts the phase, so that computer
// players do not sway in step.
int32_t wobble(const botctx& b) {
  const int32_t k = b.index * 13468 + timerclock;
  return sine(k << 6) + sine((k + 4245) << 5) + sine((k + 6745) << 4) + sine(k * 8 + 125480);
}

// Leaves out -128, so both directions have the same limit and the result fits the int8_t fields of
// the input.
int16_t clamp_byte(int32_t v) { return static_cast<int16_t>(v < -127 ? -127 : v > 127 ? 127 : v); }

// Returns false, with the input untouched, when there is no living target or none of three sight
// lines reaches it; botmakeinput then walks instead. Otherwise it sets fire, aim and movement for
// the tick.
bool fight(botctx& b) {
  const int32_t t = bottarget[b.index];
  if (t == b.index) return false;
  const playerrec& tp = players[t];
  const spriterec& target = sprites[tp.sprite];
  if (tp.isdead) return false;
  if (!sees(b.body, target, 0) && !sees(b.body, target, 6144) && !sees(b.body, target, eye_up)) return false;
  playerrec& p = b.p;
  uint32_t actions = action::fire;
  // Lets go of fire in about one tick of eight, so the key is not held down without a break.
  if (p.weapon == weapon::bomb && (std::rand() & 7) == 0) actions &= ~action::fire;
  // The weapon request is one number spread over several bits, so a value from 0 to 11 is shifted
  // in whole.
  if (p.weapon == weapon::wall_mine) actions |= static_cast<uint32_t>(std::rand() % 12) << action::weapon_shift;
  // Casts a ray along the player's own view and holds fire if it ends less than 2560 units away
  // across the floor.
  if (p.weapon == weapon::howler) {
    rayhit hit{};
    hit.x = hit.y = 0x1FFFFFFF;
    castray(b.x, b.y, b.z - eye_height, b.sector, sine(b.angle + 512), sine(b.angle),
            (100 - p.horizon - p.horizonadj) << 5, &hit, clipmask::shots);
    const int64_t dx = hit.x - b.x, dy = hit.y - b.y;
    if (dx * dx + dy * dy < int64_t{2560} * 2560) actions &= ~action::fire;
  }
  // Both numbers index the range table, so a weapon outside it is read as the kick.
  const int16_t own_weapon = weapon::valid(p.weapon) ? p.weapon : weapon::kick;
  const int16_t their_weapon = weapon::valid(tp.weapon) ? tp.weapon : weapon::kick;
  int32_t r = std::max(botweaponrange[own_weapon][their_weapon], 128);
  const int32_t dx = target.x - b.x, dy = target.y - b.y;
  int32_t d = floor_distance(dx, dy);
  // d is a divisor several times below.
  if (d == 0) d = 1;
  // Aims a little ahead of the target by adding its velocity, scaled down, to its position.
  const int32_t aim = vectorangle(target.x + (tp.velx >> 14) - b.x, target.y + (tp.vely >> 14) - b.y);
  // A horizon of 100 is level and smaller values look down. A target 4096 lower at distance 1024
  // gives 100 - 32768 / 1024 = 68.
  const int32_t aim_horizon = 100 - ((target.z - b.z) << 3) / d;
  // Keeps at least as far off across the floor as the height difference in floor units, so the
  // view need not tilt beyond about 45 degrees. A difference of 32768 raises r to 2048.
  if (intabs(target.z - b.z) >> 4 >= r) r = intabs(target.z - b.z) >> 4;
  // With r at 0 the goal becomes the target's own position: the player runs right up to a shrunk
  // or frozen target without firing, and the kick below takes over under 256 units.
  if (target.scaley < 32 || target.spritepal == palette::frozen) {
    r = 0;
    actions &= ~action::fire;
  }
  if (d < 256) actions |= action::quick_kick;
  // The goal lies on the line between the two, r away from the target. With the target at 0, the
  // player at 4000 and r 1024, the goal is 1024 and movex gets -2976 * 2047 / 4000 = -1522. A
  // player closer than r is pushed back out the same way.
  const auto goalx = static_cast<int32_t>(target.x + int64_t{b.x - target.x} * r / d);
  const auto goaly = static_cast<int32_t>(target.y + int64_t{b.y - target.y} * r / d);
  b.movex += (goalx - b.x) * 2047 / d;
  b.movey += (goaly - b.y) * 2047 / d;
  if (r != 0) {
    // Tells on which side of the target's facing line the player stands. The bias of 8192 then
    // favours circling on that side, round towards the target's back, while the sway can still
    // outweigh it.
    const bool behind =
        int64_t{b.x - target.x} * sine(target.angle) > int64_t{b.y - target.y} * sine(target.angle + 512);
    const int32_t w = wobble(b) + (behind ? 8192 : -8192);
    b.movex += (sine(aim + 1024) * w) >> 17;
    b.movey += (sine(aim + 512) * w) >> 17;
  }
  // Adding 1024, masking and subtracting it again gives the short way round. For an aim of 100 and
  // an angle of 2000 the difference is 148, not -1900, and the turn is 74.
  b.in.turn = static_cast<int8_t>(clamp_byte((((aim + 1024 - b.angle) & angle_mask) - 1024) >> 1));
  const int32_t dh = aim_horizon - p.horizon;
  b.in.pitch = static_cast<int8_t>(dh < -252 ? -127 : clamp_byte(dh >> 1));
  // playeractionkeys copies this bit into mouseaim and starts recentring the view when it is
  // dropped, so the view levels out after a fight.
  actions |= action::mouse_aiming;
  // Added with OR, since botmakeinput may already have set bits such as the medkit's.
  b.in.actions |= actions;
  return true;
}

bool marked(int16_t s) { return test_bit(botvisited.data(), s); }

// The wall of the own sector that leads into the goal sector: the first one that crosses the line from the player
// to the middle of the goal sector, or else the longest.
int16_t wall_into(const botctx& b, int16_t goal) {
  const sectorrec& own = sectors[b.sector];
  const sectorrec& g = sectors[goal];
  int32_t cx = 0, cy = 0;
  // The middle is the average of the sector's wall corners.
  for (int32_t w = g.firstwall; w < g.firstwall + g.wallcount; ++w) cx += walls[w].x, cy += walls[w].y;
  if (g.wallcount > 0) cx /= g.wallcount, cy /= g.wallcount;
  int16_t longest = -1;
  int64_t longest_length = -1;
  for (int32_t w = own.firstwall; w < own.firstwall + own.wallcount; ++w) {
    if (walls[w].othersector != goal) continue;
    const wallrec& a = walls[w];
    const wallrec& n = walls[a.nextpoint];
    const int64_t lx = cx - b.x, ly = cy - b.y;
    // Cross products of the line with the wall's two ends. Different signs mean that the ends lie
    // on opposite sides.
    const int64_t sa = lx * (a.y - b.y) - ly * (a.x - b.x);
    const int64_t sb = lx * (n.y - b.y) - ly * (n.x - b.x);
    if ((sa < 0) != (sb < 0)) return static_cast<int16_t>(w);
    const int64_t ex = n.x - a.x, ey = n.y - a.y;
    // Starting from -1 lets even a wall of no length count, so the result is -1 only when no wall
    // leads to the goal sector.
    if (ex * ex + ey * ey > longest_length) {
      longest_length = ex * ex + ey * ey;
      longest = static_cast<int16_t>(w);
    }
  }
  return longest;
}

// Tests a crossing at one point, the middle of the wall. Lifts and doors in the kind range pass
// however low they stand now, since their room can change.
bool enterable(int16_t from, int16_t to, int32_t mx, int32_t my) {
  const int32_t floor = floorheightat(to, mx, my);
  const int32_t kind = sectors[to].lotag;
  const bool room =
      floor - ceilheightat(to, mx, my) >= 7168 || (kind >= sector_kind::elevator && kind <= sector_kind::split_door);
  // A smaller z is higher, so this limits the climb to 18432. A floor 16384 higher passes and one
  // 20480 higher does not; any drop gives a negative number and passes.
  return room && floorheightat(from, mx, my) - floor <= 0x4800;
}

// The first step of the path: through a wall of the own sector, to a point just beyond its middle.
bool head_through_wall(botctx& b, int16_t next) {
  const int16_t i = b.index;
  const int16_t w = wall_into(b, next);
  if (w < 0) return false;
  botgoalsector[i] = next, botgoalwall[i] = w;
  const wallrec& a = walls[w];
  const wallrec& n = walls[a.nextpoint];
  // The wall's direction turned a quarter circle points out of the own sector. For a wall running
  // along +x, d is 0 and the offset is wholly along -y. Without it the player would aim at the
  // boundary itself.
  const int32_t d = vectorangle(n.x - a.x, n.y - a.y);
  botgoalx[i] = ((a.x + n.x) >> 1) + (sine(d) >> 8);
  botgoaly[i] = ((a.y + n.y) >> 1) + (sine(d + 1536) >> 8);
  botgoalz[i] = sectors[next].floorheight - 8192;
  return true;
}

// The first step of the path: through a teleporter of the own sector, which carries the player once it stands
// there. No wall leads that way.
void head_for_teleporter(botctx& b, int16_t next, int16_t teleporter) {
  const int16_t i = b.index;
  // A goal sector with no wall marks a teleporter goal: botmakeinput then skips facing a wall and
  // presses the keys for passing through water.
  botgoalsector[i] = next, botgoalwall[i] = -1;
  botgoalx[i] = sprites[teleporter].x, botgoaly[i] = sprites[teleporter].y;
  botgoalz[i] = sectors[next].floorheight - 8192;
}

// A teleporter leads to its partner's sector. One in the own sector leads there only when it is a pad that can
// still carry the player, not while the hold after the last teleport lasts: a link that is no pad carries whoever
// comes within reach of its height at once, so from inside its sector it is out of reach.
bool leads_on(const botctx& b, int16_t teleporter, bool own_sector) {
  const spriterec& s = sprites[teleporter];
  if (s.status != status::teleporters || s.lotag != effector::teleporter || !sprite_in_use(s.parent)) return false;
  return !own_sector || (b.p.teleporthold == 0 && teleporter_is_pad(teleporter));
}

// A pad of the own sector that would carry the player on but for the hold after the last teleport, which lasts
// while the player stands in the pad's sector.
bool held_on_pad(const botctx& b, int16_t teleporter) {
  // Passes false for the own sector, because that stricter test would refuse the very hold being
  // looked for.
  return b.p.teleporthold > 0 && teleporter_is_pad(teleporter) && leads_on(b, teleporter, false);
}

// Searches breadth first from the own sector to the target's, so the path crosses the fewest
// sectors. Only the first step is kept, as the goal, and the search runs afresh on each call.
// False means that no path was set, which includes having no target and sharing its sector.
bool find_path(botctx& b) {
  const int16_t i = b.index;
  // Cleared before any return, so a failed search leaves no old goal for botmakeinput to walk to.
  botgoalsector[i] = botgoalwall[i] = -1;
  const int16_t goal_sector = sprites[players[bottarget[i]].sprite].sector;
  if (!valid_sector(b.sector) || !valid_sector(goal_sector) || goal_sector == b.sector) return false;
  bool held = false;
  for (int16_t j = sectorspritehead[b.sector]; j >= 0 && !held; j = sectorspritenext[j]) held = held_on_pad(b, j);
  botvisited.fill(0);
  int32_t count = 0;
  botqueue[count] = b.sector, botparent[count] = -1, botvia[count] = -1, ++count;
  set_bit(botvisited.data(), b.sector);
  for (int32_t head = 0; head < count; ++head) {
    const int16_t s = botqueue[head];
    // Queues a sector once. It returns true only when that sector is the goal and the first step
    // has been set, which ends the search.
    const auto enter = [&](int16_t to, int16_t via) {
      if (!valid_sector(to) || marked(to) || count >= max_sectors) return false;
      set_bit(botvisited.data(), to);
      botqueue[count] = to, botparent[count] = static_cast<int16_t>(head), botvia[count] = via, ++count;
      if (to != goal_sector) return false;
      // Walks back until the parent is entry 0, the own sector. If the goal is entry 5 with parent
      // 2, and entry 2 has parent 0, the first step is entry 2.
      int32_t e = count - 1;
      while (botparent[e] > 0) e = botparent[e];
      if (botvia[e] < 0) return head_through_wall(b, botqueue[e]);
      head_for_teleporter(b, botqueue[e], botvia[e]);
      return true;
    };
    const sectorrec& sec = sectors[s];
    for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      const int16_t to = walls[w].othersector;
      // Marked sectors are skipped, with one exception: the own sector seen from another one while
      // a pad there is on hold.
      if (to < 0 || (marked(to) && !(held && to == b.sector && head > 0))) continue;
      const wallrec& n = walls[walls[w].nextpoint];
      if (!enterable(s, to, (walls[w].x + n.x) >> 1, (walls[w].y + n.y) >> 1)) continue;
      if (to != b.sector) {
        if (enter(to, -1)) return true;
        continue;
      }
      // Back onto the own sector's held pad from a neighbour: stepping off it ends the hold, and the path starts
      // with that step.
      for (int16_t j = sectorspritehead[to]; j >= 0; j = sectorspritenext[j])
        if (held_on_pad(b, j) && enter(sprites[sprites[j].parent].sector, j)) return true;
    }
    for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
      // Only entry 0 is the sector the player stands in, so only there does the hold matter.
      if (!leads_on(b, j, head == 0)) continue;
      if (enter(sprites[sprites[j].parent].sector, j)) return true;
    }
  }
  return false;
}

// A player passes a teleporter of a water surface by diving, and one under water by swimming up to the top.
void press_to_pass_teleporter(botctx& b) {
  const int16_t kind = sectors[b.sector].lotag;
  if (kind == sector_kind::shallow_water) b.in.actions |= action::crouch;
  if (kind == sector_kind::under_water) b.in.actions |= action::jump;
}

// Adds a push of length 2047 towards the goal, whatever the distance: for 300 across and 400 along
// it adds 1228 and 1637. An aim_override of 0 or more sets where to face without changing the way
// to walk.
void walk_to_goal(botctx& b, int32_t gx, int32_t gy, int32_t aim_override) {
  const int32_t dx = gx - b.x, dy = gy - b.y;
  const int32_t d = floor_distance(dx, dy);
  // Already there; going on would divide by zero.
  if (d == 0) return;
  const int32_t aim = aim_override >= 0 ? aim_override : vectorangle(dx, dy);
  b.movex += dx * 2047 / d;
  b.movey += dy * 2047 / d;
  // A full circle of 2048 over 8 is 256, so the narrowing to int8_t itself picks the short way
  // round. For an aim of 100 and an angle of 2000, -1900 >> 3 is -238, which wraps to 18.
  b.in.turn = static_cast<int8_t>(clamp_byte(static_cast<int8_t>((aim - b.angle) >> 3)));
}

void seek_item(botctx& b) {
  const int16_t i = b.index;
  // The sprite may have gone since the last tick, and its number must not be followed then.
  if (!sprite_in_use(botgoalitem[i])) botgoalitem[i] = -1;
  // Tries at most four random sectors a tick, so finding an item can take several ticks. The count
  // test guards the remainder against zero.
  for (int attempt = 0; attempt < 4 && botgoalitem[i] < 0 && mapsectorcount > 0; ++attempt) {
    const int16_t s = static_cast<int16_t>(std::rand() % mapsectorcount);
    for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
      const spriterec& item = sprites[j];
      if (item.scalex == 0 || item.scaley == 0 || botitemwant(i, item.tile) <= 0) continue;
      // There is no path search for items, so one is taken only if it can be seen from here.
      if (!lineofsight(b.x, b.y, b.z - 8192, b.sector, item.x, item.y, item.z - 1024, item.sector)) continue;
      botgoalitem[i] = j;
      botgoalx[i] = item.x, botgoaly[i] = item.y, botgoalz[i] = item.z;
      break;
    }
  }
  // Without an item this still heads for the last stored goal point.
  walk_to_goal(b, botgoalx[i], botgoaly[i], -1);
}

// Tries the current velocity on copies of the position, at eye height and again 6144 lower, so the
// real player does not move. If either try is blocked, the stuck count rises and picks what to
// press.
void unstick(botctx& b) {
  const int16_t i = b.index;
  playerrec& p = b.p;
  int32_t x = p.eyex, y = p.eyey, z = p.eyez;
  int16_t sector = p.sector;
  int32_t hit = moveclipped(&x, &y, &z, &sector, p.velx, p.vely, player_clip_distance, 1024, 1024, clipmask::movement);
  if (hit == 0) {
    x = p.eyex, y = p.eyey, z = p.eyez + 6144, sector = p.sector;
    hit = moveclipped(&x, &y, &z, &sector, p.velx, p.vely, player_clip_distance, 1024, 1024, clipmask::movement);
  }
  if (hit == 0) {
    // Only an unblocked move clears the count, so it measures an unbroken run of blocked calls.
    botstuck[i] = 0;
    return;
  }
  ++botstuck[i];
  hit &= 0xFFFF;
  // Bit 1 of steps asks for a jump and bit 2 for crouching.
  int32_t steps = 0, aim = vectorangle(botgoalx[i] - b.x, botgoaly[i] - b.y);
  if ((hit & hit::kind_mask) == hit::wall) {
    const wallrec& w = walls[hit & 0x1FFF];
    if (w.othersector >= 0) {
      // The floor beyond reaches up to 6144 below the eye or higher, so it has to be jumped.
      if (floorheightat(w.othersector, p.eyex, p.eyey) <= p.eyez + 6144) steps |= 1;
      // The ceiling beyond hangs as low as 6144 above the eye or lower, so the player has to duck.
      if (ceilheightat(w.othersector, p.eyex, p.eyey) >= p.eyez - 6144) steps |= 2;
    }
    const wallrec& n = walls[w.nextpoint];
    // Along the wall, so that the sway below, at right angles to aim, moves the player to and from
    // it.
    aim = vectorangle(n.x - w.x, n.y - w.y);
  } else if ((hit & hit::kind_mask) == hit::sprite) {
    steps = 1;
  }
  // Pressed on the fourth blocked call only, whereas crouching is held for as long as it is
  // needed.
  if ((steps & 1) && botstuck[i] == 4) b.in.actions |= action::jump;
  if (steps & 2) b.in.actions |= action::crouch;
  const int32_t w = wobble(b);
  b.movex += (sine(aim + 1024) * w) >> 17;
  b.movey += (sine(aim + 512) * w) >> 17;
  // The count runs from 1 to 33 before it restarts, so each run tries opening once, at 2, and
  // kicking once, at 17.
  if ((botstuck[i] & 31) == 2) b.in.actions |= action::open;
  if ((botstuck[i] & 31) == 17) b.in.actions |= action::quick_kick;
  // Giving up the goal here also stops botmakeinput from walking to it this tick, as it tests
  // botgoalsector after this call.
  if (botstuck[i] > 32) {
    botgoalsector[i] = botgoalwall[i] = -1;
    botstuck[i] = 0;
  }
  // Any blocked call drops the item, so seek_item looks for another next time.
  botgoalitem[i] = -1;
}

}  // namespace

// How much the player wants a pickup, 0 for not at all. Weapons are wanted whatever the player
// carries; ammunition and items only below their limit. seek_item asks only whether the value is
// above 0, so there the size does not rank one item over another.
int32_t botitemwant(int16_t player, int16_t tile) {
  const playerrec& p = players[player];
  const int32_t health = sprites[p.sprite].aux;
  const auto below = [&](int32_t slot, int32_t want) { return p.ammo[slot] < ammo_limit[slot] ? want : 0; };
  switch (tile) {
    case tile::pistol_pickup:
      return 5;
    case tile::nailer_pickup:
    case tile::wall_mine_pickup:
      return 50;
    case tile::howler_pickup:
      return 200;
    case tile::arc_lance_pickup:
      return 25;
    case tile::shard_cannon_pickup:
      return 80;
    case tile::thrown_bomb:
      return 60;
    case tile::scattergun_pickup:
    case tile::twin_howler_pickup:
      return 120;
    case tile::arc_cells:
      return below(weapon::arc_lance, 10);
    case tile::scatter_shells:
      return below(weapon::scattergun, 10);
    case tile::nailer_belt:
      return below(weapon::nailer, 20);
    case tile::twin_rockets:
      return below(weapon::twin_howler, 25);
    case tile::howler_rockets:
      return below(weapon::howler, 50);
    case tile::shard_pack:
      return below(weapon::shard_cannon, 10);
    case tile::bomb_crate:
      return below(weapon::bomb, 30);
    case tile::pellet_box:
      return below(weapon::scattergun, 25);
    case tile::medpatch:
      return health < 100 ? 10 : 0;
    case tile::medkit:
      return health < 100 ? 30 : 0;
    case tile::field_surgeon:
      return p.firstaidcharge < 100 ? 100 : 0;
    case tile::plate_vest:
      return p.armour < 100 ? 50 : 0;
    case tile::adrenal_shot:
      // Using the item takes one off a full charge, so it is wanted again from then on.
      return p.steroidcharge < steroids_full ? 30 : 0;
    case tile::rebreather:
      return p.scubacharge < rebreather_full ? 30 : 0;
    case tile::thruster_pack:
      return p.jetfuel < thruster_full ? 100 : 0;
    case tile::night_goggles:
      return p.nightcharge < night_goggles_full ? 10 : 0;
    case tile::access_card:
      return 1;
    case tile::mag_boots:
      return p.bootcharge < mag_boots_full ? 50 : 0;
    case tile::double_health:
      return health < full_health ? 50 : 0;
    case tile::decoy_puppet:
      return p.decoycharge < decoys_full ? 30 : 0;
    default:
      return 0;
  }
}

// The order matters: the target must be chosen before fight and find_path read it, and unstick
// runs before the walk so that it can cancel the goal.
void botmakeinput(int16_t player, inputrec* input) {
  *input = {};
  playerrec& p = players[player];
  const spriterec& body = sprites[p.sprite];
  botctx b{player, p, body, *input, body.x, body.y, body.z, body.angle, body.sector};
  // Outside the map the input stays blank, since the code below indexes sectors with this number.
  if (!valid_sector(b.sector)) return;
  choose_target(b);
  if (p.isdead) input->actions |= action::open;
  if (p.firstaidcharge > 0 && p.prevhealth < full_health) input->actions |= action::medkit;
  // Comes before fight, so sidesteps count both in a fight and on the way.
  dodge(b);
  if (!fight(b)) {
    const bool path = find_path(b);
    if (!path) {
      seek_item(b);
    } else {
      // The path has overwritten the goal point, so a remembered item would no longer match it.
      botgoalitem[player] = -1;
    }
    unstick(b);
    if (botgoalsector[player] >= 0) {
      const int32_t d = floor_distance(botgoalx[player] - b.x, botgoaly[player] - b.y);
      int32_t aim = -1;
      if (d < 4096 && botgoalwall[player] >= 0) {
        const wallrec& w = walls[botgoalwall[player]];
        const wallrec& n = walls[w.nextpoint];
        // Close to the wall the player faces straight out through it, while still walking to the
        // goal point. For a wall along +x this is 1536, which is -y.
        aim = (vectorangle(n.x - w.x, n.y - w.y) + 1536) & angle_mask;
      }
      walk_to_goal(b, botgoalx[player], botgoaly[player], aim);
      if (botgoalwall[player] < 0) press_to_pass_teleporter(b);
    }
  }
  input->movex = static_cast<int16_t>(b.movex);
  input->movey = static_cast<int16_t>(b.movey);
}

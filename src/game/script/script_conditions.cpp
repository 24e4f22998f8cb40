// The script's conditions: each tests the running actor, its player or the world and gives the truth that
// decides between the then-command and the else-command.
#include <algorithm>
#include <array>

#include "base/fixed.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_counters.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/script/actor_movement.h"
#include "game/script/compiled.h"
#include "game/script/script_commands.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/script/tables.h"

namespace {

// Answers the interpreter's yes-or-no tests through a table indexed by opcode: condition_for
// returns a handler, and the handler reads its operands together with script_sprite, script_player
// and script_dist, which must already describe the running actor. Longer tests are named
// functions, while short ones are lambdas inside make_conditions. Not every test is a pure
// question: the distance and sight tests can set the actor's sleeptime, if_cansee also updates its
// goal, and if_gotweaponce can add to the player's list of taken pickups.
constexpr int16_t awake_time = 1536;
constexpr int32_t far_from_player = 16384;

// Starts the countdown only from 0, so repeated distance tests never restart one that is already
// running. At exactly 16384 nothing happens.
void wake_when_far() {
  if (script_dist > far_from_player && running_actor().sleeptime == 0) running_actor().sleeptime = awake_time;
}

// A larger operand lowers the threshold: 255 gives 0, which every non-negative draw meets, while
// 55 needs a shifted draw of at least 200.
bool if_rnd(const scriptoperands& o) { return (enginerand() >> 8) >= 255 - o[0]; }

bool if_pdistl(const scriptoperands& o) {
  const bool truth = script_dist < o[0];
  wake_when_far();
  return truth;
}

bool if_pdistg(const scriptoperands& o) {
  const bool truth = script_dist > o[0];
  wake_when_far();
  return truth;
}

// Picks the decoy as target if a first trace reaches it, otherwise the player's sprite, then
// traces to that target again with a fresh height. When the second trace fails, a spot from
// find_cover_spot counts as success too, so true does not always mean a direct view. Either way
// the actor's goal is where it should head next.
bool if_cansee(const scriptoperands&) {
  spriterec& actor = script_spr();
  playerrec& player = running_player();
  int16_t target = player.sprite;
  if (valid_sprite(player.decoysprite)) {
    const int32_t lift = enginerand() & 0x1FFF;
    const spriterec& decoy = sprites[player.decoysprite];
    if (lineofsight(actor.x, actor.y, actor.z - lift, actor.sector, decoy.x, decoy.y, decoy.z, decoy.sector)) {
      target = player.decoysprite;
    }
  }
  // The mask leaves out bit 12, so the lift is a multiple of 256 in 0 to 3840 or in 8192 to 12032.
  // Heights grow downwards, hence the subtraction.
  const int32_t lift = enginerand() & 0x2F00;
  const spriterec& seen = sprites[target];
  bool visible =
      lineofsight(actor.x, actor.y, actor.z - lift, actor.sector, seen.x, seen.y, seen.z - 6144, seen.sector);
  actorrec& record = running_actor();
  if (visible) {
    record.goal_x = seen.x;
    record.goal_y = seen.y;
  } else {
    visible = find_cover_spot(script_sprite, target, &record.goal_x, &record.goal_y) != -1;
  }
  // Other status lists keep their sleeptime even when the target is seen.
  if (visible && (actor.status == status::actors || actor.status == status::fixtures)) record.sleeptime = awake_time;
  return visible;
}

// The validity test comes first because hit may be -1, which must not index sprites.
bool faces_own_kind(int16_t hit) { return valid_sprite(hit) && sprites[hit].tile == script_spr().tile; }

// Within 1024 the answer is true without a trace. Beyond that it looks straight ahead, then to one
// side, then to the other, and refuses if something stands too close or the trace meets a sprite
// with the actor's own tile. Enemies with scalex above 56 use a wider turn of 48.
bool if_canshoottarget(const scriptoperands&) {
  if (script_dist <= 1024) return true;
  spriterec& actor = script_spr();
  const bool large = isenemysprite(&actor) && actor.scalex > 56;
  const int32_t range = large ? 3084 : 768;
  const int16_t turn = large ? 48 : 16;
  int16_t hit = -1;
  int32_t distance = lookhitsprite(script_sprite, &hit);
  if (distance == 0x40000000) return true;
  if (distance <= range || faces_own_kind(hit)) return false;
  // The turn is written into the sprite itself because lookhitsprite is given only the sprite's
  // index. It is undone before the result is examined, so no return leaves the actor facing
  // elsewhere.
  actor.angle = static_cast<int16_t>(actor.angle + turn);
  distance = lookhitsprite(script_sprite, &hit);
  actor.angle = static_cast<int16_t>(actor.angle - turn);
  if (distance <= range || faces_own_kind(hit)) return false;
  actor.angle = static_cast<int16_t>(actor.angle - turn);
  distance = lookhitsprite(script_sprite, &hit);
  actor.angle = static_cast<int16_t>(actor.angle + turn);
  return !(distance <= 768 || faces_own_kind(hit));
}

// True within 128 angle units to either side, both ends excluded. With several players and an
// actor that has the player tile, the roles swap: the test is then whether that owner faces the
// running player.
bool player_faces(const spriterec& actor, const playerrec& player) {
  int32_t difference;
  if (actor.tile == tile::player && gameplayers > 1) {
    const playerrec& owner = players[valid_player(playersprite_owner) ? playersprite_owner : 0];
    difference = angle_delta(owner.angle, vectorangle(player.eyex - owner.eyex, player.eyey - owner.eyey));
  } else {
    difference = angle_delta(player.angle, vectorangle(actor.x - player.eyex, actor.y - player.eyey));
  }
  return difference > -128 && difference < 128;
}

// The operand is a set of bits, and one requested state that holds is enough; an operand of 0 is
// false. The speed bits use the actor's velx, not the player's: 8 without the run key satisfies
// 0x2, -8 satisfies 0x80, and -3 satisfies none of them.
bool if_p(const scriptoperands& o) {
  const int32_t flags = o[0];
  const spriterec& actor = script_spr();
  const playerrec& player = running_player();
  const spriterec& body = player_sprite();
  const uint32_t input = tickinputs[script_player].actions;
  const bool running = input & action::run;
  const int32_t v = actor.velx;
  const auto is = [flags](int32_t bit, bool state) { return (flags & bit) && state; };
  return is(0x8, player.grounded && (input & action::crouch)) ||
         is(0x10, player.jumptime == 0 && !player.grounded && player.velz > 2048) || is(0x20, player.jumptime > 348) ||
         is(0x1, v >= 0 && v < 8) || is(0x2, v >= 8 && !running) || is(0x4, v >= 8 && running) ||
         is(0x40, player.eyez < actor.z - 12288) || is(0x80, v <= -8 && !running) || is(0x100, v <= -8 && running) ||
         is(0x200, player.quickkicktime > 0 || (player.weapon == weapon::kick && player.weaponanim > 0)) ||
         is(0x400, body.scalex < 32) || is(0x800, player.jetlift != 0) || is(0x1000, steroids_working(player)) ||
         is(0x2000, player.grounded) || is(0x4000, body.scalex > 32 && body.aux > 0 && player.exittimer == 0) ||
         is(0x8000, body.aux <= 0) || is(0x10000, player_faces(actor, player));
}

// For the charges, true means the player's amount differs from the second operand, so a player
// already holding exactly that amount gives false. Armour ignores that operand and compares with
// full_health. The key card has the opposite sense: true means the player holds it.
bool if_pinventory(const scriptoperands& o) {
  const playerrec& player = running_player();
  const int32_t amount = o[1];
  switch (o[0]) {
    case inventory_kind::adrenal_shot:
      return player.steroidcharge != amount;
    case inventory_kind::armour:
      return player.armour != full_health;
    case inventory_kind::rebreather:
      return player.scubacharge != amount;
    case inventory_kind::decoy_puppet:
      return player.decoycharge != amount;
    case inventory_kind::thruster_pack:
      return player.jetfuel != amount;
    case inventory_kind::key_card:
      return (player.keycards & keycard_bit(script_spr().spritepal)) != 0;
    case inventory_kind::night_goggles:
      return player.nightcharge != amount;
    case inventory_kind::field_surgeon:
      return player.firstaidcharge != amount;
    case inventory_kind::mag_boots:
      return player.bootcharge != amount;
    default:
      return false;
  }
}

// A first operand of 0 asks whether the actor's tile is on the player's list; any other value
// appends it. Both answer true only for an actor that is its own parent, and outside multiplayer
// games of type 1 or above the answer is false with nothing recorded.
bool if_gotweaponce(const scriptoperands& o) {
  if (!(gametype >= 1 && gameplayers > 1)) return false;
  playerrec& player = running_player();
  const spriterec& actor = script_spr();
  const bool own = actor.parent == script_sprite;
  // The clamp keeps both the search and the append inside the array. A full list drops the new
  // tile, but the answer stays the same.
  const int count = std::clamp<int>(player.takenpickupcount, 0, static_cast<int>(player.takenpickups.size()));
  if (o[0] == 0) {
    for (int j = 0; j < count; ++j) {
      if (player.takenpickups[j] == actor.tile) return own;
    }
    return false;
  }
  if (count < static_cast<int>(player.takenpickups.size())) {
    player.takenpickups[count] = actor.tile;
    player.takenpickupcount = static_cast<int16_t>(count + 1);
  }
  return own;
}

// Probes four diagonal points: an actor at (1000, 2000) is tested at (1108, 2108), (892, 1892),
// (1108, 1892) and (892, 2108). A mismatch returns at once, so each search starts from the actor's
// own sector.
bool if_awayfromwall(const scriptoperands&) {
  const spriterec& actor = script_spr();
  constexpr std::array<std::array<int32_t, 2>, 4> corners = {{{108, 108}, {-108, -108}, {108, -108}, {-108, 108}}};
  int16_t sector = actor.sector;
  for (const auto& corner : corners) {
    findsector(actor.x + corner[0], actor.y + corner[1], &sector);
    if (sector != actor.sector) return false;
  }
  return true;
}

// Unlike if_cansee, this traces to the player's eye, ignores decoys, leaves the goal alone and
// renews sleeptime whatever the actor's status.
bool if_canseetarget(const scriptoperands&) {
  const spriterec& actor = script_spr();
  const playerrec& player = running_player();
  // Since 41 is 32 + 8 + 1, only eight lifts can occur: 0, 256, 2048, 2304, 8192, 8448, 10240 and
  // 10496.
  const int32_t lift = (enginerand() & 41) << 8;
  const bool truth = lineofsight(actor.x, actor.y, actor.z - lift, actor.sector, player.eyex, player.eyey, player.eyez,
                                 player_sprite().sector);
  if (truth) running_actor().sleeptime = awake_time;
  return truth;
}

// Only the first instance slot of each sound is looked at, as the game always did. Game logic that hangs on
// local sound makes machines drift apart; scripts for network play should not use it.
bool if_nosounds(const scriptoperands&) {
  // Sound 0 is not tested.
  for (int32_t sound = 1; sound < max_sounds; ++sound) {
    sound_instances(sound);  // accounts the voices that ended, so the slots are the game thread's to read
    if (first_sound_source(sound) == script_sprite) return false;
  }
  return true;
}

// The enemy test comes first, then inventory; whatever is neither follows respawnitems.
bool if_respawn(const scriptoperands&) {
  const spriterec& actor = script_spr();
  if (isenemysprite(&actor)) return respawnmonsters != 0;
  if (isinventorysprite(&actor)) return respawninventory != 0;
  return respawnitems != 0;
}

// The actor's sector must be a valid index, as nothing is checked here.
const sectorrec& running_sector() { return sectors[script_spr().sector]; }

using condition_table = std::array<condition_handler, keyword_count>;

// Entries not assigned here stay nullptr, which is how condition_for reports an opcode that is no
// condition.
constexpr condition_table make_conditions() {
  condition_table t{};
  t[opcode::ifrnd] = if_rnd;
  t[opcode::ifcansee] = if_cansee;
  t[opcode::ifhitweapon] = [](const scriptoperands&) { return ifhitweapon(script_sprite) >= 0; };
  t[opcode::ifpdistl] = if_pdistl;
  t[opcode::ifpdistg] = if_pdistg;
  // The work words tested in this table are 0 for the count, 1 for the move, 2 for the action
  // count, 4 for the action and 5 for the ai.
  t[opcode::ifai] = [](const scriptoperands& o) { return script_work()[5] == o[0]; };
  // At aux 0 a player counts as dead, but any other actor does not until it falls below 0.
  t[opcode::ifdead] = [](const scriptoperands&) {
    const spriterec& actor = script_spr();
    return actor.tile == tile::player ? actor.aux < 1 : actor.aux < 0;
  };
  t[opcode::ifsquished] = [](const scriptoperands&) { return ifsquished(script_sprite, script_player) == 1; };
  t[opcode::ifwasweapon] = [](const scriptoperands& o) { return running_actor().hit_tile == o[0]; };
  t[opcode::ifaction] = [](const scriptoperands& o) { return script_work()[4] == o[0]; };
  t[opcode::ifactioncount] = [](const scriptoperands& o) { return script_work()[2] >= o[0]; };
  t[opcode::ifmove] = [](const scriptoperands& o) { return script_work()[1] == o[0]; };
  t[opcode::ifonwater] = [](const scriptoperands&) {
    return intabs(wrap_sub(script_spr().z, running_sector().floorheight)) < 8192 &&
           running_sector().lotag == sector_kind::shallow_water;
  };
  t[opcode::ifinwater] = [](const scriptoperands&) { return running_sector().lotag == sector_kind::under_water; };
  t[opcode::ifcanshoottarget] = if_canshoottarget;
  t[opcode::ifcount] = [](const scriptoperands& o) { return script_work()[0] >= o[0]; };
  t[opcode::ifactornotstayput] = [](const scriptoperands&) { return running_actor().stayput_sector == -1; };
  t[opcode::ifp] = if_p;
  t[opcode::ifactor] = [](const scriptoperands& o) { return script_spr().tile == o[0]; };
  t[opcode::ifstrength] = [](const scriptoperands& o) { return script_spr().aux <= o[0]; };
  // Reads the same field as ifwasweapon, so the answer holds only until hit_tile is overwritten.
  t[opcode::ifspawnedby] = [](const scriptoperands& o) { return running_actor().hit_tile == o[0]; };
  // The gap is shifted down before comparing: 5000 becomes 19 and passes an operand of 20, while
  // 5120 becomes 20 and fails.
  t[opcode::ifgapzl] = [](const scriptoperands& o) {
    return (wrap_sub(running_actor().floor_below, running_actor().ceiling_above) >> 8) < o[0];
  };
  t[opcode::ifhitspace] = [](const scriptoperands&) { return (tickinputs[script_player].actions & action::open) != 0; };
  t[opcode::ifoutside] = [](const scriptoperands&) { return (running_sector().ceilflags & plane_flag::sky) != 0; };
  t[opcode::ifmultiplayer] = [](const scriptoperands&) { return gameplayers > 1; };
  t[opcode::ifinspace] = [](const scriptoperands&) { return ifinspace(script_spr().sector) != 0; };
  t[opcode::ifinouterspace] = [](const scriptoperands&) { return ifinouterspace(script_spr().sector) != 0; };
  t[opcode::ifbulletnear] = [](const scriptoperands&) { return dodge_projectiles(script_sprite) == 1; };
  t[opcode::ifrespawn] = if_respawn;
  // Here the operand is scaled up instead and the limit is included: 10 accepts a distance of
  // 2560.
  t[opcode::iffloordistl] = [](const scriptoperands& o) {
    return wrap_sub(running_actor().floor_below, script_spr().z) <= wrap_mul(o[0], 256);
  };
  t[opcode::ifceilingdistl] = [](const scriptoperands& o) {
    return wrap_sub(script_spr().z, running_actor().ceiling_above) <= wrap_mul(o[0], 256);
  };
  t[opcode::ifpinventory] = if_pinventory;
  t[opcode::ifphealthl] = [](const scriptoperands& o) { return player_sprite().aux < o[0]; };
  // The unsigned cast keeps a kind that uses the top bit positive, so it still compares as greater
  // than hit::sector.
  t[opcode::ifnotmoving] = [](const scriptoperands&) {
    return (static_cast<uint16_t>(running_actor().move_hit) & hit::kind_mask) > hit::sector;
  };
  t[opcode::ifspritepal] = [](const scriptoperands& o) { return script_spr().spritepal == o[0]; };
  t[opcode::ifawayfromwall] = if_awayfromwall;
  t[opcode::ifcanseetarget] = if_canseetarget;
  t[opcode::ifgotweaponce] = if_gotweaponce;
  t[opcode::ifnosounds] = if_nosounds;
  t[opcode::ifangdiffl] = [](const scriptoperands& o) {
    return intabs(angle_delta(running_player().angle, script_spr().angle)) <= o[0];
  };
  return t;
}

constexpr condition_table conditions = make_conditions();

}  // namespace

// The range check must precede the indexing; -1 and keyword_count both give nullptr.
condition_handler condition_for(int32_t op) { return (op >= 0 && op < keyword_count) ? conditions[op] : nullptr; }

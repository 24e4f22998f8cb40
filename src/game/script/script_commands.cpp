// The script's commands: what they do to the running actor, to its player and to the world. A number that
// names no weapon, tile, sound, quote or player makes its command do nothing.
#include <algorithm>
#include <array>

#include "base/log.h"
#include "engine/files/tiles.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/player_counters.h"
#include "game/players/player_quotes.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/actor_movement.h"
#include "game/script/compiled.h"
#include "game/script/script_commands.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"

namespace {

// Maps opcodes to handlers through a table built at compile time, which the interpreter queries
// with `command_for`. A handler receives its operands already copied out of the code, acts on the
// running actor or player, and returns before the interpreter steps past the command. It can end
// the tick's code by changing `killit_state`. Handlers share the actor's work slots with the
// interpreter: 0 is the count, 1 the move, 2 the action count, 3 the animation offset, 4 the
// action and 5 the ai.
constexpr int32_t no_action = 2048;  // "action 2048" means none

// ---- The actor ----

void set_action(const scriptoperands& o) {
  auto& work = script_work();
  work[2] = 0;
  work[3] = 0;
  // The interpreter's animation step returns at once when this slot is 0, so "none" has to be
  // stored as 0. Clearing slots 2 and 3 above makes a new action start from its first frame.
  work[4] = o[0] == no_action ? 0 : o[0];
}

void pick_random_angle_if(int32_t flags) {
  // A random number is drawn only when the flag is set, so other moves leave the random sequence
  // untouched.
  if (flags & move_flag::random_angle) script_spr().angle = static_cast<int16_t>(enginerand() & angle_mask);
}

// An ai bundles an action, a move and move flags, so this does the work of `set_action` and
// `set_move` together and restarts all three counters.
void set_ai(const scriptoperands& o) {
  auto& work = script_work();
  const airec ai = read_ai(o[0]);
  work[5] = o[0];
  work[4] = ai.action;
  work[1] = ai.move;
  script_spr().hitag = static_cast<int16_t>(ai.flags);
  work[3] = 0;
  work[2] = 0;
  work[0] = 0;
  pick_random_angle_if(script_spr().hitag);
}

void set_move(const scriptoperands& o) {
  auto& work = script_work();
  work[0] = 0;
  work[1] = o[0];
  script_spr().hitag = static_cast<int16_t>(o[1]);
  pick_random_angle_if(o[1]);
}

// Moves one unit per call and stays put at the goal, so a size change is spread over as many ticks
// as there are units to cover.
void step_towards(uint8_t& value, int32_t goal) {
  if (value < goal) {
    ++value;
  } else if (value > goal) {
    --value;
  }
}

void size_to(const scriptoperands& o) {
  spriterec& actor = script_spr();
  const actorrec& record = running_actor();
  step_towards(actor.scalex, o[0]);
  const int32_t height = valid_tile(actor.tile) ? tileheight[actor.tile] : 0;
  // The height after scaling must fit between floor and ceiling. With `scaley` 40 and a tile 56
  // high, 40 * 64 * 4 is 10240, so the gap has to be larger than that.
  const bool fits =
      wrap_mul(wrap_mul(actor.scaley, height + 8), 4) < wrap_sub(record.floor_below, record.ceiling_above);
  // Shrinking needs no room, and a player below 36 may grow back whatever the gap.
  if ((actor.tile == tile::player && actor.scaley < 36) || o[1] < actor.scaley || fits) {
    step_towards(actor.scaley, o[1]);
  }
}

void set_spritepal(const scriptoperands& o) {
  spriterec& actor = script_spr();
  // The old palette is kept for `get_last_pal`. One value is held, so after two changes in a row
  // it is the first change that comes back. A player is left out because his palette is restored
  // from his own colour.
  if (actor.tile != tile::player) running_actor().scratch = actor.spritepal;
  actor.spritepal = static_cast<uint8_t>(o[0]);
}

void get_last_pal(const scriptoperands&) {
  spriterec& actor = script_spr();
  if (actor.tile == tile::player) {
    // On a player's body `vely` holds the player number, so it is checked before it indexes
    // `players`.
    if (!valid_player(actor.vely)) return;
    actor.spritepal = players[actor.vely].colour;
  } else {
    actor.spritepal = static_cast<uint8_t>(running_actor().scratch);
  }
  running_actor().scratch = 0;
}

// ---- Things made and destroyed ----

void spawn_tile(const scriptoperands& o) {
  if (valid_sector(script_spr().sector) && valid_tile(o[0])) spawn(script_sprite, static_cast<int16_t>(o[0]));
}

// One view for each piece number, repeating after 14 pieces.
constexpr std::array<int16_t, 14> blimp_scrap_views = {23, 22, 42, 44, 44, 57, 54, 53, 55, 44, 44, 23, 44, 24};

void debris(const scriptoperands& o) {
  const spriterec& actor = script_spr();
  const int32_t tile = o[0];
  const bool blimp_scrap = actor.tile == tile::blimp && tile == tile::carried_scrap;
  // Ordinary debris picks one of three consecutive tiles, so the last of them must exist too.
  // Blimp scrap uses the one tile and varies its view instead.
  if (!valid_sector(actor.sector) || !valid_tile(tile) || (!blimp_scrap && !valid_tile(tile + 2))) return;
  // The pieces count down: a request for 3 runs j as 2, 1, 0, and blimp scrap then takes views 42,
  // 22 and 23. Zero or a negative count makes nothing.
  for (int32_t j = o[1] - 1; j >= 0; --j) {
    // Each draw has its own statement because C++ leaves the order of evaluating call arguments
    // open. Moving the draws into the call, or reordering them, would change which piece gets
    // which number.
    const int32_t variant = blimp_scrap ? 0 : enginerand() % 3;
    const int32_t velz = -(enginerand() & 2047);
    const int32_t velx = (enginerand() & 127) + 32;
    const int32_t angle = enginerand() & 2047;
    const int32_t scaley = (enginerand() & 15) + 32;
    const int32_t scalex = (enginerand() & 15) + 32;
    // Pieces start between 2048 and 10239 units above the actor, as z grows downwards.
    const int32_t z = actor.z - 2048 - (enginerand() & 0x1FFF);
    const int32_t y = actor.y - 128 + (enginerand() & 255);
    const int32_t x = actor.x - 128 + (enginerand() & 255);
    const int16_t piece =
        createsprite(actor.sector, x, y, z, static_cast<int16_t>(tile + variant), actor.shading,
                     static_cast<uint8_t>(scalex), static_cast<uint8_t>(scaley), static_cast<int16_t>(angle),
                     static_cast<int16_t>(velx), static_cast<int16_t>(velz), script_sprite, status::effects);
    if (piece < 0) return;  // the sprite table is full: no more pieces, and no more draws for them
    // `vely` carries the scrap view, with -1 marking debris that has none.
    sprites[piece].vely = blimp_scrap ? blimp_scrap_views[j % 14] : -1;
    sprites[piece].spritepal = actor.spritepal;
  }
}

void play_sound(const scriptoperands& o) {
  if (valid_sound(o[0])) soundfromsprite(o[0], script_sprite);
}

void play_sound_once(const scriptoperands& o) {
  if (valid_sound(o[0]) && sound_instances(o[0]) == 0) play_sound(o);
}

void stop_sound(const scriptoperands& o) {
  if (valid_sound(o[0]) && sound_instances(o[0]) > 0) killsound(o[0]);
}

void global_sound(const scriptoperands& o) {
  if (!valid_sound(o[0]) || !valid_player(viewedplayer)) return;
  // The sound is played from the viewed player's own sprite, so distance to the actor does not
  // matter. Outside cooperative play it is skipped when someone other than the viewed player set
  // it off.
  if (script_player == viewedplayer || gametype == game_type::cooperative) {
    soundfromsprite(o[0], players[viewedplayer].sprite);
  }
}

// The sound number is the actor's `vely`.
void sprite_sound(const scriptoperands&) {
  const int16_t sound = script_spr().vely;
  if (valid_sound(sound) && sound_instances(sound) == 0) soundfromsprite(sound, script_sprite);
}

void respawn_hitag(const scriptoperands&) {
  const spriterec& actor = script_spr();
  for (const int16_t tile : tile::channel_targets) {
    if (actor.tile != tile) continue;
    // These tiles keep their respawn number in `vely`, where 0 means none; the others use `hitag`,
    // where a negative value means none.
    if (actor.vely != 0) triggerrespawns(actor.vely);
    return;
  }
  if (actor.hitag >= 0) triggerrespawns(actor.hitag);
}

bool holds_activator(int16_t sector) {
  // Walks the linked list of sprites in the sector, which a negative index ends.
  for (int16_t i = sectorspritehead[sector]; i >= 0; i = sectorspritenext[i]) {
    if (sprites[i].tile == control_tile::activator) return true;
  }
  return false;
}

void operate(const scriptoperands&) {
  const spriterec& actor = script_spr();
  // An actor standing in a sector with a tag of its own operates nothing.
  if (sectors[actor.sector].lotag != 0) return;
  taghit found{};
  // The search starts 8192 units above the actor's z and reaches 768 units ahead.
  nearesttagged(actor.x, actor.y, actor.z - 8192, actor.sector, actor.angle, &found, 768, tag_search::low_tags);
  if (!valid_sector(found.sector)) return;
  const sectorrec& door = sectors[found.sector];
  // A swinging door does not close by bringing floor and ceiling together, so it passes this test
  // in either position; the open bit checked below rules out one that already stands open.
  const bool closed =
      (door.lotag & sector_kind::low_byte) == sector_kind::swinging_doors || door.floorheight == door.ceilheight;
  // Locked doors and doors whose sector holds an activator are left alone.
  if (isuseoperated(door.lotag) && closed && !(door.lotag & (sector_kind::locked | sector_kind::open)) &&
      !holds_activator(found.sector)) {
    actuatesector(found.sector, script_sprite);
  }
}

// ---- The player ----

void switch_from_kick(playerrec& player, int32_t weapon) {
  // A player is switched only from the bare kick, so a pickup does not take another weapon out of
  // his hands.
  if (player.weapon == weapon::kick && player.hasweapon[weapon]) addweapon(&player, static_cast<int16_t>(weapon));
}

void add_ammo(const scriptoperands& o) {
  if (!weapon::valid(o[0])) return;
  playerrec& player = running_player();
  if (player.ammo[o[0]] >= ammo_limit[o[0]]) {
    // With full ammo the rest of the item's code is skipped, including a later "killit", so the
    // item stays in the world.
    killit_state = killit::stop;
    return;
  }
  addammo(static_cast<int16_t>(o[0]), &player, static_cast<int16_t>(o[1]));
  switch_from_kick(player, o[0]);
}

void add_weapon(const scriptoperands& o) {
  if (!weapon::valid(o[0])) return;
  playerrec& player = running_player();
  // A weapon not yet owned is given even when its ammo is full. One already owned counts as an
  // ammo pickup and is refused at the limit, as in `add_ammo`.
  if (!player.hasweapon[o[0]]) {
    addweapon(&player, static_cast<int16_t>(o[0]));
  } else if (player.ammo[o[0]] >= ammo_limit[o[0]]) {
    killit_state = killit::stop;
    return;
  }
  addammo(static_cast<int16_t>(o[0]), &player, static_cast<int16_t>(o[1]));
  switch_from_kick(player, o[0]);
}

void add_inventory(const scriptoperands& o) {
  playerrec& player = running_player();
  const auto amount = static_cast<int16_t>(o[1]);
  // Charged items overwrite the old charge and become the shown item. Armour adds to what is there
  // and key cards collect as bits, and neither changes the shown item.
  switch (o[0]) {
    case inventory_kind::adrenal_shot:
      player.steroidcharge = amount, player.invitem = shown_item::adrenal_shot;
      break;
    case inventory_kind::armour:
      // The whole amount is added before the cap; only what is stored keeps 16 bits.
      player.armour = static_cast<int16_t>(std::min(wrap_add(player.armour, o[1]), full_health));
      break;
    case inventory_kind::rebreather:
      player.scubacharge = amount, player.invitem = shown_item::rebreather;
      break;
    case inventory_kind::decoy_puppet:
      player.decoycharge = amount, player.invitem = shown_item::decoy_puppet;
      break;
    case inventory_kind::thruster_pack:
      player.jetfuel = amount, player.invitem = shown_item::thruster_pack;
      break;
    case inventory_kind::key_card:
      // The item's palette picks the card, so cards already held are kept.
      player.keycards = static_cast<int16_t>(player.keycards | keycard_bit(script_spr().spritepal));
      break;
    case inventory_kind::night_goggles:
      player.nightcharge = amount, player.invitem = shown_item::night_goggles;
      break;
    case inventory_kind::field_surgeon:
      player.invitem = shown_item::field_surgeon, player.firstaidcharge = amount;
      break;
    case inventory_kind::mag_boots:
      player.invitem = shown_item::mag_boots, player.bootcharge = amount;
      break;
    default:
      break;
  }
}

void add_player_health(const scriptoperands& o) {
  playerrec& player = running_player();
  // Any health change ends a remote camera view, even one that god mode discards further down.
  if (player.remoteview >= 0) end_camera_view(player);
  spriterec& body = player_sprite();
  const int32_t amount = o[0];
  int32_t health = body.aux;
  if (script_spr().tile == tile::double_health) {
    // Health is added only to a living player, so a pickup cannot revive a dead one. This tile may
    // raise health to twice the full amount.
    if (health > 0) health += amount;
    health = std::min(health, full_health * 2);
  } else {
    // Above full health an ordinary gain is ignored rather than cut back to the cap, so an earlier
    // double dose is not lost. Negative amounts still go through.
    if (health > full_health && amount > 0) return;
    if (health > 0) health += amount;
    if (health > full_health && amount > 0) health = full_health;
  }
  health = std::max(health, 0);
  if (godmode) return;
  if (amount > 0) {
    const int32_t quarter = full_health / 4;
    // The sound marks the moment health climbs past a quarter. If full health were 100, going from
    // 20 to 30 would play it, and from 30 to 40 would not.
    if (health - amount < quarter && health >= quarter) {
      soundfromsprite(sound::health_restored, player.sprite);
    }
    player.prevhealth = static_cast<int16_t>(health);
  }
  body.aux = static_cast<int16_t>(health);
}

void palette_flash(const scriptoperands& o) {
  playerrec& player = running_player();
  player.flashtime = o[0];
  player.flashrgb = {static_cast<uint8_t>(o[1]), static_cast<uint8_t>(o[2]), static_cast<uint8_t>(o[3])};
}

void show_quote(const scriptoperands& o) {
  if (o[0] >= 0 && o[0] < max_quotes) showquote(o[0], &running_player(), 0);
}

void quick_kick(const scriptoperands&) {
  const bool player_body = script_spr().tile == tile::player;
  // A player's body running this command matters only with several players.
  if (player_body && gameplayers < 2) return;
  playerrec& kicker =
      player_body ? players[valid_player(playersprite_owner) ? playersprite_owner : 0] : running_player();
  // A kick in progress is not restarted, so a script may issue the command every tick.
  if (kicker.quickkicktime == 0) kicker.quickkicktime = 14;
}

void stomp(const scriptoperands&) {
  playerrec& player = running_player();
  const spriterec& actor = script_spr();
  const spriterec& body = player_sprite();
  // A player already stomping, or one shrunk below a width of 40, does not start a stomp.
  if (player.kickanim != 0 || body.scalex < 40) return;
  // Sight is tested from a little above the actor to a point 4096 units below the player's eye.
  if (!lineofsight(actor.x, actor.y, actor.z - 1024, actor.sector, player.eyex, player.eyey, player.eyez + 4096,
                   body.sector)) {
    return;
  }
  player.kickanim = 1;
  if (player.gunraise == 0) player.gunraise = -1;
  // The target is a bare sprite index. The interpreter resets it to -1 when it deletes this actor,
  // so it does not end up naming whatever reuses the slot.
  player.kicktarget = script_sprite;
}

void toss_weapon(const scriptoperands&) {
  const int16_t owner = script_spr().vely;
  if (valid_player(owner)) tossweapon(&players[owner]);
}

void end_of_game(const scriptoperands& o) {
  playerrec& player = running_player();
  player.exittimer = static_cast<int16_t>(o[0]);
  player.exitsound = -1;
  episodeended = 1;
}

using command_table = std::array<command_handler, keyword_count>;

// Entries not set here stay null. The interpreter looks for a condition first and a command
// second, and deletes the actor when it finds neither, so a new command keyword needs its entry in
// this table.
constexpr command_table make_commands() {
  command_table t{};
  t[opcode::action] = set_action;
  t[opcode::ai] = set_ai;
  t[opcode::move] = set_move;
  t[opcode::count] = [](const scriptoperands& o) { script_work()[0] = static_cast<int16_t>(o[0]); };
  t[opcode::resetcount] = [](const scriptoperands&) { script_work()[0] = 0; };
  t[opcode::resetactioncount] = [](const scriptoperands&) { script_work()[2] = 0; };
  t[opcode::strength] = [](const scriptoperands& o) { script_spr().aux = static_cast<int16_t>(o[0]); };
  t[opcode::addstrength] = [](const scriptoperands& o) {
    script_spr().aux = static_cast<int16_t>(script_spr().aux + o[0]);
  };
  t[opcode::cstat] = [](const scriptoperands& o) { script_spr().cstat = static_cast<int16_t>(o[0]); };
  t[opcode::cstator] = [](const scriptoperands& o) { script_spr().cstat |= static_cast<int16_t>(o[0]); };
  t[opcode::clipdist] = [](const scriptoperands& o) { script_spr().clipdist = static_cast<uint8_t>(o[0]); };
  t[opcode::sizeat] = [](const scriptoperands& o) {
    script_spr().scalex = static_cast<uint8_t>(o[0]);
    script_spr().scaley = static_cast<uint8_t>(o[1]);
  };
  t[opcode::sizeto] = size_to;
  t[opcode::spritepal] = set_spritepal;
  t[opcode::getlastpal] = get_last_pal;
  t[opcode::cactor] = [](const scriptoperands& o) {
    if (valid_tile(o[0])) script_spr().tile = static_cast<int16_t>(o[0]);
  };
  // The interpreter counts this down to 1 and then makes the actor dormant: a value of 3 takes two
  // counted ticks to reach 1 and goes dormant on the third. Zero starts no countdown.
  t[opcode::sleeptime] = [](const scriptoperands& o) { running_actor().sleeptime = static_cast<int16_t>(o[0]); };
  t[opcode::fall] = [](const scriptoperands&) { script_fall(); };
  // The empty handler is needed, since a null entry would get the actor deleted.
  t[opcode::nullop] = [](const scriptoperands&) {};
  t[opcode::debug] = [](const scriptoperands& o) { CONSOLE_Log("%ld\n", static_cast<long>(o[0])); };

  t[opcode::spawn] = spawn_tile;
  t[opcode::shoot] = [](const scriptoperands& o) {
    if (valid_tile(o[0])) shoot(script_sprite, static_cast<int16_t>(o[0]));
  };
  t[opcode::hitradius] = [](const scriptoperands& o) { hitradius(script_sprite, o[0], o[1], o[2], o[3], o[4]); };
  t[opcode::guts] = [](const scriptoperands& o) {
    if (valid_tile(o[0])) guts(script_sprite, static_cast<int16_t>(o[0]), static_cast<int16_t>(o[1]), script_player);
  };
  t[opcode::money] = [](const scriptoperands& o) { money(script_sprite, static_cast<int16_t>(o[0])); };
  t[opcode::mail] = [](const scriptoperands& o) { mail(script_sprite, static_cast<int16_t>(o[0])); };
  t[opcode::paper] = [](const scriptoperands& o) { paper(script_sprite, static_cast<int16_t>(o[0])); };
  t[opcode::lotsofglass] = [](const scriptoperands& o) { lotsofglass(script_sprite, static_cast<int16_t>(o[0])); };
  t[opcode::debris] = debris;
  t[opcode::sound] = play_sound;
  t[opcode::soundonce] = play_sound_once;
  t[opcode::stopsound] = stop_sound;
  t[opcode::globalsound] = global_sound;
  t[opcode::mikesnd] = sprite_sound;
  t[opcode::respawnhitag] = respawn_hitag;
  t[opcode::operate] = operate;

  t[opcode::addammo] = add_ammo;
  t[opcode::addweapon] = add_weapon;
  t[opcode::addinventory] = add_inventory;
  t[opcode::addphealth] = add_player_health;
  t[opcode::addkills] = [](const scriptoperands& o) {
    running_player().enemieskilled = static_cast<uint8_t>(running_player().enemieskilled + o[0]);
    running_actor().stayput_sector = -1;
  };
  t[opcode::palfrom] = palette_flash;
  t[opcode::quote] = show_quote;
  t[opcode::tip] = [](const scriptoperands&) { running_player().tipanim = 26; };
  t[opcode::pkick] = quick_kick;
  t[opcode::pstomp] = stomp;
  t[opcode::wackplayer] = [](const scriptoperands&) { wackplayer(&running_player()); };
  t[opcode::tossweapon] = toss_weapon;
  t[opcode::endofgame] = end_of_game;
  t[opcode::resetplayer] = [](const scriptoperands&) { script_resetplayer(); };
  return t;
}

constexpr command_table commands = make_commands();

}  // namespace

// The range check comes before the lookup because the opcode is a raw word from the code buffer.
command_handler command_for(int32_t op) { return (op >= 0 && op < keyword_count) ? commands[op] : nullptr; }

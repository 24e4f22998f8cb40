// The interpreter's core: sets up one actor's run, advances its animation, walks its code (control flow
// here, each keyword in its own handler), then deletes or moves the actor and counts its idle time down.
#include "game/script/interpreter.h"

#include "base/fixed.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/content/kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/actor_movement.h"
#include "game/script/compiled.h"
#include "game/script/script_commands.h"

int16_t script_sprite = 0;
int16_t script_player = 0;
int32_t script_dist = 0;
uint8_t killit_state = killit::run_on;

namespace {

// Bounds that hold on every machine alike, so that no code, however it was made, can overflow the stack or
// run for ever: commands nested inside commands and states, and commands run in one actor's tick.
constexpr int max_run_depth = 1024;
constexpr int32_t max_run_steps = 1 << 16;

int run_depth = 0;
int32_t run_steps = 0;

constexpr int16_t dormant_after_idle = 1;
// The sleeping fixtures that fall asleep again after a long idle time, and the lurker.
constexpr int16_t idle_fixture_tiles[] = {
    tile::lurker,          tile::twin_fixture,         tile::twin_fixture_other, tile::weak_fixture,
    tile::flame_fixture,   tile::flame_fixture + 1,    tile::flame_fixture + 2,  tile::freight_crate,
    tile::scripted_charge, tile::plain_waking_fixture, tile::wall_mine};

int run_command();

// Runs commands until one says to stop.
void run_sequence() {
  while (run_command() == 0) {
  }
}

// The word index that a jump or state word names; the run ends for a word that names no code.
bool jump_to(int32_t address) {
  const int32_t index = script_index(address);
  if (index <= 0) {
    killit_state = killit::stop;
    return false;
  }
  exec_ptr = index;
  return true;
}

// A condition's test is made and `exec_ptr` stands on its last operand (or its opcode).
void branch_on(bool truth) {
  if (truth) {
    exec_ptr += 2;
    run_command();
    return;
  }
  if (!jump_to(script_word(script_address(exec_ptr), 1))) return;
  if (con_code[exec_ptr] == opcode::else_) {
    exec_ptr += 2;
    run_command();
  }
}

scriptoperands operands_at(int32_t index, int count) {
  scriptoperands operands;
  for (int i = 0; i < count && i < static_cast<int>(operands.word.size()); ++i) {
    operands.word[i] = script_word(script_address(index), 1 + i);
  }
  return operands;
}

void call_state() {
  const int32_t resume = exec_ptr + 2;
  if (!jump_to(script_word(script_address(exec_ptr), 1))) return;
  run_sequence();
  exec_ptr = resume;
}

int run_keyword(int32_t op) {
  switch (op) {
    case opcode::enda:
    case opcode::break_:
    case opcode::ends:
      return 1;
    case opcode::block_close:
      ++exec_ptr;
      return 1;
    case opcode::block_open:
      ++exec_ptr;
      run_sequence();
      return 0;
    case opcode::state:
      call_state();
      return 0;
    case opcode::else_:
      jump_to(script_word(script_address(exec_ptr), 1));
      return 0;
    case opcode::killit:
      killit_state = killit::delete_actor;
      ++exec_ptr;
      return 0;
    default:
      break;
  }
  const int count = (op >= 0 && op < keyword_count) ? con_keywords[op].operands : 0;
  if (const condition_handler test = condition_for(op)) {
    const scriptoperands operands = operands_at(exec_ptr, count);
    exec_ptr += count;
    branch_on(test(operands));
    return 0;
  }
  if (const command_handler command = command_for(op)) {
    const scriptoperands operands = operands_at(exec_ptr, count);
    command(operands);
    exec_ptr += 1 + count;
    return 0;
  }
  killit_state = killit::delete_actor;
  return 0;
}

int run_command() {
  if (killit_state != killit::run_on) return 1;
  if (exec_ptr <= 0 || exec_ptr >= script_words || !valid_sector(script_spr().sector) || run_depth >= max_run_depth ||
      ++run_steps > max_run_steps) {
    killit_state = killit::stop;
    return 1;
  }
  ++run_depth;
  const int result = run_keyword(con_code[exec_ptr]);
  --run_depth;
  return result;
}

void advance_animation(spriterec& sprite, actorrec& actor) {
  auto& work = actor.work;
  if (work[4] == 0) return;
  const actionrec action = read_action(work[4]);
  sprite.lotag = static_cast<int16_t>(sprite.lotag + tick_units());
  if (action.delay < sprite.lotag) {
    ++work[2];
    sprite.lotag = 0;
    work[3] = wrap_add(work[3], action.increment);
  }
  if (intabs(work[3]) >= intabs(wrap_mul(action.frames, action.increment))) work[3] = 0;
}

bool counts_idle_time(const spriterec& sprite, const actorrec& actor) {
  if (sprite.status == status::actors) {
    if (isenemysprite(&sprite)) return !(sprite.scalex > 60 || (respawnmonsters == 1 && sprite.aux < 1));
    return !(respawnitems == 1 && (sprite.cstat & sprite_flag::invisible));
  }
  if (sprite.status == status::fixtures) {
    for (const int16_t tile : idle_fixture_tiles) {
      if (sprite.tile == tile) return true;
    }
  }
  (void)actor;
  return false;
}

void count_idle_time(int16_t index) {
  spriterec& sprite = sprites[index];
  actorrec& actor = actors[index];
  if (!counts_idle_time(sprite, actor)) return;
  if (actor.sleeptime > dormant_after_idle) {
    --actor.sleeptime;
  } else if (actor.sleeptime == dormant_after_idle) {
    switchspritestatus(index, status::dormant);
  }
}

}  // namespace

void run_actor_script(int16_t sprite_index, int16_t player, int32_t distance) {
  if (!valid_sprite(sprite_index) || !valid_player(player)) return;
  script_sprite = sprite_index;
  script_player = player;
  script_dist = distance;
  spriterec& sprite = sprites[sprite_index];
  actorrec& actor = actors[sprite_index];
  if (!valid_tile(sprite.tile) || actor_code[sprite.tile] == 0) return;
  exec_ptr = script_index(actor_code[sprite.tile]) + 4;
  killit_state = killit::run_on;
  run_depth = 0;
  run_steps = 0;

  if (!valid_sector(sprite.sector)) {
    if (isenemysprite(&sprite)) ++players[player].enemieskilled;
    freesprite(sprite_index);
    return;
  }
  advance_animation(sprite, actor);
  run_sequence();

  if (killit_state == killit::delete_actor) {
    if (players[player].kicktarget == sprite_index) players[player].kicktarget = -1;
    freesprite(sprite_index);
    return;
  }
  actor_move_step();
  count_idle_time(sprite_index);
}

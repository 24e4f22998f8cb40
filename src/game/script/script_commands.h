// What the interpreter's core hands the keywords: decoded operands, and one handler per opcode. Only the
// interpreter includes it.
#pragma once

#include <array>
#include <cstdint>

#include "base/upward_call.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/players/player_record.h"
#include "game/script/interpreter.h"

// The items of the script's inventory commands, by their first operand.
namespace inventory_kind {
inline constexpr int32_t adrenal_shot = 0;
inline constexpr int32_t armour = 1;
inline constexpr int32_t rebreather = 2;
inline constexpr int32_t decoy_puppet = 3;
inline constexpr int32_t thruster_pack = 4;
inline constexpr int32_t key_card = 6;  // the card of the actor's palette
inline constexpr int32_t night_goggles = 7;
inline constexpr int32_t field_surgeon = 9;
inline constexpr int32_t mag_boots = 10;
}  // namespace inventory_kind

// The operand words of one command, in compiled order (missing ones 0).
struct scriptoperands {
  std::array<int32_t, 5> word{};
  int32_t operator[](int index) const { return word[index]; }
};

using command_handler = void (*)(const scriptoperands&);
using condition_handler = bool (*)(const scriptoperands&);

// nullptr for an opcode that is no command (respectively no condition).
command_handler command_for(int32_t opcode);
condition_handler condition_for(int32_t opcode);

// The actor whose code runs: its sprite, its record, its work words, and the player it looks at and that
// player's sprite.
inline spriterec& script_spr() { return sprites[script_sprite]; }
inline actorrec& running_actor() { return actors[script_sprite]; }
inline auto& script_work() { return actors[script_sprite].work; }
inline playerrec& running_player() { return players[script_player]; }
inline spriterec& player_sprite() { return sprites[running_player().sprite]; }

// Products that wrap in 32 bits, as the script's arithmetic always did.
constexpr int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The script's own "fall", and the player reset of "resetplayer".
void script_fall();
void script_resetplayer();
// Opens the menu that offers the last saved game to a player who died alone; the shell sets it before the
// program starts.
extern upward_call<void(), when_unset::fail> offer_last_save;

// The compiled actor script: one buffer of 32-bit words, per-tile entry points, and the keyword table whose
// row number is the opcode. A code address is the word 0x10000000 + 4 x index, 0 for none; it is read only
// through `script_index`, so a number that is not an address never reaches the buffer.
#pragma once

#include <array>
#include <cstdint>

#include "engine/files/tiles.h"

inline constexpr int script_words = 20460;
inline constexpr int32_t script_address_base = 0x10000000;
inline constexpr int32_t script_address_end = script_address_base + 4 * script_words;

extern std::array<int32_t, script_words> con_code;
extern std::array<int32_t, max_tiles> actor_code;      // address of the tile's actor head, 0 for none
extern std::array<uint8_t, max_tiles> useractor_kind;  // first number of "useractor", 0 otherwise
extern std::array<int16_t, 16> con_words_by_player;    // code words after word 0, per player
extern std::array<uint32_t, 16> con_crc_by_player;     // CRC-32 of the script texts, per player
extern uint8_t con_version;                            // 13, 14 or 15
extern int32_t emit_ptr;                               // compile cursor: index of the next word to write
extern int32_t exec_ptr;                               // index of the word being executed

constexpr int32_t script_address(int32_t index) { return script_address_base + 4 * index; }
constexpr bool is_script_address(int32_t value) {
  return value >= script_address_base && value < script_address_end && (value & 3) == 0;
}
// The word index of an address, -1 for anything that is not one.
constexpr int32_t script_index(int32_t value) {
  return is_script_address(value) ? (value - script_address_base) / 4 : -1;
}
// The word at an address, 0 when the value is no address.
inline int32_t script_word(int32_t address, int32_t offset = 0) {
  const int32_t index = script_index(address);
  if (index < 0 || index + offset < 0 || index + offset >= script_words) return 0;
  return con_code[index + offset];
}

// Words of an actor head, an action, a move and an AI record, from their address.
struct actorheadrec {
  int32_t strength, action, move, flags;
};
struct actionrec {
  int32_t start, frames, views, increment, delay;
};
struct moverec {
  int32_t hspeed, vspeed;
};
struct airec {
  int32_t action, move, flags;
};
inline actorheadrec read_actorhead(int32_t address) {
  return {script_word(address, 0), script_word(address, 1), script_word(address, 2), script_word(address, 3)};
}
inline actionrec read_action(int32_t address) {
  return {script_word(address, 0), script_word(address, 1), script_word(address, 2), script_word(address, 3),
          script_word(address, 4)};
}
inline moverec read_move(int32_t address) { return {script_word(address, 0), script_word(address, 1)}; }
inline airec read_ai(int32_t address) {
  return {script_word(address, 0), script_word(address, 1), script_word(address, 2)};
}

// Opcodes by keyword; a namespace keeps the names apart from the game routines of the same name.
namespace opcode {
enum : int32_t {
  definelevelname = 0,
  actor = 1,
  addammo = 2,
  ifrnd = 3,
  enda = 4,
  ifcansee = 5,
  ifhitweapon = 6,
  action = 7,
  ifpdistl = 8,
  ifpdistg = 9,
  else_ = 10,
  strength = 11,
  break_ = 12,
  shoot = 13,
  palfrom = 14,
  sound = 15,
  fall = 16,
  state = 17,
  ends = 18,
  define = 19,
  line_comment = 20,
  ifai = 21,
  killit = 22,
  addweapon = 23,
  ai = 24,
  addphealth = 25,
  ifdead = 26,
  ifsquished = 27,
  sizeto = 28,
  block_open = 29,
  block_close = 30,
  spawn = 31,
  move = 32,
  ifwasweapon = 33,
  ifaction = 34,
  ifactioncount = 35,
  resetactioncount = 36,
  debris = 37,
  pstomp = 38,
  comment_open = 39,
  cstat = 40,
  ifmove = 41,
  resetplayer = 42,
  ifonwater = 43,
  ifinwater = 44,
  ifcanshoottarget = 45,
  ifcount = 46,
  resetcount = 47,
  addinventory = 48,
  ifactornotstayput = 49,
  hitradius = 50,
  ifp = 51,
  count = 52,
  ifactor = 53,
  music = 54,
  include = 55,
  ifstrength = 56,
  definesound = 57,
  guts = 58,
  ifspawnedby = 59,
  gamestartup = 60,
  wackplayer = 61,
  ifgapzl = 62,
  ifhitspace = 63,
  ifoutside = 64,
  ifmultiplayer = 65,
  operate = 66,
  ifinspace = 67,
  debug = 68,
  endofgame = 69,
  ifbulletnear = 70,
  ifrespawn = 71,
  iffloordistl = 72,
  ifceilingdistl = 73,
  spritepal = 74,
  ifpinventory = 75,
  betaname = 76,
  cactor = 77,
  ifphealthl = 78,
  definequote = 79,
  quote = 80,
  ifinouterspace = 81,
  ifnotmoving = 82,
  respawnhitag = 83,
  tip = 84,
  ifspritepal = 85,
  money = 86,
  soundonce = 87,
  addkills = 88,
  stopsound = 89,
  ifawayfromwall = 90,
  ifcanseetarget = 91,
  globalsound = 92,
  lotsofglass = 93,
  ifgotweaponce = 94,
  getlastpal = 95,
  pkick = 96,
  mikesnd = 97,
  useractor = 98,
  sizeat = 99,
  addstrength = 100,
  cstator = 101,
  mail = 102,
  paper = 103,
  tossweapon = 104,
  sleeptime = 105,
  nullop = 106,
  definevolumename = 107,
  defineskillname = 108,
  ifnosounds = 109,
  clipdist = 110,
  ifangdiffl = 111
};
}  // namespace opcode

// How a keyword compiles. A definition leaves no opcode; a record keyword ("action", "move", "ai") lays down
// its record outside actors and states and is a command inside them; a condition's operands are followed by
// its jump word and its then-command. `operands` counts the words after the opcode (before the jump word);
// "move" inside an actor counts its flags word, "ifp" has one word of ORed flags.
enum class keyword_kind : uint8_t { definition, control, condition, command, record };

struct keywordrec {
  const char* name;
  int8_t operands;
  keyword_kind kind;
};

inline constexpr int keyword_count = 112;
// The row number is the opcode. Keywords match whole tokens, case-sensitively.
inline constexpr std::array<keywordrec, keyword_count> con_keywords = {{
    {"definelevelname", 0, keyword_kind::definition},
    {"actor", 0, keyword_kind::definition},
    {"addammo", 2, keyword_kind::command},
    {"ifrnd", 1, keyword_kind::condition},
    {"enda", 0, keyword_kind::control},
    {"ifcansee", 0, keyword_kind::condition},
    {"ifhitweapon", 0, keyword_kind::condition},
    {"action", 1, keyword_kind::record},
    {"ifpdistl", 1, keyword_kind::condition},
    {"ifpdistg", 1, keyword_kind::condition},
    {"else", 0, keyword_kind::control},
    {"strength", 1, keyword_kind::command},
    {"break", 0, keyword_kind::control},
    {"shoot", 1, keyword_kind::command},
    {"palfrom", 4, keyword_kind::command},
    {"sound", 1, keyword_kind::command},
    {"fall", 0, keyword_kind::command},
    {"state", 1, keyword_kind::control},
    {"ends", 0, keyword_kind::control},
    {"define", 0, keyword_kind::definition},
    {"//", 0, keyword_kind::definition},
    {"ifai", 1, keyword_kind::condition},
    {"killit", 0, keyword_kind::control},
    {"addweapon", 2, keyword_kind::command},
    {"ai", 1, keyword_kind::record},
    {"addphealth", 1, keyword_kind::command},
    {"ifdead", 0, keyword_kind::condition},
    {"ifsquished", 0, keyword_kind::condition},
    {"sizeto", 2, keyword_kind::command},
    {"{", 0, keyword_kind::control},
    {"}", 0, keyword_kind::control},
    {"spawn", 1, keyword_kind::command},
    {"move", 2, keyword_kind::record},
    {"ifwasweapon", 1, keyword_kind::condition},
    {"ifaction", 1, keyword_kind::condition},
    {"ifactioncount", 1, keyword_kind::condition},
    {"resetactioncount", 0, keyword_kind::command},
    {"debris", 2, keyword_kind::command},
    {"pstomp", 0, keyword_kind::command},
    {"/*", 0, keyword_kind::definition},
    {"cstat", 1, keyword_kind::command},
    {"ifmove", 1, keyword_kind::condition},
    {"resetplayer", 0, keyword_kind::command},
    {"ifonwater", 0, keyword_kind::condition},
    {"ifinwater", 0, keyword_kind::condition},
    {"ifcanshoottarget", 0, keyword_kind::condition},
    {"ifcount", 1, keyword_kind::condition},
    {"resetcount", 0, keyword_kind::command},
    {"addinventory", 2, keyword_kind::command},
    {"ifactornotstayput", 0, keyword_kind::condition},
    {"hitradius", 5, keyword_kind::command},
    {"ifp", 1, keyword_kind::condition},
    {"count", 1, keyword_kind::command},
    {"ifactor", 1, keyword_kind::condition},
    {"music", 0, keyword_kind::definition},
    {"include", 0, keyword_kind::definition},
    {"ifstrength", 1, keyword_kind::condition},
    {"definesound", 0, keyword_kind::definition},
    {"guts", 2, keyword_kind::command},
    {"ifspawnedby", 1, keyword_kind::condition},
    {"gamestartup", 0, keyword_kind::definition},
    {"wackplayer", 0, keyword_kind::command},
    {"ifgapzl", 1, keyword_kind::condition},
    {"ifhitspace", 0, keyword_kind::condition},
    {"ifoutside", 0, keyword_kind::condition},
    {"ifmultiplayer", 0, keyword_kind::condition},
    {"operate", 0, keyword_kind::command},
    {"ifinspace", 0, keyword_kind::condition},
    {"debug", 1, keyword_kind::command},
    {"endofgame", 1, keyword_kind::command},
    {"ifbulletnear", 0, keyword_kind::condition},
    {"ifrespawn", 0, keyword_kind::condition},
    {"iffloordistl", 1, keyword_kind::condition},
    {"ifceilingdistl", 1, keyword_kind::condition},
    {"spritepal", 1, keyword_kind::command},
    {"ifpinventory", 2, keyword_kind::condition},
    {"betaname", 0, keyword_kind::definition},
    {"cactor", 1, keyword_kind::command},
    {"ifphealthl", 1, keyword_kind::condition},
    {"definequote", 0, keyword_kind::definition},
    {"quote", 1, keyword_kind::command},
    {"ifinouterspace", 0, keyword_kind::condition},
    {"ifnotmoving", 0, keyword_kind::condition},
    {"respawnhitag", 0, keyword_kind::command},
    {"tip", 0, keyword_kind::command},
    {"ifspritepal", 1, keyword_kind::condition},
    {"money", 1, keyword_kind::command},
    {"soundonce", 1, keyword_kind::command},
    {"addkills", 1, keyword_kind::command},
    {"stopsound", 1, keyword_kind::command},
    {"ifawayfromwall", 0, keyword_kind::condition},
    {"ifcanseetarget", 0, keyword_kind::condition},
    {"globalsound", 1, keyword_kind::command},
    {"lotsofglass", 1, keyword_kind::command},
    {"ifgotweaponce", 1, keyword_kind::condition},
    {"getlastpal", 0, keyword_kind::command},
    {"pkick", 0, keyword_kind::command},
    {"mikesnd", 0, keyword_kind::command},
    {"useractor", 0, keyword_kind::definition},
    {"sizeat", 2, keyword_kind::command},
    {"addstrength", 1, keyword_kind::command},
    {"cstator", 1, keyword_kind::command},
    {"mail", 1, keyword_kind::command},
    {"paper", 1, keyword_kind::command},
    {"tossweapon", 0, keyword_kind::command},
    {"sleeptime", 1, keyword_kind::command},
    {"nullop", 0, keyword_kind::command},
    {"definevolumename", 0, keyword_kind::definition},
    {"defineskillname", 0, keyword_kind::definition},
    {"ifnosounds", 0, keyword_kind::condition},
    {"clipdist", 1, keyword_kind::command},
    {"ifangdiffl", 1, keyword_kind::condition},
}};

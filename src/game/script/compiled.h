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

enum opcode : int32_t {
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

inline constexpr int keyword_count = 112;
inline constexpr std::array<const char*, keyword_count> con_keywords = {"definelevelname",
                                                                        "actor",
                                                                        "addammo",
                                                                        "ifrnd",
                                                                        "enda",
                                                                        "ifcansee",
                                                                        "ifhitweapon",
                                                                        "action",
                                                                        "ifpdistl",
                                                                        "ifpdistg",
                                                                        "else",
                                                                        "strength",
                                                                        "break",
                                                                        "shoot",
                                                                        "palfrom",
                                                                        "sound",
                                                                        "fall",
                                                                        "state",
                                                                        "ends",
                                                                        "define",
                                                                        "//",
                                                                        "ifai",
                                                                        "killit",
                                                                        "addweapon",
                                                                        "ai",
                                                                        "addphealth",
                                                                        "ifdead",
                                                                        "ifsquished",
                                                                        "sizeto",
                                                                        "{",
                                                                        "}",
                                                                        "spawn",
                                                                        "move",
                                                                        "ifwasweapon",
                                                                        "ifaction",
                                                                        "ifactioncount",
                                                                        "resetactioncount",
                                                                        "debris",
                                                                        "pstomp",
                                                                        "/*",
                                                                        "cstat",
                                                                        "ifmove",
                                                                        "resetplayer",
                                                                        "ifonwater",
                                                                        "ifinwater",
                                                                        "ifcanshoottarget",
                                                                        "ifcount",
                                                                        "resetcount",
                                                                        "addinventory",
                                                                        "ifactornotstayput",
                                                                        "hitradius",
                                                                        "ifp",
                                                                        "count",
                                                                        "ifactor",
                                                                        "music",
                                                                        "include",
                                                                        "ifstrength",
                                                                        "definesound",
                                                                        "guts",
                                                                        "ifspawnedby",
                                                                        "gamestartup",
                                                                        "wackplayer",
                                                                        "ifgapzl",
                                                                        "ifhitspace",
                                                                        "ifoutside",
                                                                        "ifmultiplayer",
                                                                        "operate",
                                                                        "ifinspace",
                                                                        "debug",
                                                                        "endofgame",
                                                                        "ifbulletnear",
                                                                        "ifrespawn",
                                                                        "iffloordistl",
                                                                        "ifceilingdistl",
                                                                        "spritepal",
                                                                        "ifpinventory",
                                                                        "betaname",
                                                                        "cactor",
                                                                        "ifphealthl",
                                                                        "definequote",
                                                                        "quote",
                                                                        "ifinouterspace",
                                                                        "ifnotmoving",
                                                                        "respawnhitag",
                                                                        "tip",
                                                                        "ifspritepal",
                                                                        "money",
                                                                        "soundonce",
                                                                        "addkills",
                                                                        "stopsound",
                                                                        "ifawayfromwall",
                                                                        "ifcanseetarget",
                                                                        "globalsound",
                                                                        "lotsofglass",
                                                                        "ifgotweaponce",
                                                                        "getlastpal",
                                                                        "pkick",
                                                                        "mikesnd",
                                                                        "useractor",
                                                                        "sizeat",
                                                                        "addstrength",
                                                                        "cstator",
                                                                        "mail",
                                                                        "paper",
                                                                        "tossweapon",
                                                                        "sleeptime",
                                                                        "nullop",
                                                                        "definevolumename",
                                                                        "defineskillname",
                                                                        "ifnosounds",
                                                                        "clipdist",
                                                                        "ifangdiffl"};

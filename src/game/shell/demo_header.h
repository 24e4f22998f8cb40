// The demo file's header: 690 bytes of version 119 (older versions lack the archives' CRCs), then one
// mouse-aiming byte and, for version 119, a 48-byte weapon order per player. Read and written field by field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr int demo_header_bytes = 690;

struct demoheaderrec {
  uint32_t records;  // input records in the file: ticks x players
  uint8_t version;
  std::array<uint32_t, 4> groupcrcs;  // version 119 only
  uint8_t volume, level, skill, gametype, friendlyfire;
  uint16_t players;
  uint16_t monstersoff;
  int32_t respawnmonsters, respawnitems, respawninventory, playerai;
  std::array<std::array<char, 32>, 16> names;  // terminated
  int32_t runmode;
  std::array<char, 128> usermap;  // terminated
  std::array<uint8_t, 16> mouseaim;
  std::array<std::array<int32_t, 12>, 16> weaponorders;  // version 119 only
};

bool is_old_demo_version(uint8_t version);

// The bytes of a header (version 119).
std::vector<uint8_t> encode_demo_header(const demoheaderrec& header);

// The size of a header of that version for that many players (the per-player fields included).
int32_t demo_header_size(uint8_t version, int32_t players);

// The fields a header holds, checked: players 1..16, volume 0..3, level 0..10, skill 0..4, game type 0..2,
// weapon numbers 0..11, nothing cut short. Texts are terminated. Nothing for a header that fails.
std::optional<demoheaderrec> decode_demo_header(std::span<const uint8_t> bytes);

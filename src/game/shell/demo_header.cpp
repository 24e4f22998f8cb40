// The demo header's codec.
#include "game/shell/demo_header.h"
#include "game/content/weapons.h"

#include "base/bytes.h"
#include "game/players/running_game.h"

namespace {

// Turns a demo header into bytes and back, field by field, and gives its size so that a reader can
// find where the input records begin. The encoder, the decoder and demo_header_size have to agree
// on field order and widths, so a change to one must be made in all three.
constexpr int per_player_bytes_119 = 1 + 48;
constexpr int per_player_bytes_old = 1;

}  // namespace

bool is_old_demo_version(uint8_t version) {
  for (const uint8_t v : v13_versions)
    if (version == v) return true;
  for (const uint8_t v : later_versions)
    if (version == v) return true;
  return false;
}

// For two players, own_version gives 690 + 2 * 49 = 788 bytes; an older version lacks the four
// CRCs and the weapon orders, so 690 - 16 + 2 = 676.
int32_t demo_header_size(uint8_t version, int32_t players) {
  if (version == own_version) return demo_header_bytes + players * per_player_bytes_119;
  return demo_header_bytes - 16 + players * per_player_bytes_old;
}

std::vector<uint8_t> encode_demo_header(const demoheaderrec& h) {
  ByteWriter w;
  w.u32(h.records);
  // The version written is own_version whatever h.version holds, because the layout that follows
  // is that version's.
  w.u8(own_version);
  for (uint32_t crc : h.groupcrcs) w.u32(crc);
  w.u8(h.volume), w.u8(h.level), w.u8(h.skill), w.u8(h.gametype), w.u8(h.friendlyfire);
  w.u16(h.players);
  w.u16(h.monstersoff);
  w.s32(h.respawnmonsters), w.s32(h.respawnitems), w.s32(h.respawninventory), w.s32(h.playerai);
  for (const auto& name : h.names) w.bytes(name.data(), name.size());
  w.s32(h.runmode);
  w.bytes(h.usermap.data(), h.usermap.size());
  for (int p = 0; p < h.players && p < 16; ++p) {
    w.u8(h.mouseaim[p]);
    for (int32_t weapon : h.weaponorders[p]) w.s32(weapon);
  }
  return w.data();
}

std::optional<demoheaderrec> decode_demo_header(std::span<const uint8_t> bytes) {
  ByteReader r(bytes);
  demoheaderrec h{};
  h.records = r.u32();
  h.version = r.u8();
  const bool current = h.version == own_version;
  if (current)
    for (uint32_t& crc : h.groupcrcs) crc = r.u32();
  // The comma operator evaluates left to right, so the bytes are taken in file order.
  h.volume = r.u8(), h.level = r.u8(), h.skill = r.u8(), h.gametype = r.u8(), h.friendlyfire = r.u8();
  h.players = r.u16();
  h.monstersoff = r.u16();
  h.respawnmonsters = r.s32(), h.respawnitems = r.s32(), h.respawninventory = r.s32(), h.playerai = r.s32();
  for (auto& name : h.names) {
    r.bytes(name.data(), name.size());
    name.back() = '\0';
  }
  h.runmode = r.s32();
  r.bytes(h.usermap.data(), h.usermap.size());
  h.usermap.back() = '\0';
  // The player count has to pass here before the loop below uses it to index the 16-entry arrays.
  if (!r.ok() || h.players < 1 || h.players > 16 || h.volume > 3 || h.level > 10 || h.skill > skill::highest ||
      h.gametype > 2)
    return std::nullopt;
  for (int p = 0; p < h.players; ++p) {
    h.mouseaim[p] = r.u8();
    if (!current) continue;
    for (int32_t& weapon : h.weaponorders[p]) {
      weapon = r.s32();
      if (!weapon::valid(weapon)) return std::nullopt;
    }
  }
  // The per-player reads come after the first check, so a file cut short among them is caught
  // here.
  if (!r.ok()) return std::nullopt;
  return h;
}

// The world hash.
#include "support/world_hash.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/crc.h"
#include "engine/render/screen.h"
#include "engine/world/trig.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_identity.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

template <typename T>
uint32_t add(uint32_t crc, const T& value) {
  return crc32update(&value, sizeof value, crc);
}

template <typename T>
uint32_t crc_of(const T& value) {
  return add(0, value);
}

bool is_cloud_ceiling(int16_t sector) {
  for (int32_t i = 0; i < cloudsectorcount && i < static_cast<int32_t>(cloudsectors.size()); ++i)
    if (cloudsectors[i] == sector) return true;
  return false;
}

// A count of the game clamped to the room of its table.
int32_t clamped(int32_t count, size_t room) { return std::clamp<int32_t>(count, 0, static_cast<int32_t>(room)); }

int32_t players_in_game() { return std::clamp<int32_t>(gameplayers, 1, max_players); }

// The single values of the game, each one record.
struct NamedValue {
  const char* name;
  const void* at;
  size_t size;
};

template <typename T>
constexpr NamedValue named(const char* name, const T& value) {
  return {name, &value, sizeof value};
}

constexpr std::array world_values{
    // the clocks and the random numbers
    named("randstate", randstate), named("gameclock", gameclock), named("tickparity", tickparity),
    named("tickrandom", tickrandom), named("pausemode", pausemode),
    // the map and the players in it
    named("mapsectorcount", mapsectorcount), named("mapwallcount", mapwallcount), named("gameplayers", gameplayers),
    named("netplayercount", netplayercount), named("playerlisthead", playerlisthead),
    named("playerlistnext", playerlistnext), named("startspotcount", startspotcount),
    // the rules of the game
    named("gametype", gametype), named("curvolume", curvolume), named("curlevel", curlevel),
    named("curskill", curskill), named("respawnmonsters", respawnmonsters), named("respawnitems", respawnitems),
    named("respawninventory", respawninventory), named("friendlyfire", friendlyfire), named("monstersoff", monstersoff),
    named("tripwire_mode", tripwire_mode), named("godmode", godmode), named("passwalls", passwalls),
    named("moneymode", moneymode),
    // the level's flow
    named("enteredlevel", enteredlevel), named("episodeended", episodeended), named("returnlevel", returnlevel),
    named("secretlevel", secretlevel),
    // the machinery
    named("quake_timer", quake_timer), named("camerascreen", camerascreen),
    named("skipnextsectorsound", skipnextsectorsound), named("cycling_count", cycling_count),
    named("activewallcount", activewallcount), named("mover_wall_count", mover_wall_count),
    named("heightanimcount", heightanimcount), named("debris_queue_pos", debris_queue_pos),
    named("debris_queue_size", debris_queue_size), named("mirrorcount", mirrorcount),
    named("cloudsectorcount", cloudsectorcount),
    // the sky
    named("skytilebits", skytilebits), named("skyyscale", skyyscale), named("skytileoffsets", skytileoffsets)};

uint32_t sprite_crc(int16_t i) { return add(add(add(0, i), world_part_of_sprite(i)), world_part_of_actor(i)); }

// A list of one family of sprite lists, in its order, with each sprite's link back; none when it is empty.
std::optional<uint32_t> list_crc(const std::array<int16_t, max_sectors + 1>& head,
                                 const std::array<int16_t, max_sprites>& next,
                                 const std::array<int16_t, max_sprites>& prev, int32_t list) {
  std::array<int16_t, 2 * max_sprites> chain;
  size_t length = 0;
  for (int16_t s = head[list]; valid_sprite(s) && length < chain.size(); s = next[s]) {
    chain[length++] = s;
    chain[length++] = prev[s];
  }
  if (length == 0) return std::nullopt;
  return crc32update(chain.data(), length * sizeof chain[0], 0);
}

// A table of records: its kind and name, how many entries it may have now, and the CRC of an entry, none for
// an entry that is not in use.
struct Table {
  WorldRecord::kind what;
  const char* name;
  int32_t (*entries)();
  std::optional<uint32_t> (*entry)(int32_t index);
};

constexpr std::array<Table, WorldRecord::kind_count> tables{{
    {WorldRecord::value, "", [] { return static_cast<int32_t>(world_values.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc32update(world_values[i].at, world_values[i].size, 0); }},
    {WorldRecord::player, "player", players_in_game,
     [](int32_t p) -> std::optional<uint32_t> { return crc_of(world_part_of_player(p)); }},
    {WorldRecord::weapon_order, "weapon order of player", players_in_game,
     [](int32_t p) -> std::optional<uint32_t> { return crc_of(playerweaponorder[p]); }},
    {WorldRecord::frags, "frags of player", players_in_game,
     [](int32_t p) -> std::optional<uint32_t> { return crc_of(fragmatrix[p]); }},
    {WorldRecord::start_spot, "start spot", [] { return clamped(startspotcount, startspots.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(startspots[i]); }},
    {WorldRecord::sprite, "sprite", [] { return max_sprites; },
     [](int32_t i) -> std::optional<uint32_t> {
       if (!sprite_in_use(i)) return std::nullopt;
       return sprite_crc(static_cast<int16_t>(i));
     }},
    {WorldRecord::sector_list, "sprites of sector", [] { return max_sectors + 1; },
     [](int32_t i) { return list_crc(sectorspritehead, sectorspritenext, sectorspriteprev, i); }},
    {WorldRecord::status_list, "sprites of status", [] { return max_sectors + 1; },
     [](int32_t i) { return list_crc(statusspritehead, statusspritenext, statusspriteprev, i); }},
    {WorldRecord::sector, "sector", [] { return clamped(mapsectorcount, max_sectors); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(world_part_of_sector(static_cast<int16_t>(i))); }},
    {WorldRecord::wall, "wall", [] { return clamped(mapwallcount, max_walls); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(walls[i]); }},
    {WorldRecord::cycling_sector, "cycling sector", [] { return clamped(cycling_count, cycling_sectors.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(cycling_sectors[i]); }},
    {WorldRecord::active_wall, "active wall", [] { return clamped(activewallcount, activewalls.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(activewalls[i]); }},
    {WorldRecord::mover_wall, "mover wall", [] { return clamped(mover_wall_count, max_mover_walls); },
     [](int32_t i) -> std::optional<uint32_t> { return add(crc_of(mover_wall_dx[i]), mover_wall_dy[i]); }},
    {WorldRecord::height_anim, "height animation", [] { return clamped(heightanimcount, max_height_anims); },
     [](int32_t i) -> std::optional<uint32_t> {
       return add(add(add(crc_of(heightanimsector[i]), heightanimtarget[i]), heightanimgoal[i]), heightanimspeed[i]);
     }},
    {WorldRecord::debris, "debris queue entry", [] { return clamped(debris_queue_size, debris_queue.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(debris_queue[i]); }},
    {WorldRecord::mirror, "mirror", [] { return clamped(mirrorcount, max_mirrors); },
     [](int32_t i) -> std::optional<uint32_t> { return add(crc_of(mirrorwall[i]), mirrorsector[i]); }},
    {WorldRecord::cloud_ceiling, "cloud ceiling", [] { return clamped(cloudsectorcount, cloudsectors.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(cloudsectors[i]); }},
}};

constexpr bool in_kind_order() {
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].what != i) return false;
  return true;
}
static_assert(in_kind_order(), "a record's kind is its table's place");

}  // namespace

spriterec world_part_of_sprite(int16_t index) {
  spriterec sprite = sprites[index];
  if (sprite.tile == tile::player) sprite.offy = 0;
  if (sprite.tile == control_tile::effector && sprite.lotag == effector::demo_camera)
    sprite.cstat = sprite.scalex = sprite.scaley = 0;
  return sprite;
}

actorrec world_part_of_actor(int16_t sprite) {
  actorrec actor = actors[sprite];
  actor.shown_tile = 0;
  if (sprites[sprite].tile == control_tile::sector_sound && sprites[sprite].status == status::ambient)
    actor.work[0] = actor.work[1] = 0;
  return actor;
}

sectorrec world_part_of_sector(int16_t index) {
  sectorrec sector = sectors[index];
  if (is_cloud_ceiling(index)) sector.ceilpanx = sector.ceilpany = 0;
  return sector;
}

playerrec world_part_of_player(int32_t index) {
  playerrec player = players[index];
  player.viewvis = 0;
  player.splatx = {}, player.splaty = {};
  if (player.splattime == 0) player.splatcount = 0;
  if (player.flashtime <= 0) player.flashrgb = {};
  player.quotenum = player.quotetime = 0;
  player.sideglance = player.screentilt = 0;
  if (index == myconnectindex) player.mode = 0;
  player.isbot = 0;
  return player;
}

uint32_t world_hash() {
  uint32_t crc = 0;
  for (const WorldRecord& record : world_records()) crc = add(add(add(crc, record.what), record.index), record.crc);
  return crc;
}

std::vector<WorldRecord> world_records() {
  std::vector<WorldRecord> records;
  for (const Table& table : tables) {
    const int32_t entries = table.entries();
    for (int32_t i = 0; i < entries; ++i)
      if (const std::optional<uint32_t> crc = table.entry(i))
        records.push_back({table.what, static_cast<int16_t>(i), *crc});
  }
  return records;
}

std::string record_name(WorldRecord::kind what, int16_t index) {
  if (what == WorldRecord::value)
    return index >= 0 && static_cast<size_t>(index) < world_values.size() ? world_values[index].name : "value";
  if (what >= WorldRecord::kind_count) return "record " + std::to_string(index);
  if (index == free_list && what == WorldRecord::sector_list) return "free sprites by sector";
  if (index == free_list && what == WorldRecord::status_list) return "free sprites by status";
  return std::string(tables[what].name) + " " + std::to_string(index);
}

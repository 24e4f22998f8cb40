// The world hash.
#include "support/world_hash.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <tuple>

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

// Turns the state of the game into records of a kind, an index and a CRC, and folds them into one
// hash, so that two runs can be compared and a difference traced to a field. world_records walks
// one table per kind, which says how many entries there are and gives the CRC of each. The
// world_part_of functions copy a record and clear what the comparison leaves out; the CRCs and
// record_contents both use them, so they agree. differing_fields then splits two such contents by
// field lists that are checked at compile time.
template <typename T>
uint32_t add(uint32_t crc, const T& value) {
  return crc32update(&value, sizeof value, crc);
}

// Starts a new chain at 0, which add can carry on. The bytes are hashed as they lie in memory, so
// padding inside a value would count too.
template <typename T>
uint32_t crc_of(const T& value) {
  return add(0, value);
}

// Searches the part of the table in use; the second bound keeps a count larger than the table from
// reading past its end.
bool is_cloud_ceiling(int16_t sector) {
  for (int32_t i = 0; i < cloudsectorcount && i < static_cast<int32_t>(cloudsectors.size()); ++i)
    if (cloudsectors[i] == sector) return true;
  return false;
}

// A count of the game clamped to the room of its table.
int32_t clamped(int32_t count, size_t room) { return std::clamp<int32_t>(count, 0, static_cast<int32_t>(room)); }

// At least one, so that player 0 is recorded even while gameplayers is 0, and at most the room of
// the player tables.
int32_t players_in_game() { return std::clamp<int32_t>(gameplayers, 1, max_players); }

// The single values of the game, each one record.
struct NamedValue {
  const char* name;
  // Points at the live global, so the table is a compile-time constant while each hash reads the
  // value of the moment.
  const void* at;
  size_t size;
};

// Keeps the address of its argument, so that must be an object that lives as long as the program,
// not a temporary.
template <typename T>
constexpr NamedValue named(const char* name, const T& value) {
  return {name, &value, sizeof value};
}

// An entry's place here is the index of its record, and record_name looks the name up by the same
// place. Inserting a value in the middle therefore renumbers those after it and changes the hash,
// even when the game state is the same.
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

// Chains the index, the sprite record and the actor record in that order, the last two as the
// world_part_of functions leave them.
uint32_t sprite_crc(int16_t i) { return add(add(add(0, i), world_part_of_sprite(i)), world_part_of_actor(i)); }

// A list of one family of sprite lists, in its order, with each sprite's link back; none when it is empty.
std::optional<uint32_t> list_crc(const std::array<int16_t, max_sectors + 1>& head,
                                 const std::array<int16_t, max_sprites>& next,
                                 const std::array<int16_t, max_sprites>& prev, int32_t list) {
  // Two values per sprite. The size also bounds the walk: links that run in a circle stop it when
  // the array is full instead of looping for ever.
  std::array<int16_t, 2 * max_sprites> chain;
  size_t length = 0;
  for (int16_t s = head[list]; valid_sprite(s) && length < chain.size(); s = next[s]) {
    chain[length++] = s;
    // The back link is kept beside the sprite, so a broken one shows even where the forward order
    // is right. A list of 5 and then 9 gives 5, prev[5], 9, prev[9].
    chain[length++] = prev[s];
  }
  if (length == 0) return std::nullopt;
  // Hashes only the part that was filled; the rest of the array is uninitialised and would make
  // the CRC vary.
  return crc32update(chain.data(), length * sizeof chain[0], 0);
}

// A table of records: its kind and name, how many entries it may have now, and the CRC of an entry, none for
// an entry that is not in use.
struct Table {
  WorldRecord::kind what;
  const char* name;
  // A function rather than a number, because many of the counts change during play and have to be
  // read afresh for each walk.
  int32_t (*entries)();
  std::optional<uint32_t> (*entry)(int32_t index);
};

// The rows stand in the order of WorldRecord::kind, so that a kind can serve as an index into
// them. Rows whose length comes from a counter of the game pass it through clamped or
// players_in_game, so that a wild counter cannot lead outside its table. A new kind needs its row
// at the matching place, and also a case in fields_of and record_contents if its fields are to be
// told apart.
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
       // A slot out of use gives no record, so bytes left behind in it do not change the hash.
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
       // One animation is spread over four parallel arrays; chaining them makes a single record of
       // it.
       return add(add(add(crc_of(heightanimsector[i]), heightanimtarget[i]), heightanimgoal[i]), heightanimspeed[i]);
     }},
    {WorldRecord::debris, "debris queue entry", [] { return clamped(debris_queue_size, debris_queue.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(debris_queue[i]); }},
    {WorldRecord::mirror, "mirror", [] { return clamped(mirrorcount, max_mirrors); },
     [](int32_t i) -> std::optional<uint32_t> { return add(crc_of(mirrorwall[i]), mirrorsector[i]); }},
    {WorldRecord::cloud_ceiling, "cloud ceiling", [] { return clamped(cloudsectorcount, cloudsectors.size()); },
     [](int32_t i) -> std::optional<uint32_t> { return crc_of(cloudsectors[i]); }},
}};

// A field of a record: its name, where it lies in the record and how long it is. The elements of an array are
// named one by one, "work[3]".
struct Field {
  const char* name;
  size_t offset;
  size_t size;
  size_t element;  // the size of one element; `size` for a single value
};

// A field of type T at `offset`, an array's elements of their own size.
template <typename T>
constexpr Field field(const char* name, size_t offset) {
  // std::tuple_size is defined for std::array but not for plain numbers, so this tells arrays from
  // single values. A std::array of four int16_t gets size 8 and element 2, an int32_t gets 4 and
  // 4. A built-in array would count as one value.
  if constexpr (requires { typename std::tuple_size<T>::type; })
    return {name, offset, sizeof(T), sizeof(typename T::value_type)};
  else
    return {name, offset, sizeof(T), sizeof(T)};
}

// Takes the name, type and offset from the member itself, so a renamed or resized member cannot
// leave a stale entry behind.
#define FIELD(record, member) field<decltype(record::member)>(#member, offsetof(record, member))

// The entries follow the order of the members in memory, not an order of meaning, because covers
// walks them by offset. The same holds for the lists below.
constexpr std::array sprite_fields{
    FIELD(spriterec, x),      FIELD(spriterec, y),       FIELD(spriterec, z),         FIELD(spriterec, cstat),
    FIELD(spriterec, tile),   FIELD(spriterec, shading), FIELD(spriterec, spritepal), FIELD(spriterec, clipdist),
    FIELD(spriterec, spare),  FIELD(spriterec, scalex),  FIELD(spriterec, scaley),    FIELD(spriterec, offx),
    FIELD(spriterec, offy),   FIELD(spriterec, sector),  FIELD(spriterec, status),    FIELD(spriterec, angle),
    FIELD(spriterec, parent), FIELD(spriterec, velx),    FIELD(spriterec, vely),      FIELD(spriterec, velz),
    FIELD(spriterec, lotag),  FIELD(spriterec, hitag),   FIELD(spriterec, aux)};

// These offsets count from the start of the actor record; they are moved behind the sprite only
// when the two lists are joined.
constexpr std::array actor_fields{
    FIELD(actorrec, zprobe_wait),   FIELD(actorrec, padding),    FIELD(actorrec, hit_tile),
    FIELD(actorrec, hit_angle),     FIELD(actorrec, hit_damage), FIELD(actorrec, hit_source),
    FIELD(actorrec, move_hit),      FIELD(actorrec, scratch),    FIELD(actorrec, stayput_sector),
    FIELD(actorrec, shown_tile),    FIELD(actorrec, sleeptime),  FIELD(actorrec, floor_below),
    FIELD(actorrec, ceiling_above), FIELD(actorrec, goal_x),     FIELD(actorrec, goal_y),
    FIELD(actorrec, prev_x),        FIELD(actorrec, prev_y),     FIELD(actorrec, prev_z),
    FIELD(actorrec, work)};

// ceilpanx and ceilpany are listed although they read 0 for a cloud ceiling, since every byte has
// to be covered.
constexpr std::array sector_fields{
    FIELD(sectorrec, firstwall),    FIELD(sectorrec, wallcount),  FIELD(sectorrec, ceilheight),
    FIELD(sectorrec, floorheight),  FIELD(sectorrec, ceilflags),  FIELD(sectorrec, floorflags),
    FIELD(sectorrec, ceiltile),     FIELD(sectorrec, ceilslope),  FIELD(sectorrec, ceilshading),
    FIELD(sectorrec, ceilpalette),  FIELD(sectorrec, ceilpanx),   FIELD(sectorrec, ceilpany),
    FIELD(sectorrec, floortile),    FIELD(sectorrec, floorslope), FIELD(sectorrec, floorshading),
    FIELD(sectorrec, floorpalette), FIELD(sectorrec, floorpanx),  FIELD(sectorrec, floorpany),
    FIELD(sectorrec, visfactor),    FIELD(sectorrec, spare),      FIELD(sectorrec, lotag),
    FIELD(sectorrec, hitag),        FIELD(sectorrec, aux)};

// Walls are hashed as they stand, without a world_part_of step, so a change in any of these fields
// shows.
constexpr std::array wall_fields{FIELD(wallrec, x),         FIELD(wallrec, y),           FIELD(wallrec, nextpoint),
                                 FIELD(wallrec, otherwall), FIELD(wallrec, othersector), FIELD(wallrec, flags),
                                 FIELD(wallrec, tile),      FIELD(wallrec, masktile),    FIELD(wallrec, shading),
                                 FIELD(wallrec, palette),   FIELD(wallrec, repeatx),     FIELD(wallrec, repeaty),
                                 FIELD(wallrec, panx),      FIELD(wallrec, pany),        FIELD(wallrec, lotag),
                                 FIELD(wallrec, hitag),     FIELD(wallrec, aux)};

// The fields of a player, in four runs of the record's order.
constexpr std::array player_fields_1{
    FIELD(playerrec, mapzoom),        FIELD(playerrec, endspotx),    FIELD(playerrec, endspoty),
    FIELD(playerrec, splatx),         FIELD(playerrec, splaty),      FIELD(playerrec, splatcount),
    FIELD(playerrec, splattime),      FIELD(playerrec, eyex),        FIELD(playerrec, eyey),
    FIELD(playerrec, eyez),           FIELD(playerrec, horizon),     FIELD(playerrec, prevhorizon),
    FIELD(playerrec, prevhorizonadj), FIELD(playerrec, invshowtime), FIELD(playerrec, stridex),
    FIELD(playerrec, stridey),        FIELD(playerrec, preveyex),    FIELD(playerrec, preveyey),
    FIELD(playerrec, preveyez),       FIELD(playerrec, gunbob),      FIELD(playerrec, prevgunbob),
    FIELD(playerrec, velx),           FIELD(playerrec, vely),        FIELD(playerrec, velz),
    FIELD(playerrec, relieftime),     FIELD(playerrec, floorunder),  FIELD(playerrec, ceilingover),
    FIELD(playerrec, leveltime),      FIELD(playerrec, viewvis),     FIELD(playerrec, stepcounter),
    FIELD(playerrec, gunsway),        FIELD(playerrec, flashtime),   FIELD(playerrec, reserved632),
    FIELD(playerrec, idletime),       FIELD(playerrec, mouseaim)};
// Goes on at the byte where the first run ends. The split has no meaning in the record: only the
// joined list is checked, so a member added at a border may go into either run as long as the
// order holds.
constexpr std::array player_fields_2{
    FIELD(playerrec, angle),         FIELD(playerrec, prevangle),      FIELD(playerrec, turnspeed),
    FIELD(playerrec, sector),        FIELD(playerrec, sideglance),     FIELD(playerrec, prevhealth),
    FIELD(playerrec, weaponvariant), FIELD(playerrec, ammo),           FIELD(playerrec, lastattacker),
    FIELD(playerrec, fragcount),     FIELD(playerrec, suicides),       FIELD(playerrec, weapon),
    FIELD(playerrec, prevweapon),    FIELD(playerrec, tipanim),        FIELD(playerrec, horizonadj),
    FIELD(playerrec, queuedweapon),  FIELD(playerrec, decoycharge),    FIELD(playerrec, remoteview),
    FIELD(playerrec, hurtcooldown),  FIELD(playerrec, holddelay),      FIELD(playerrec, jumptime),
    FIELD(playerrec, breath),        FIELD(playerrec, kickanim),       FIELD(playerrec, cardanim),
    FIELD(playerrec, quotetime),     FIELD(playerrec, quotenum),       FIELD(playerrec, cardwall),
    FIELD(playerrec, cardsprite),    FIELD(playerrec, weaponanim),     FIELD(playerrec, keycards),
    FIELD(playerrec, gunangle),      FIELD(playerrec, firstaidcharge), FIELD(playerrec, clinger),
    FIELD(playerrec, cranesprite),   FIELD(playerrec, sprite),         FIELD(playerrec, skysector),
    FIELD(playerrec, thirdperson),   FIELD(playerrec, gunglow),        FIELD(playerrec, punchanim),
    FIELD(playerrec, spinturn),      FIELD(playerrec, codephase),      FIELD(playerrec, wadermarker),
    FIELD(playerrec, pendingdamage), FIELD(playerrec, quickkicktime),  FIELD(playerrec, nightcharge),
    FIELD(playerrec, kicktarget),    FIELD(playerrec, exittimer),      FIELD(playerrec, exitsound)};
constexpr std::array player_fields_3{
    FIELD(playerrec, takenpickups),   FIELD(playerrec, takenpickupcount), FIELD(playerrec, heldactions),
    FIELD(playerrec, screentilt),     FIELD(playerrec, isdead),           FIELD(playerrec, emptyswitchdelay),
    FIELD(playerrec, scubacharge),    FIELD(playerrec, jetfuel),          FIELD(playerrec, steroidcharge),
    FIELD(playerrec, armour),         FIELD(playerrec, decoysprite),      FIELD(playerrec, bobphase),
    FIELD(playerrec, gunraise),       FIELD(playerrec, killerplayer),     FIELD(playerrec, teleporthold),
    FIELD(playerrec, fallbackweapon), FIELD(playerrec, printshade),       FIELD(playerrec, bootcharge),
    FIELD(playerrec, reserved830)};
// The reserved members are named as well, since covers accepts no gap; a difference in one of them
// is reported like any other.
constexpr std::array player_fields_4{
    FIELD(playerrec, fallvoice),   FIELD(playerrec, mode),         FIELD(playerrec, onteleporter),
    FIELD(playerrec, printcount),  FIELD(playerrec, bombthrown),   FIELD(playerrec, jumplatch),
    FIELD(playerrec, firelatch),   FIELD(playerrec, grounded),     FIELD(playerrec, reserved843),
    FIELD(playerrec, invitem),     FIELD(playerrec, exitpal),      FIELD(playerrec, jetlift),
    FIELD(playerrec, onsprite),    FIELD(playerrec, randomspot),   FIELD(playerrec, scubaactive),
    FIELD(playerrec, printpal),    FIELD(playerrec, nightvision),  FIELD(playerrec, holstered),
    FIELD(playerrec, falltime),    FIELD(playerrec, hasweapon),    FIELD(playerrec, invrefresh),
    FIELD(playerrec, reserved898), FIELD(playerrec, viewpalette),  FIELD(playerrec, uselatch),
    FIELD(playerrec, crackanim),   FIELD(playerrec, stepsound),    FIELD(playerrec, colour),
    FIELD(playerrec, landdip),     FIELD(playerrec, secretstotal), FIELD(playerrec, secretsfound),
    FIELD(playerrec, flashrgb),    FIELD(playerrec, enemiestotal), FIELD(playerrec, enemieskilled),
    FIELD(playerrec, recentre),    FIELD(playerrec, reserved917),  FIELD(playerrec, autoaimlevel),
    FIELD(playerrec, autoswitch),  FIELD(playerrec, isbot),        FIELD(playerrec, reserved929)};

#undef FIELD

// The fields of `a` followed by those of `b`, whose offsets are moved on by `shift`.
template <size_t n, size_t m>
constexpr std::array<Field, n + m> joined(const std::array<Field, n>& a, const std::array<Field, m>& b,
                                          size_t shift = 0) {
  std::array<Field, n + m> fields{};
  std::copy(a.begin(), a.end(), fields.begin());
  for (size_t i = 0; i < m; ++i) {
    fields[n + i] = b[i];
    // With a shift of sizeof(spriterec), the first actor field moves from offset 0 to the byte
    // right behind the sprite record.
    fields[n + i].offset += shift;
  }
  return fields;
}

// No shift here, because the four runs already count their offsets from the start of the same
// record.
constexpr auto player_fields =
    joined(joined(joined(player_fields_1, player_fields_2), player_fields_3), player_fields_4);
// A sprite's contents are its sprite record followed by its actor record.
constexpr auto sprite_and_actor_fields = joined(sprite_fields, actor_fields, sizeof(spriterec));

// True when the fields lie one after the other from the record's start to its end, arrays whole elements.
template <size_t count>
constexpr bool covers(const std::array<Field, count>& fields, size_t size) {
  // The end of the fields seen so far, which the next one has to start at. After fields of 4 and 2
  // bytes it is 6; were the second left out of the list, the next would start at 6 while the end
  // is still 4, and the check would fail.
  size_t end = 0;
  for (const Field& f : fields) {
    // The test for a zero element comes before the remainder, which would otherwise divide by
    // zero.
    if (f.offset != end || f.element == 0 || f.size % f.element != 0) return false;
    end += f.size;
  }
  // Catches members missing at the end and padding there, which the loop cannot see.
  return end == size;
}
// These checks fail the build when a record gains a member that its list lacks. They also rule out
// padding between members, whose bytes are not defined and could give equal records different
// CRCs.
static_assert(covers(sprite_fields, sizeof(spriterec)), "every byte of a sprite lies in one named field");
static_assert(covers(actor_fields, sizeof(actorrec)), "every byte of an actor record lies in one named field");
static_assert(covers(sector_fields, sizeof(sectorrec)), "every byte of a sector lies in one named field");
static_assert(covers(wall_fields, sizeof(wallrec)), "every byte of a wall lies in one named field");
static_assert(covers(player_fields, sizeof(playerrec)), "every byte of a player lies in one named field");

// The fields of a kind's contents, none for a kind without them.
std::span<const Field> fields_of(WorldRecord::kind what) {
  switch (what) {
    case WorldRecord::player:
      return player_fields;
    case WorldRecord::sprite:
      return sprite_and_actor_fields;
    case WorldRecord::sector:
      return sector_fields;
    case WorldRecord::wall:
      return wall_fields;
    default:
      return {};
  }
}

template <typename... Records>
std::vector<uint8_t> bytes_of(const Records&... records) {
  // Sized for all the records together, which are then copied one behind the other in the order of
  // the arguments. For a sprite and its actor that is the layout sprite_and_actor_fields
  // describes.
  std::vector<uint8_t> bytes((sizeof records + ...));
  uint8_t* at = bytes.data();
  ((std::memcpy(at, &records, sizeof records), at += sizeof records), ...);
  return bytes;
}

// Holds when row i has the kind with the value i. world_records would work in any order, but
// record_name indexes the table by kind and would give wrong names.
constexpr bool in_kind_order() {
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].what != i) return false;
  return true;
}
static_assert(in_kind_order(), "a record's kind is its table's place");

}  // namespace

spriterec world_part_of_sprite(int16_t index) {
  // A copy, so that clearing fields for the comparison leaves the running game untouched; the
  // other world_part_of functions do the same.
  spriterec sprite = sprites[index];
  if (sprite.tile == tile::player) sprite.offy = 0;
  // Only demo cameras among the effectors lose these fields; for other sprites a change in cstat
  // or scale still counts.
  if (sprite.tile == control_tile::effector && sprite.lotag == effector::demo_camera)
    sprite.cstat = sprite.scalex = sprite.scaley = 0;
  return sprite;
}

actorrec world_part_of_actor(int16_t sprite) {
  actorrec actor = actors[sprite];
  actor.shown_tile = 0;
  // Both conditions must hold: a sector sound sprite outside the ambient list keeps its first two
  // work values in the hash.
  if (sprites[sprite].tile == control_tile::sector_sound && sprites[sprite].status == status::ambient)
    actor.work[0] = actor.work[1] = 0;
  return actor;
}

sectorrec world_part_of_sector(int16_t index) {
  sectorrec sector = sectors[index];
  // Only the ceiling's panning is dropped, and only for sectors in the cloud table; the table
  // itself has records of its own.
  if (is_cloud_ceiling(index)) sector.ceilpanx = sector.ceilpany = 0;
  return sector;
}

playerrec world_part_of_player(int32_t index) {
  playerrec player = players[index];
  player.viewvis = 0;
  player.splatx = {}, player.splaty = {};
  // The positions are always cleared, but the count only once its time has run out, so a count
  // still in use is compared.
  if (player.splattime == 0) player.splatcount = 0;
  // Likewise the colour is compared only while the flash has time left; what remains in it
  // afterwards makes no difference.
  if (player.flashtime <= 0) player.flashrgb = {};
  player.quotenum = player.quotetime = 0;
  player.sideglance = player.screentilt = 0;
  // Only the local player's mode is cleared, so the result depends on which player this process
  // is; the modes of the others are compared.
  if (index == myconnectindex) player.mode = 0;
  player.isbot = 0;
  return player;
}

uint32_t world_hash() {
  uint32_t crc = 0;
  // Kind and index go in with each CRC, so the same contents at another place give another hash.
  // The order of the records counts too.
  for (const WorldRecord& record : world_records()) crc = add(add(add(crc, record.what), record.index), record.crc);
  return crc;
}

std::vector<WorldRecord> world_records() {
  std::vector<WorldRecord> records;
  for (const Table& table : tables) {
    const int32_t entries = table.entries();
    // Entries without a CRC are passed over but keep their number: if sprites 0 and 2 are in use,
    // the records have the indices 0 and 2.
    for (int32_t i = 0; i < entries; ++i)
      if (const std::optional<uint32_t> crc = table.entry(i))
        records.push_back({table.what, static_cast<int16_t>(i), *crc});
  }
  return records;
}

// Copes with any kind and index, so it can name records that do not come from this process. Index
// 0 of the single values gives "randstate", an index beyond them just "value"; player 2 of the
// frags gives "frags of player 2".
std::string record_name(WorldRecord::kind what, int16_t index) {
  if (what == WorldRecord::value)
    return index >= 0 && static_cast<size_t>(index) < world_values.size() ? world_values[index].name : "value";
  // Has to come before the table is indexed below, which has no row for such a kind.
  if (what >= WorldRecord::kind_count) return "record " + std::to_string(index);
  // The list with this index holds the sprites not in use, so it gets a name instead of a sector
  // or status number.
  if (index == free_list && what == WorldRecord::sector_list) return "free sprites by sector";
  if (index == free_list && what == WorldRecord::status_list) return "free sprites by status";
  return std::string(tables[what].name) + " " + std::to_string(index);
}

// Gives the bytes behind a record's CRC, read from the game as it is now, so it has to be called
// before the state moves on. An index out of range and a kind without named fields both give an
// empty result.
std::vector<uint8_t> record_contents(WorldRecord::kind what, int16_t index) {
  switch (what) {
    case WorldRecord::player:
      if (index < 0 || index >= max_players) return {};
      return bytes_of(world_part_of_player(index));
    case WorldRecord::sprite:
      // Checks only that the index is in range; a sprite not in use still gives its bytes, though
      // it has no record.
      if (!valid_sprite(index)) return {};
      return bytes_of(world_part_of_sprite(index), world_part_of_actor(index));
    case WorldRecord::sector:
      if (!valid_sector(index)) return {};
      return bytes_of(world_part_of_sector(index));
    case WorldRecord::wall:
      if (!valid_wall(index)) return {};
      return bytes_of(walls[index]);
    default:
      return {};
  }
}

std::string differing_fields(WorldRecord::kind what, std::span<const uint8_t> a, std::span<const uint8_t> b) {
  const std::span<const Field> fields = fields_of(what);
  // The last field ends where the record does, as covers has shown, so its end is the length both
  // sides must have. The test for an empty list comes first because back() needs an element. Empty
  // contents from record_contents also end here, with no names.
  if (fields.empty() || a.size() != fields.back().offset + fields.back().size || b.size() != a.size()) return "";
  std::string names;
  for (const Field& f : fields)
    for (size_t at = f.offset; at < f.offset + f.size; at += f.element) {
      // Compares element by element, so one changed entry of an array is named alone and not the
      // whole array.
      if (std::memcmp(a.data() + at, b.data() + at, f.element) == 0) continue;
      if (!names.empty()) names += ", ";
      names += f.name;
      // A single value has element equal to size and gets no index. With elements of 4 bytes, a
      // difference 12 bytes into the field gives 12 / 4, so "[3]".
      if (f.element != f.size) names += "[" + std::to_string((at - f.offset) / f.element) + "]";
    }
  return names;
}

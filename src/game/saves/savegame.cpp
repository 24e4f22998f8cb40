// Saved games: one list of the file's blocks over a snapshot of the running level, read into a staging copy
// that is checked whole before it replaces the game.
#include "game/saves/savegame.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "audio/fx.h"
#include "audio/music.h"
#include "base/util.h"
#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/packed.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/config/config.h"
#include "game/content/effector_kinds.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/hud/hud_layout.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/menus/level_entry.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/compiled.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "transport/player_list.h"
#include "transport/transport.h"

std::array<uint8_t, 4> netsaverequest{};

int32_t writerawfile(const char* name, const void* data, int32_t length) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);  // for the player alone
  if (fd < 0) return -1;
  const auto* bytes = static_cast<const uint8_t*>(data);
  int32_t done = 0;
  while (done < length) {
    const ssize_t wrote = ::write(fd, bytes + done, static_cast<size_t>(length - done));
    if (wrote <= 0) break;
    done += static_cast<int32_t>(wrote);
  }
  return ::close(fd) == 0 && done >= length ? 0 : -1;
}

namespace {

// Everything the file holds, in the order of its blocks; addresses of the script as byte offsets.
struct savesnapshot {
  int32_t version, players;
  std::array<char, 19> title;
  int32_t volume, level, skill;
  std::array<uint8_t, thumbnail_bytes> picture;
  int16_t wallcount;
  std::array<wallrec, max_walls> walls;
  int16_t sectorcount;
  std::array<sectorrec, max_sectors> sectors;
  std::array<spriterec, max_sprites> sprites;
  std::array<int16_t, max_sectors + 1> secthead;
  std::array<int16_t, max_sprites> sectprev, sectnext;
  std::array<int16_t, max_sectors + 1> stathead;
  std::array<int16_t, max_sprites> statprev, statnext;
  int16_t cyclingcount;
  std::array<cyclingrec, max_cycling_sectors> cycling;
  std::array<playerrec, max_players> players_;
  std::array<startspotrec, 16> startspots_;
  int16_t activecount;
  std::array<activewallrec, max_active_walls> active;
  std::array<int32_t, max_mover_walls> moverdx, moverdy;
  int16_t debrispos, debrissize;
  std::array<int16_t, 1024> debris;
  int16_t mirrors;
  std::array<int16_t, max_mirrors> mirrorwalls, mirrorsectors;
  std::array<uint8_t, max_sectors / 8> seensectors;
  std::array<uint8_t, max_tiles> useractorkinds;
  std::array<char, 128> usermap;
  int16_t clouds;
  std::array<int16_t, 128> cloudsect, cloudpanx, cloudpany;
  std::array<uint8_t, script_words> codeflags;
  std::array<int32_t, script_words> code;
  std::array<int32_t, max_tiles> actorheads;
  std::array<uint8_t, max_sprites> actorflags;
  std::array<actorrec, max_sprites> actors_;
  int32_t clock;
  int16_t skybits;
  std::array<int16_t, 256> skyoffsets;
  int32_t animcount;
  std::array<int16_t, max_height_anims> animsector;
  std::array<int32_t, max_height_anims> animtarget, animgoal, animspeed;
  uint8_t quake;
  int16_t returnlevel_, secretlevel_;
  int32_t respawnmonsters_, respawnitems_, respawninventory_;
  uint8_t god;
  int32_t runmode, crosshairs, monstersoff_;
  int16_t enteredlevel_;
  uint8_t episodeended_;
  int32_t gametype_, markers_, friendlyfire_;
  int16_t camerascreen_, listhead;
  std::array<int16_t, 16> listnext;
  uint8_t spotcount;
  std::array<std::array<int16_t, 16>, 16> frags;
  int32_t seed;
  int16_t tickrandom_;
  int32_t skyscale;
};

// The blocks in file order. The visitor takes (name, address, element size, count, record size), where the
// record size is that of one entry of the array behind the block, for telling which entry differs.
template <class Visit>
bool forblocks(savesnapshot& s, Visit&& v) {
  auto one = [&](const char* name, auto& value) {
    return v(name, &value, static_cast<int32_t>(sizeof value), 1, static_cast<int32_t>(sizeof value));
  };
  auto many = [&](const char* name, auto& array) {
    return v(name, array.data(), static_cast<int32_t>(sizeof array[0]), static_cast<int32_t>(array.size()),
             static_cast<int32_t>(sizeof array[0]));
  };
  auto bytes = [&](const char* name, auto& array) {
    return v(name, array.data(), static_cast<int32_t>(sizeof array), 1, static_cast<int32_t>(sizeof array[0]));
  };
  // The queue holds as many entries as its size says, known only once the size is read.
  auto queue = [&] {
    const int32_t count = std::clamp<int32_t>(s.debrissize, 0, static_cast<int32_t>(s.debris.size()));
    return v("debris_queue", s.debris.data(), 2, count, 2);
  };
  return one("version", s.version) && one("gameplayers", s.players) && bytes("title", s.title) &&
         one("curvolume", s.volume) && one("curlevel", s.level) && one("curskill", s.skill) &&
         v("picture", s.picture.data(), 160, 100, 160) && one("wall count", s.wallcount) && many("walls", s.walls) &&
         one("sector count", s.sectorcount) && many("sectors", s.sectors) && many("sprites", s.sprites) &&
         many("sector sprite heads", s.secthead) && many("sector sprite previous", s.sectprev) &&
         many("sector sprite next", s.sectnext) && many("status heads", s.stathead) &&
         many("status previous", s.statprev) && many("status next", s.statnext) &&
         one("cycling_count", s.cyclingcount) && many("cycling_sectors", s.cycling) && bytes("players", s.players_) &&
         bytes("startspots", s.startspots_) && one("activewallcount", s.activecount) &&
         bytes("activewalls", s.active) && many("mover_wall_dx", s.moverdx) && many("mover_wall_dy", s.moverdy) &&
         one("debris_queue_pos", s.debrispos) && one("debris_queue_size", s.debrissize) && queue() &&
         one("mirrorcount", s.mirrors) && many("mirrorwall", s.mirrorwalls) && many("mirrorsector", s.mirrorsectors) &&
         many("seensectorbits", s.seensectors) && many("useractor_kind", s.useractorkinds) &&
         bytes("usermapname", s.usermap) && one("cloudsectorcount", s.clouds) && bytes("cloudsectors", s.cloudsect) &&
         bytes("cloudx", s.cloudpanx) && bytes("cloudy", s.cloudpany) && many("script address flags", s.codeflags) &&
         many("con_code", s.code) && many("actor_code", s.actorheads) && many("actor address flags", s.actorflags) &&
         many("actors", s.actors_) && one("gameclock", s.clock) && one("skytilebits", s.skybits) &&
         many("skytileoffsets", s.skyoffsets) && one("heightanimcount", s.animcount) &&
         many("heightanimsector", s.animsector) && many("heightanimtarget", s.animtarget) &&
         many("heightanimgoal", s.animgoal) && many("heightanimspeed", s.animspeed) && one("quake_timer", s.quake) &&
         one("returnlevel", s.returnlevel_) && one("secretlevel", s.secretlevel_) &&
         one("respawnmonsters", s.respawnmonsters_) && one("respawnitems", s.respawnitems_) &&
         one("respawninventory", s.respawninventory_) && one("godmode", s.god) && one("RunMode", s.runmode) &&
         one("Crosshairs", s.crosshairs) && one("monstersoff", s.monstersoff_) &&
         one("enteredlevel", s.enteredlevel_) && one("episodeended", s.episodeended_) && one("gametype", s.gametype_) &&
         one("markers", s.markers_) && one("friendlyfire", s.friendlyfire_) && one("camerascreen", s.camerascreen_) &&
         one("playerlisthead", s.listhead) && bytes("playerlistnext", s.listnext) &&
         one("startspotcount", s.spotcount) && bytes("fragmatrix", s.frags) && one("randstate", s.seed) &&
         one("tickrandom", s.tickrandom_) && one("skyyscale", s.skyscale);
}

constexpr std::array<int, 3> address_work_words{1, 4, 5};

int32_t to_offset(int32_t address) { return address - script_address_base; }
bool is_offset(int32_t offset) { return offset >= 0 && offset < 4 * script_words && (offset & 3) == 0; }

void capture(savesnapshot& s, int32_t slot) {
  s.version = own_version;
  s.players = gameplayers;
  s.title.fill(0);
  // A title of 19 characters fills the block without an end; every reader ends it.
  if (slot >= 0 && slot < static_cast<int32_t>(savetitles.size())) {
    const char* title = savetitles[static_cast<size_t>(slot)].data();
    std::memcpy(s.title.data(), title, strnlen(title, s.title.size()));
  }
  s.volume = curvolume, s.level = curlevel, s.skill = curskill;
  s.picture.fill(0);
  if (const uint8_t* pixels = tilepixels[tile::save_thumbnail];
      pixels && tilewidth[tile::save_thumbnail] * tileheight[tile::save_thumbnail] >= thumbnail_bytes)
    std::memcpy(s.picture.data(), pixels, thumbnail_bytes);
  s.wallcount = mapwallcount, s.walls = walls, s.sectorcount = mapsectorcount, s.sectors = sectors;
  s.sprites = sprites;
  s.secthead = sectorspritehead, s.sectprev = sectorspriteprev, s.sectnext = sectorspritenext;
  s.stathead = statusspritehead, s.statprev = statusspriteprev, s.statnext = statusspritenext;
  s.cyclingcount = cycling_count, s.cycling = cycling_sectors;
  s.players_ = players, s.startspots_ = startspots;
  s.activecount = activewallcount, s.active = activewalls;
  s.moverdx = mover_wall_dx, s.moverdy = mover_wall_dy;
  s.debrispos = debris_queue_pos, s.debrissize = static_cast<int16_t>(debris_queue_size), s.debris = debris_queue;
  s.mirrors = mirrorcount, s.mirrorwalls = mirrorwall, s.mirrorsectors = mirrorsector;
  s.seensectors = seensectorbits, s.useractorkinds = useractor_kind;
  std::memcpy(s.usermap.data(), usermapname, s.usermap.size());
  s.usermap.back() = '\0';
  s.clouds = cloudsectorcount, s.cloudsect = cloudsectors, s.cloudpanx = cloudx, s.cloudpany = cloudy;
  for (int i = 0; i < script_words; ++i) {
    s.codeflags[i] = is_script_address(con_code[i]) ? 1 : 0;
    s.code[i] = s.codeflags[i] ? to_offset(con_code[i]) : con_code[i];
  }
  for (int t = 0; t < max_tiles; ++t) s.actorheads[t] = actor_code[t] ? to_offset(actor_code[t]) : 0;
  s.actors_ = actors;
  for (int i = 0; i < max_sprites; ++i) {
    s.actorflags[i] = 0;
    const int16_t tile = sprites[i].tile;
    if (!valid_tile(tile) || actor_code[tile] == 0) continue;
    for (size_t b = 0; b < address_work_words.size(); ++b) {
      int32_t& word = s.actors_[i].work[address_work_words[b]];
      if (!is_script_address(word)) continue;
      s.actorflags[i] |= static_cast<uint8_t>(1 << b);
      word = to_offset(word);
    }
  }
  s.clock = gameclock, s.skybits = skytilebits, s.skyoffsets = skytileoffsets;
  s.animcount = heightanimcount, s.animsector = heightanimsector, s.animtarget = heightanimtarget;
  s.animgoal = heightanimgoal, s.animspeed = heightanimspeed;
  s.quake = quake_timer, s.returnlevel_ = returnlevel, s.secretlevel_ = secretlevel;
  s.respawnmonsters_ = respawnmonsters, s.respawnitems_ = respawnitems, s.respawninventory_ = respawninventory;
  s.god = godmode, s.runmode = RunMode, s.crosshairs = Crosshairs, s.monstersoff_ = monstersoff;
  s.enteredlevel_ = enteredlevel, s.episodeended_ = episodeended;
  s.gametype_ = gametype, s.markers_ = markers, s.friendlyfire_ = friendlyfire;
  s.camerascreen_ = camerascreen, s.listhead = playerlisthead, s.listnext = playerlistnext;
  s.spotcount = startspotcount, s.frags = fragmatrix;
  s.seed = randstate, s.tickrandom_ = tickrandom, s.skyscale = skyyscale;
}

bool sprite_or_none(int32_t i) { return i == -1 || valid_sprite(i); }
bool player_or_none(int32_t i) { return i == -1 || valid_player(i); }
bool terminated(std::span<const char> text) { return std::find(text.begin(), text.end(), '\0') != text.end(); }

// The map: counts, the sectors' walls and loops, portals, and the tiles that the drawers look up.
bool map_valid(const savesnapshot& s) {
  if (!in_range(s.wallcount, 0, max_walls) || !in_range(s.sectorcount, 0, max_sectors)) return false;
  const auto sectors_used = std::span(s.sectors).first(static_cast<size_t>(s.sectorcount));
  const auto walls_used = std::span(s.walls).first(static_cast<size_t>(s.wallcount));
  if (!map_records_consistent(sectors_used, walls_used)) return false;
  for (const sectorrec& sector : sectors_used)
    if (!valid_tile(sector.floortile) || !valid_tile(sector.ceiltile)) return false;
  for (const wallrec& wall : walls_used)
    if (!valid_tile(wall.tile) || !valid_tile(wall.masktile)) return false;
  return true;
}

// The sprites in use stand in sectors of the map with tiles of the art, and both families of lists hold
// every slot once, as the records say.
bool sprites_valid(const savesnapshot& s) {
  for (const spriterec& sprite : s.sprites) {
    if (sprite.sector == free_list) continue;
    if (!in_range(sprite.sector, 0, s.sectorcount - 1) || !in_range(sprite.status, 0, free_list - 1) ||
        !valid_tile(sprite.tile))
      return false;
  }
  return spritelists_consistent({s.sprites, s.secthead, s.sectprev, s.sectnext, s.stathead, s.statprev, s.statnext});
}

bool weapon_or_none(int32_t w) { return w == -1 || weapon::valid(w); }

// A player's indices: its sprite, sector and weapons, the sprites it refers to, its counts of splats and
// taken pickups, and the animation counters that pick pictures. A player of the list must have a body.
bool player_valid(const savesnapshot& s, const playerrec& p, bool listed) {
  if (!valid_sprite(p.sprite) || (listed && s.sprites[static_cast<size_t>(p.sprite)].sector == free_list)) return false;
  if (!in_range(p.sector, -1, s.sectorcount - 1) || !in_range(p.skysector, -1, max_sectors - 1)) return false;
  if (!weapon::valid(p.weapon) || !weapon_or_none(p.prevweapon) || !weapon_or_none(p.queuedweapon) ||
      !weapon_or_none(p.fallbackweapon))
    return false;
  for (int32_t sprite : {p.remoteview, p.cardsprite, p.kicktarget, p.decoysprite, p.lastattacker, p.clinger,
                         p.cranesprite, p.wadermarker})
    if (!sprite_or_none(sprite)) return false;
  if (!in_range(p.cardwall, -1, max_walls - 1) || !player_or_none(p.killerplayer)) return false;
  if (!in_range(p.splatcount, 0, static_cast<int32_t>(p.splatx.size())) ||
      !in_range(p.takenpickupcount, 0, static_cast<int32_t>(p.takenpickups.size())))
    return false;
  if (p.invitem > shown_item::last) return false;
  if (!in_range(static_cast<int32_t>(p.viewpalette), 0, static_cast<int32_t>(viewpalette_id::ending))) return false;
  for (int32_t counter : {p.kickanim, p.cardanim, p.tipanim, p.punchanim, p.weaponanim, p.quickkicktime})
    if (counter < 0) return false;
  return in_range(p.gunraise, -10, 10);
}

bool players_valid(const savesnapshot& s) {
  if (!player_or_none(s.listhead) || !std::all_of(s.listnext.begin(), s.listnext.end(), player_or_none)) return false;
  std::array<bool, max_players> listed{};
  int32_t steps = 0;
  for (int16_t p = s.listhead; p != -1; p = s.listnext[static_cast<size_t>(p)]) {
    if (listed[static_cast<size_t>(p)] || ++steps > max_players) return false;  // a loop would never end
    listed[static_cast<size_t>(p)] = true;
  }
  if (s.listhead == -1) return false;
  for (int i = 0; i < max_players; ++i)
    if (!player_valid(s, s.players_[static_cast<size_t>(i)], listed[static_cast<size_t>(i)])) return false;
  for (int i = 0; i < s.spotcount; ++i)
    if (!in_range(s.startspots_[static_cast<size_t>(i)].sector, 0, s.sectorcount - 1)) return false;
  return s.spotcount <= 16;
}

// The game's tables of walls, sectors and sprites refer only to the map's.
bool tables_valid(const savesnapshot& s) {
  auto sector = [&](int32_t i) { return in_range(i, 0, s.sectorcount - 1); };
  auto wall = [&](int32_t i) { return in_range(i, 0, s.wallcount - 1); };
  if (!in_range(s.cyclingcount, 0, max_cycling_sectors) || !in_range(s.activecount, 0, max_active_walls) ||
      !in_range(s.mirrors, 0, max_mirrors) || !in_range(s.clouds, 0, 128))
    return false;
  if (!in_range(s.debrissize, 0, static_cast<int32_t>(s.debris.size())) || s.debrispos < 0 ||
      (s.debrissize > 0 && s.debrispos >= s.debrissize))
    return false;
  for (int i = 0; i < s.activecount; ++i)
    if (!wall(s.active[static_cast<size_t>(i)].wall)) return false;
  for (int i = 0; i < s.cyclingcount; ++i)
    if (!sector(s.cycling[static_cast<size_t>(i)].sector)) return false;
  for (int i = 0; i < s.mirrors; ++i)
    if (!wall(s.mirrorwalls[static_cast<size_t>(i)]) || !sector(s.mirrorsectors[static_cast<size_t>(i)])) return false;
  for (int i = 0; i < s.clouds; ++i)
    if (!sector(s.cloudsect[static_cast<size_t>(i)])) return false;
  for (int i = 0; i < s.debrissize; ++i)
    if (!sprite_or_none(s.debris[static_cast<size_t>(i)])) return false;
  if (!heightanims_valid(s.animcount, s.animsector, s.animtarget, s.sectorcount)) return false;
  for (int i = 0; i < s.animcount; ++i) {
    const worldvalue target = s.animtarget[static_cast<size_t>(i)];
    if (target >= wall_values_base && !wall((target - wall_values_base) / static_cast<int32_t>(sizeof(wallrec))))
      return false;
  }
  return in_range(s.camerascreen_, -1, max_sprites - 1);
}

// Code positions: every flagged word of the script, every actor's entry and every flagged work word is an
// offset of a word inside the code buffer.
bool script_valid(const savesnapshot& s) {
  for (int i = 0; i < script_words; ++i)
    if (s.codeflags[i] > 1 || (s.codeflags[i] && !is_offset(s.code[i]))) return false;
  for (int32_t head : s.actorheads)
    if (head != 0 && !is_offset(head)) return false;
  for (int i = 0; i < max_sprites; ++i)
    for (size_t b = 0; b < address_work_words.size(); ++b)
      if ((s.actorflags[i] & (1 << b)) && !is_offset(s.actors_[i].work[address_work_words[b]])) return false;
  return true;
}

// Every count, index, offset and text that the game will trust, checked before anything is replaced.
bool valid(const savesnapshot& s) {
  if (!terminated(s.usermap)) return false;
  if (!in_range(s.volume, 0, 3) || !in_range(s.level, 0, 10) || !in_range(s.skill, skill::lowest, skill::highest))
    return false;
  return map_valid(s) && sprites_valid(s) && players_valid(s) && tables_valid(s) && script_valid(s);
}

void commit(savesnapshot& s) {
  curvolume = s.volume, curlevel = s.level, curskill = s.skill;
  menuvolume = s.volume, menulevel = s.level, menuskill = s.skill;
  mapwallcount = s.wallcount, walls = s.walls, mapsectorcount = s.sectorcount, sectors = s.sectors;
  sprites = s.sprites;
  sectorspritehead = s.secthead, sectorspriteprev = s.sectprev, sectorspritenext = s.sectnext;
  statusspritehead = s.stathead, statusspriteprev = s.statprev, statusspritenext = s.statnext;
  cycling_count = s.cyclingcount, cycling_sectors = s.cycling;
  players = s.players_, startspots = s.startspots_;
  activewallcount = s.activecount, activewalls = s.active;
  mover_wall_dx = s.moverdx, mover_wall_dy = s.moverdy;
  debris_queue_pos = s.debrispos, debris_queue_size = s.debrissize, debris_queue = s.debris;
  mirrorcount = s.mirrors, mirrorwall = s.mirrorwalls, mirrorsector = s.mirrorsectors;
  seensectorbits = s.seensectors, useractor_kind = s.useractorkinds;
  std::memcpy(usermapname, s.usermap.data(), s.usermap.size());
  cloudsectorcount = s.clouds, cloudsectors = s.cloudsect, cloudx = s.cloudpanx, cloudy = s.cloudpany;
  for (int i = 0; i < script_words; ++i) con_code[i] = s.codeflags[i] ? s.code[i] + script_address_base : s.code[i];
  for (int t = 0; t < max_tiles; ++t) actor_code[t] = s.actorheads[t] ? s.actorheads[t] + script_address_base : 0;
  actors = s.actors_;
  for (int i = 0; i < max_sprites; ++i)
    for (size_t b = 0; b < address_work_words.size(); ++b)
      if (s.actorflags[i] & (1 << b)) actors[i].work[address_work_words[b]] += script_address_base;
  gameclock = s.clock, skytilebits = s.skybits, skytileoffsets = s.skyoffsets;
  heightanimcount = s.animcount, heightanimsector = s.animsector, heightanimtarget = s.animtarget;
  heightanimgoal = s.animgoal, heightanimspeed = s.animspeed;
  quake_timer = s.quake, returnlevel = s.returnlevel_, secretlevel = s.secretlevel_;
  menurespawnmonsters = respawnmonsters = s.respawnmonsters_;
  menurespawnitems = respawnitems = s.respawnitems_;
  menurespawninventory = respawninventory = s.respawninventory_;
  godmode = s.god, RunMode = s.runmode, Crosshairs = s.crosshairs;
  menumonstersoff = monstersoff = s.monstersoff_;
  enteredlevel = s.enteredlevel_, episodeended = s.episodeended_;
  menugametype = gametype = s.gametype_;
  menumarkers = markers = s.markers_;
  menufriendlyfire = friendlyfire = s.friendlyfire_;
  camerascreen = s.camerascreen_, playerlisthead = s.listhead, playerlistnext = s.listnext;
  startspotcount = s.spotcount, fragmatrix = s.frags;
  randstate = s.seed, tickrandom = s.tickrandom_, skyyscale = s.skyscale;
}

bool valid_slot(int32_t slot) { return slot >= 0 && slot <= 9; }

std::string slot_file_name(int32_t slot) {
  const int requester = netsaverequest[3];
  if (netsaverequest[0] == 2 && requester != myconnectindex) {
    std::string name = "gameA_00.sav";
    name[4] = static_cast<char>('A' + slot);
    if (netplayercount < 10) {
      name[7] = static_cast<char>('0' + requester % 10);
    } else {
      name[6] = static_cast<char>('0' + requester / 10 % 10);
      name[7] = static_cast<char>('0' + requester % 10);
    }
    return name;
  }
  std::string name = "game0.sav";
  name[4] = static_cast<char>('0' + slot);
  return name;
}

void resume_clocks() {
  if (demomode != demo_mode::playing_back) {
    lasttickclock = timerclock;
    levelrunning = 1;
  }
}

void showquote_text(int32_t quote, const char* text) {
  std::snprintf(quotetable[static_cast<size_t>(quote)].data(), quote_length, "%s", text);
  showquote(quote, &local_player(), 1);
}

// Writes the snapshot to a temporary file beside the save and moves it into place, so that a failed write
// leaves the earlier save as it was.
bool write_file(savesnapshot& s, const std::string& path) {
  const std::string temporary = path + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = forblocks(s, [file](const char*, void* data, int32_t size, int32_t count, int32_t) {
    return writepacked(data, size, count, file) == 0;
  });
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// The moving-wall tables are stored, their count is not: the effectors and cranes that took entries at the
// level's set-up keep offsets there, few of them zero, so the entries in use run to the last one that is not.
// An effector spawned later takes the entries after them.
int32_t mover_walls_in_use() {
  for (int32_t i = max_mover_walls - 1; i >= 0; --i)
    if (mover_wall_dx[static_cast<size_t>(i)] != 0 || mover_wall_dy[static_cast<size_t>(i)] != 0) return i + 1;
  return 0;
}

void restart_lockstep();

// Rebuilds what the file does not store, once the loaded world is in place.
void rebuild_after_load(bool music_followed_level) {
  playerrec& me = local_player();
  if (me.thirdperson) {
    cameradist = cameraclock = 0;
    me.thirdperson = 1;
  }
  viewedplayer = myconnectindex;
  tileusedbits.fill(0);
  releaseallsounds();
  precachemaptiles();
  loadmarkedtiles();
  if (music_followed_level) currentmusic = static_cast<uint8_t>(curvolume * 11 + curlevel);
  if (currentmusic < levelmusicfiles.size()) startsong(levelmusicfiles[currentmusic].data());
  me.mode = player_mode::in_game;
  demomode = demo_mode::none;
  if (me.jetlift) soundfromsprite(sound::thruster_loop, me.sprite);
  palettechanged = 1;
  // The others keep the palette numbers the file gave them, checked with the players.
  setplayerpalette(&me);
  setviewwindow();
  // The sky is mapped as at a level's entry, which a game loaded before any level of this run never passed.
  skytype = sky_mode::linear;
  FX_SetFPReverbLevel(0);
  if (Out == 1) {
    cover_adult_walls();
  } else if (Out == 0) {
    uncover_adult_walls();
  }
  mover_wall_count = mover_walls_in_use();
  interp_count = 0;
  for (int16_t i = statusspritehead[status::effectors]; i >= 0;) {
    const int16_t next = statusspritenext[static_cast<size_t>(i)];
    const spriterec& effector = sprites[static_cast<size_t>(i)];
    const worldvalue floor = sector_floor(effector.sector);
    const worldvalue ceiling = sector_ceiling(effector.sector);
    switch (effector.lotag) {
      case effector::rotating_sector:
      case effector::flying_turret:
      case effector::subway_engine:
      case effector::swinging_door:
      case effector::subway_car:
      case effector::sliding_sector:
      case effector::bobbing_ceiling:
      case effector::escalator:
      case effector::two_way_train:
        interp_add_sector_walls(i);
        break;
      case effector::transport_elevator:
      case effector::piston:
        interp_add(floor);
        interp_add(ceiling);
        break;
      case effector::ceiling_mover:
        interp_add(ceiling);
        break;
      case effector::floor_mover:
        interp_add(floor);
        break;
      default:
        break;
    }
    i = next;
  }
  interp_save_all();
  for (int i = 0; i < heightanimcount; ++i) interp_add(heightanimtarget[static_cast<size_t>(i)]);
  restart_lockstep();
}

// Every machine's tick counters and input queues start again together after a network load.
void restart_lockstep() {
  gametickcount = 0;
  resetpredictionstate();
  levelrunning = 1;
  net_level_reset_stub();
  resetinputqueues();
  waitforeverybody();
  // The game clock is part of the saved game and goes on from where it stood, as in the game that was saved;
  // the tick's parity, which picks the every-second-tick work, is worked out from it as the tick does.
  const int32_t clock = gameclock;
  resetclocks();
  gameclock = clock;
  tickparity = static_cast<uint8_t>(gameclock / tick_units());
}

// The picture of a saved game into the slot preview tile, 100 columns of 160 pixels, held at `lock` once it is there.
void put_preview(const std::array<uint8_t, thumbnail_bytes>& picture, uint8_t lock) {
  lock_write(tilelock[tile::slot_preview], lock_permanent);
  if (!tilepixels[tile::slot_preview])
    allocache(&tilepixels[tile::slot_preview], thumbnail_bytes, &tilelock[tile::slot_preview]);
  tilewidth[tile::slot_preview] = 100, tileheight[tile::slot_preview] = 160;
  if (tilepixels[tile::slot_preview]) std::memcpy(tilepixels[tile::slot_preview], picture.data(), thumbnail_bytes);
  lock_write(tilelock[tile::slot_preview], lock);
}

// A network load that fails on this machine still meets the others at the load's second barrier and restarts
// the lock step with them, so that nobody waits for it; its own world stays as it was, which the sync check
// then reports.
int32_t meet_the_others_after_failed_load(int32_t result) {
  if (netplayercount < 2) return result;
  restart_lockstep();
  return result;
}

struct saveheaderrec {
  int32_t version, players;
  std::array<char, 19> title;
  int32_t volume, level, skill;
  std::array<uint8_t, thumbnail_bytes> picture;
};

}  // namespace

std::vector<saveblock> saveblocks() {
  auto snapshot = std::make_unique<savesnapshot>();
  capture(*snapshot, -1);
  std::vector<saveblock> blocks;
  forblocks(*snapshot, [&](const char* name, void* data, int32_t size, int32_t count, int32_t record) {
    const auto* begin = static_cast<const uint8_t*>(data);
    blocks.push_back(
        {name, size, count, record, std::vector<uint8_t>(begin, begin + static_cast<size_t>(size) * count)});
    return true;
  });
  return blocks;
}

int32_t readsaveheader(int32_t slot, int32_t* volume, int32_t* level, int32_t* skill, int32_t* playercount) {
  if (!valid_slot(slot)) return -1;
  std::string name = "game0.sav";
  name[4] = static_cast<char>('0' + slot);
  const int32_t handle = opendatafile(name.c_str(), 0);
  if (handle < 0) return -1;
  auto header = std::make_unique<saveheaderrec>();
  auto read = [&](void* data, int32_t size, int32_t count) { return grpreadpacked(data, size, count, handle) == 0; };
  if (!read(&header->version, 4, 1)) return grpclose(handle), -1;
  if (header->version != own_version) {
    showquote(quote::wrong_save_version, &local_player(), 1);
    grpclose(handle);
    return 1;
  }
  const bool whole = read(&header->players, 4, 1) && read(header->title.data(), 19, 1) && read(&header->volume, 4, 1) &&
                     read(&header->level, 4, 1) && read(&header->skill, 4, 1) && read(header->picture.data(), 160, 100);
  grpclose(handle);
  if (!whole) return -1;
  std::snprintf(scratchtext, sizeof scratchtext, "%.19s", header->title.data());
  *playercount = header->players, *volume = header->volume, *level = header->level, *skill = header->skill;
  put_preview(header->picture, lock_permanent);
  return 0;
}

void capture_thumbnail() {
  // The view does not draw into the thumbnail under the full map, a help page or a camera: start it clear.
  lock_write(tilelock[tile::save_thumbnail], 254);
  if (!tilepixels[tile::save_thumbnail]) {
    tilewidth[tile::save_thumbnail] = 100;
    tileheight[tile::save_thumbnail] = 160;
    allocache(&tilepixels[tile::save_thumbnail], thumbnail_bytes, &tilelock[tile::save_thumbnail]);
  }
  if (tilepixels[tile::save_thumbnail]) std::memset(tilepixels[tile::save_thumbnail], 0, thumbnail_bytes);
  capturethumbnail = 1;
  drawplayerview(myconnectindex, 65536);
  if (tilepixels[tile::save_thumbnail]) writerawfile("brax3d.tmp", tilepixels[tile::save_thumbnail], thumbnail_bytes);
  capturethumbnail = 0;
  // The picture stays pinned: the naming screen shows it and the save writes it, later, while other
  // pictures come and go in the cache.
  lock_write(tilelock[tile::save_thumbnail], lock_permanent);
}

int32_t writesavegame(int32_t slot) {
  if (slot < 0) {
    const int32_t asked = ~slot;
    if (valid_slot(asked)) netsaverequest = {1, 1, static_cast<uint8_t>(asked), static_cast<uint8_t>(myconnectindex)};
    return -1;
  }
  // The others meet this machine at both barriers whatever happens to its file.
  waitforeverybody();
  bool written = false;
  if (valid_slot(slot)) {
    std::string path = slot_file_name(slot);
    if (gamedir[0] != '\0') path = std::string(gamedir) + "/" + path;
    levelrunning = 0;
    auto snapshot = std::make_unique<savesnapshot>();
    capture(*snapshot, slot);
    written = write_file(*snapshot, path);
    if (written && netplayercount < 2) showquote_text(quote::save_message, "GAME SAVED");
    levelrunning = 1;
  }
  waitforeverybody();
  lasttickclock = timerclock;
  return written ? 0 : -1;
}

int32_t loadsavegame(int32_t slot) {
  if (slot < 0) {
    const int32_t asked = ~slot;
    if (valid_slot(asked)) netsaverequest = {1, 0, static_cast<uint8_t>(asked), static_cast<uint8_t>(myconnectindex)};
    return -1;
  }
  if (!valid_slot(slot)) return -1;
  // A network load reaches each machine at whatever tick it has come to, as a new game does: a leave on its
  // way is carried out by every machine before the load, nobody waits for the leaver, and the game file is
  // then measured against the players who stay.
  waitforeverybodyatnewgame();
  const int32_t handle = opendatafile(slot_file_name(slot).c_str(), 0);
  if (handle < 0) return meet_the_others_after_failed_load(-1);
  if (demomode != demo_mode::playing_back) levelrunning = 0;
  auto refuse = [&](int32_t quote) {
    grpclose(handle);
    resume_clocks();
    if (quote >= 0) showquote(quote, &local_player(), 1);
    return meet_the_others_after_failed_load(1);
  };
  auto staging = std::make_unique<savesnapshot>();
  int block = 0;
  bool header_right = true;
  const bool read = forblocks(*staging, [&](const char*, void* data, int32_t size, int32_t count, int32_t) {
    if (grpreadpacked(data, size, count, handle) != 0) return false;
    ++block;
    if (block == 1 && staging->version != own_version) return header_right = false, false;
    if (block == 2 && staging->players != netplayercount) return header_right = false, false;
    return true;
  });
  if (!header_right) return refuse(block == 1 ? quote::wrong_save_version : quote::wrong_player_count);
  if (!read || !valid(*staging)) return refuse(-1);
  grpclose(handle);

  if (netplayercount > 1) {
    redrawborder = redrawstatusbar = 1;
    setviewwindow();
    drawviewborder();
    drawbigfonttext(160, 100, 0, 0, "LOADING...");
    presentframe();
  }
  FX_StopAll();
  releaseallsounds();
  MUSIC_Stop();
  if (netplayercount < 2) {
    std::snprintf(savetitles[static_cast<size_t>(slot)].data(), savetitles[0].size(), "%.19s", staging->title.data());
  } else {
    std::snprintf(chattext, sizeof chattext, "%.19s", staging->title.data());
  }
  const bool music_followed_level = currentmusic == curvolume * 11 + curlevel;
  put_preview(staging->picture, lock_evictable);
  commit(*staging);
  rebuild_after_load(music_followed_level);
  return 0;
}

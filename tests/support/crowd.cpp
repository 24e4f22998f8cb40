// The crowd of the benchmark and its test.
#include "support/crowd.h"
#include "game/content/tiles.h"

#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/world/geometry.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/freed_sprites.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/players/game_clock.h"
#include "game/players/player_identity.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/script/compiler.h"
#include "game/sectors/level_tables.h"
#include "game/shell/ticks.h"
#include "transport/player_list.h"

namespace {

struct Start {
  int32_t x, y, z;
  int16_t angle, sector;
};

// The static's initializer runs on the first call only, so later set-ups in the same process reuse
// the compiled scripts. The sprite-freed hook goes in before compiling and stays installed.
void compile_scripts_once() {
  static const bool compiled = [] {
    report_sprite_freed.set(forget_freed_sprite);  // as start-up installs it
    compile_script("GAME.CON", 0);
    return true;
  }();
  (void)compiled;
}

// Puts all the players on the one start point, each with a sprite of its own.
void place_players(const Start& start) {
  gameplayers = max_players;
  for (int16_t p = 0; p < max_players; ++p) {
    playerrec& player = players[p];
    player = {};
    player.sprite = createsprite(start.sector, start.x, start.y, start.z, tile::player, 0, 42, 36, 0, 0, 0, -1,
                                 status::player_sprites);
    // The sprite carries its player's index in vely, and parent names the sprite itself.
    sprites[player.sprite].vely = p;
    sprites[player.sprite].parent = player.sprite;
    sprites[player.sprite].aux = 100;
    player.eyex = player.preveyex = start.x;
    player.eyey = player.preveyey = start.y;
    player.eyez = player.preveyez = start.z;
    player.sector = start.sector;
    // The cleared record holds 0 here, which is a valid sprite index, so "none" has to be written
    // as -1.
    player.remoteview = -1;
    player.decoysprite = -1;
    player.clinger = -1;
  }
}

// Sector after sector round the map, each round a step further along a 16 x 16 grid of 16 units about the
// sector's mean corner; rooms too small or too low are passed over.
int32_t place_enemies(int32_t count) {
  int32_t placed = 0;
  // Skipped sectors use up tries too, so a map with little room ends the loop after four tries per
  // enemy wanted.
  for (int32_t i = 0; placed < count && i < count * 4; ++i) {
    const auto sector = static_cast<int16_t>(i % mapsectorcount);
    const sectorrec& sec = sectors[sector];
    // The wall test also keeps the divisions below from dividing by zero.
    if (sec.wallcount < 3 || sec.floorheight - sec.ceilheight < 8192) continue;
    int64_t sum_x = 0, sum_y = 0;
    for (int32_t w = sec.firstwall; w < sec.firstwall + sec.wallcount; ++w) {
      sum_x += walls[w].x;
      sum_y += walls[w].y;
    }
    // With 100 sectors, i = 250 is in round 2: spread is 32 and x lies 32 - 128 = -96 from the
    // mean corner.
    const int32_t spread = (i / mapsectorcount) * 16;
    const auto x = static_cast<int32_t>(sum_x / sec.wallcount) + (spread & 255) - 128;
    const auto y = static_cast<int32_t>(sum_y / sec.wallcount) + ((spread >> 4) & 255) - 128;
    // The mean corner of a concave sector, or the offset from it, can fall outside the sector.
    if (pointinsector(x, y, sector) != 1) continue;
    const int16_t enemy = createsprite(sector, x, y, sec.floorheight, tile::trooper, 0, 40, 40,
                                       static_cast<int16_t>((i * 97) & angle_mask), 0, 0, -1, status::actors);
    sprites[enemy].parent = enemy;
    sprites[enemy].clipdist = 80;
    sprites[enemy].cstat = 0x101;
    ++placed;
  }
  return placed;
}

}  // namespace

// Returns false if the map does not load or fewer than count enemies found room.
bool set_up_crowd(int32_t count) {
  compile_scripts_once();
  Start start{};
  // The crowd's game starts from nothing, whatever a game before it in this process left.
  reset_running_game();
  gameclock = gametickcount = 0, tickparity = 0, tickrandom = 0;
  startspotcount = 0, startspots = {};
  set_player_list(1, 0);
  mirrorcount = 0, activewallcount = 0, cloudsectorcount = 0;
  cloudsectors.fill(0);
  skytileoffsets.fill(0);
  for (auto& order : playerweaponorder) order = {};
  // A fixed seed starts each set-up from the same random state.
  randstate = 17;
  debris_queue.fill(-1);
  debris_queue_pos = 0;
  if (loadmapfile("E1L1.MAP", &start.x, &start.y, &start.z, &start.angle, &start.sector) != 0) return false;
  // Of the sprites the map brought, only the static ones stay.
  for (int16_t s = 0; s < max_sprites; ++s)
    if (sprite_in_use(s) && sprites[s].status != status::static_sprites) freesprite(s);
  actors = {};
  place_players(start);
  return place_enemies(count) == count;
}

void tick_the_crowd() {
  // Drawn before the players and movers run, so both work with this tick's value.
  tickrandom = static_cast<int16_t>(enginerand());
  tick_player_doubles();
  tick_movers();
}

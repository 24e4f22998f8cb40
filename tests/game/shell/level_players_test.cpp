// Players at level start: the start set, the per-life reset, and the start spots with their sprites.
#include <gtest/gtest.h>

#include "engine/world/world_fixture.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/net/net_game.h"
#include "game/players/bots.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"
#include "game/shell/level.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

using namespace world_fixture;

namespace {

const loop square = {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}};

// A room with the level's own start point (player record 0) and `spots` start sprites.
void room_with_spots(int spots) {
  clear_world();
  add_sector({square}, -8192, 0);
  players[0].eyex = players[0].eyey = 100;
  players[0].sector = 0;
  for (int i = 0; i < spots; ++i) {
    const int16_t s = allocsprite(0, status::player_sprites);
    sprites[s].x = 1000 + 100 * i;
    sprites[s].y = 2000;
    sprites[s].tile = tile::player;
  }
}

}  // namespace

TEST(PlayerStart, StartWeaponsKeepOnlyTheFists) {
  playerrec& p = players[3];
  p.hasweapon.fill(1);
  p.ammo.fill(9);
  givestartweapons(3);
  EXPECT_EQ(p.weapon, weapon::pistol);
  EXPECT_EQ(p.ammo[weapon::pistol], 48);
  EXPECT_EQ(p.ammo[weapon::kick], 9);  // entry 0 is left as it was
  EXPECT_EQ(p.ammo[weapon::bomb], 0);
  EXPECT_EQ(p.hasweapon[weapon::detonator], 1);
  EXPECT_EQ(p.hasweapon[weapon::howler], 0);
  EXPECT_EQ(p.prevweapon, -1);
}

TEST(PlayerStart, LevelAndGameDecideGlanceAndKeys) {
  gameplayers = 1;
  curlevel = 1;
  clearplayerstatus(0);
  EXPECT_EQ(players[0].sideglance, -512);
  EXPECT_EQ(players[0].keycards, 0);
  curlevel = 2;
  gameplayers = 2;
  gametype = 0;
  players[0].steroidcharge = 400;
  players[0].invitem = 3;
  clearplayerstatus(0);
  EXPECT_EQ(players[0].sideglance, 512);
  EXPECT_EQ(players[0].keycards, 7);
  EXPECT_EQ(players[0].invitem, 3);  // strong steroids survive with the selected item
  EXPECT_EQ(players[0].horizon, 140);
}

TEST(PlayerStart, PlayersGetColoursInTurnAndExtraSpotsStayForRespawns) {
  full_health = 100;
  netplayercount = 1;
  gameplayers = 3;
  demomode = 0;
  playerai = 0;  // the computer players' mark is 1 + this setting
  link_local_players(3);
  room_with_spots(4);
  placeplayersprites(player_mode::in_game);
  EXPECT_EQ(startspotcount, 5);  // the level's own point and the four sprites
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(players[p].colour, 9 + p);
    EXPECT_EQ(sprites[players[p].sprite].aux, 100);
    EXPECT_EQ(players[p].sector, 0);
  }
  EXPECT_EQ(players[0].eyex, 100);  // the level's own start point first
  EXPECT_EQ(players[1].isbot, 1);
  EXPECT_EQ(playernames[1][0], '*');
  EXPECT_NE(std::string(playernames[1].data()), std::string(playernames[2].data()));
  int16_t left = 0;
  for (int16_t i = statusspritehead[status::player_sprites]; i >= 0; i = statusspritenext[i]) ++left;
  EXPECT_EQ(left, 3);
}

// Fewer start spots than players, or with the level's own point seventeen of them, end the program.
TEST(PlayerStart, StartSpotsThatDoNotFitTheGameEndTheProgram) {
  struct Case {
    int32_t players, spots;
    const char* message;
  };
  for (const Case& c : {Case{4, 1, "Too few player start points for the players of this game."},
                        Case{1, 16, "Too many player sprites (max 16.)"}}) {
    SCOPED_TRACE(c.message);
    TestFolder folder;
    OutputCapture output;
    netplayercount = 1;
    gameplayers = c.players;
    link_local_players(c.players);
    room_with_spots(c.spots);
    EXPECT_EQ(exit_status_of([] { placeplayersprites(player_mode::in_game); }), 1);
    EXPECT_TRUE(output.contains(c.message));
  }
}

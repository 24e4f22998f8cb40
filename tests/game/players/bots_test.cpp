// Computer players: what they want, and how they fight a visible opponent.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "game/content/weapons.h"
#include "game/players/bots.h"
#include "game/players/player_tick.h"
#include "game/players/player_world.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

namespace {

class Bots : public ::testing::Test {
 protected:
  void SetUp() override {
    player_world::stand_in_square_room(16384, 4096, 8192);
    players[1] = players[0];
    players[1].sprite = allocsprite(0, status::player_sprites);
    sprites[players[1].sprite] = sprites[players[0].sprite];
    sprites[players[1].sprite].sector = 0;
    sprites[players[1].sprite].status = status::player_sprites;
    sprites[players[1].sprite].vely = 1;
    set_player_list(2, 0);
    gameplayers = 2;
    for (int i = 0; i < 2; ++i) bottarget[i] = i, botgoalitem[i] = -1, botstuck[i] = 0;
  }
  static void place(int16_t player, int32_t x, int32_t y, int16_t angle) {
    spriterec& s = sprites[players[player].sprite];
    s.x = x, s.y = y, s.angle = angle;
    players[player].eyex = x, players[player].eyey = y;
  }
};

TEST_F(Bots, FightsAVisibleOpponentAndTurnsAtMost127) {
  place(1, 12000, 8192, 0);
  place(0, 4096, 8192, 0);  // player 0 stands behind the bot, which faces away
  players[1].weapon = weapon::pistol;
  players[1].horizon = 100;
  inputrec in{};
  botmakeinput(1, &in);
  EXPECT_EQ(bottarget[1], 0);
  const uint32_t actions = in.actions;
  EXPECT_NE(actions & action::fire, 0u);
  EXPECT_NE(actions & action::mouse_aiming, 0u);
  const int turn = in.turn;
  EXPECT_EQ(std::abs(turn), 127);
}

TEST_F(Bots, AShrunkOpponentIsApproachedButNotShot) {
  place(1, 12000, 8192, 1024);
  place(0, 4096, 8192, 0);
  players[1].weapon = weapon::pistol;
  sprites[players[0].sprite].scaley = 20;
  inputrec in{};
  botmakeinput(1, &in);
  const uint32_t actions = in.actions;
  EXPECT_EQ(actions & action::fire, 0u);
  const int movex = in.movex;
  EXPECT_LT(movex, -1000);  // straight at it, westwards
}

TEST_F(Bots, DeadBotsPressOpen) {
  place(1, 12000, 8192, 1024);
  players[1].isdead = 1;
  inputrec in{};
  botmakeinput(1, &in);
  const uint32_t actions = in.actions;
  EXPECT_NE(actions & action::open, 0u);
}

TEST(BotWants, ItemsByNeed) {
  playerrec& p = players[2];
  p = {};
  p.sprite = 5;
  sprites[5].aux = 100;
  full_health = 100;
  ammo_limit.fill(50);
  p.ammo[weapon::scattergun] = 50;
  struct Case {
    int16_t tile;
    int32_t want;
  } cases[] = {{21, 5}, {23, 200}, {40, 0}, {49, 0}, {41, 20}, {51, 0}, {53, 100}, {100, 0}, {60, 1}, {999, 0}};
  for (const Case& c : cases) EXPECT_EQ(botitemwant(2, c.tile), c.want) << c.tile;
  sprites[5].aux = 60;
  EXPECT_EQ(botitemwant(2, 52), 30);
  EXPECT_EQ(botitemwant(2, 100), 50);
}

}  // namespace

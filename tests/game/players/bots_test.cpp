// Computer players: what they want, how they fight a visible opponent, and how they follow one through a
// teleporter.
#include <gtest/gtest.h>

#include "engine/world/records.h"
#include "engine/world/world_fixture.h"
#include "game/actors/movers.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/weapons.h"
#include "game/effectors/effector_spawn.h"
#include "game/players/bots.h"
#include "game/players/player_tick.h"
#include "game/players/player_world.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"
#include "transport/player_list.h"

namespace {

// Two players in a game, player 1 the computer one; the tests after it find the one player of a game alone.
class TwoPlayers : public ::testing::Test {
 protected:
  void TearDown() override {
    set_player_list(1, 0);
    gameplayers = 1;
  }
};

// Rooms that no wall joins, each with a teleporter pad on its floor paired with the others.
class PadRooms : public TwoPlayers {
 protected:
  static constexpr int32_t far_x = 8192;  // where the far room begins

  static int16_t add_teleporter(int16_t sector, int32_t x, int32_t y) {
    const int16_t t = world_fixture::add_sprite(sector, x, y, sectors[sector].floorheight, 0, control_tile::effector);
    sprites[t].lotag = effector::teleporter;
    sprites[t].hitag = 3;
    return t;
  }
  // The computer player stands at (bot_x, bot_y) and its opponent, player 0, at (x, y).
  static void stand_players(int32_t bot_x, int32_t bot_y, int32_t x, int32_t y) {
    player_world::stand_player(bot_x, bot_y);
    players[1] = players[0];
    sprites[players[1].sprite].vely = 1;
    player_world::stand_player(x, y);
    set_player_list(2, 0);
    gameplayers = 2;
    bottarget[1] = 1, botgoalitem[1] = -1, botstuck[1] = 0;
  }
  // Ticks of both players until the computer player stands in the room, at most `limit`; -1 when it never does.
  static int32_t ticks_until_in(int16_t room, int32_t limit) {
    for (int32_t tick = 1; tick <= limit; ++tick) {
      botmakeinput(1, &tickinputs[1]);
      tickinputs[0] = {};
      playertick(0);
      playertick(1);
      tick_teleporters();
      if (players[1].sector == room && sprites[players[1].sprite].sector == room) return tick;
    }
    return -1;
  }
};

class Bots : public TwoPlayers {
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

// Beyond the reach of 32-bit squares an opponent still counts as far: the computer player closes in at a walking
// push, as it does on a near one, where a wrapped distance would make it lunge.
TEST_F(Bots, AFarOpponentIsApproachedAtAWalkingPush) {
  player_world::stand_in_square_room(100000, 4000, 8192);
  players[1] = players[0];
  sprites[players[1].sprite].vely = 1;
  player_world::stand_player(79000, 8192);
  set_player_list(2, 0);
  gameplayers = 2;
  bottarget[1] = 1;
  players[1].weapon = weapon::pistol;
  inputrec in{};
  botmakeinput(1, &in);
  ASSERT_EQ(bottarget[1], 0);
  const int movex = in.movex;
  EXPECT_GT(movex, 2000);  // straight at it, eastwards
  EXPECT_LT(movex, 2400);  // a wrapped distance makes it twice that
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

// Two rooms that no wall joins, each with a teleporter on its floor paired with the other's. The computer player
// starts in one and its opponent stands in the other, so the teleporter is the only way on.
class BotsThroughATeleporter : public PadRooms, public ::testing::WithParamInterface<std::pair<int16_t, int16_t>> {
 protected:
  void SetUp() override {
    const auto [start_kind, far_kind] = GetParam();
    starter::MapPlan plan;
    plan.rooms.push_back(player_world::room(0, 0, 2048, 2048, 0, -16384));
    plan.rooms.push_back(player_world::room(far_x, 0, far_x + 2048, 2048, 24576, -16384));
    plan.rooms[0].sector.lotag = start_kind;
    plan.rooms[1].sector.lotag = far_kind;
    plan.start = {400, 400};
    player_world::load(plan);
    pads[0] = add_teleporter(0, 1024, 1024);
    pads[1] = add_teleporter(1, far_x + 1024, 1024);
    set_up_effector(pads[0]);
    set_up_effector(pads[1]);
    stand_players(400, 400, far_x + 1500, 1500);
  }
  std::array<int16_t, 2> pads{};
};

TEST_P(BotsThroughATeleporter, WalksToItAndIsCarriedToTheFarRoom) {
  inputrec first{};
  botmakeinput(1, &first);
  EXPECT_EQ(botgoalsector[1], 1);
  EXPECT_EQ(botgoalwall[1], -1);
  EXPECT_EQ(botgoalx[1], 1024);
  EXPECT_EQ(botgoaly[1], 1024);
  EXPECT_GT(first.movex, 0);  // towards the teleporter, south-east
  EXPECT_GT(first.movey, 0);
  EXPECT_GT(ticks_until_in(1, 30), 0);
}

// Standing at one that cannot carry the player would hold it there for good, where walking about takes it off
// and back on: a pad while the hold after a teleport lasts, and a link above the floor out of reach.
TEST_P(BotsThroughATeleporter, OneThatCannotCarryThePlayerIsNoWay) {
  inputrec in{};
  players[1].teleporthold = 2;
  botmakeinput(1, &in);
  EXPECT_EQ(botgoalsector[1], -1);
  players[1].teleporthold = 0;
  sprites[pads[0]].z -= 12288;
  set_up_effector(pads[0]);
  botmakeinput(1, &in);
  EXPECT_EQ(botgoalsector[1], -1);
}

// A pad in a plain room, a water surface over deep water, and deep water under a surface.
INSTANTIATE_TEST_SUITE_P(Kinds, BotsThroughATeleporter,
                         ::testing::Values(std::pair{sector_kind::plain, sector_kind::plain},
                                           std::pair{sector_kind::shallow_water, sector_kind::under_water},
                                           std::pair{sector_kind::under_water, sector_kind::shallow_water}));

// Two rooms that no wall joins, each a pad paired with the other's, and each with a side room beyond its wall: the
// first room's to the west, the far room's to the east. A computer player carried to the far pad is held there as
// long as it stands on it; when its opponent is in the first room's side room, the pad is its only way on, so it
// steps off into the far side room and back onto the pad to be carried home.
class BotsOnAHeldPad : public PadRooms {
 protected:
  enum : int16_t { first_room, far_room, first_side, far_side };

  void SetUp() override {
    starter::MapPlan plan;
    plan.rooms.push_back(player_world::room(0, 0, 2048, 2048, 0, -16384));
    plan.rooms.push_back(player_world::room(far_x, 0, far_x + 2048, 2048, 24576, -16384));
    plan.rooms.push_back(player_world::room(-2048, 0, 0, 2048, 0, -16384));
    plan.rooms.push_back(player_world::room(far_x + 2048, 0, far_x + 4096, 2048, 24576, -16384));
    plan.start = {400, 400};
    player_world::load(plan);
    const int16_t pads[] = {add_teleporter(first_room, 1024, 1024), add_teleporter(far_room, far_x + 1024, 1024)};
    for (const int16_t pad : pads) set_up_effector(pad);
    stand_players(400, 400, far_x + 3072, 1024);
  }
};

TEST_F(BotsOnAHeldPad, StepsOffItAndIsCarriedBack) {
  ASSERT_GT(ticks_until_in(far_room, 10), 0);  // carried at once towards its opponent in the far side room
  EXPECT_GT(players[1].teleporthold, 0);
  spriterec& opponent = sprites[players[0].sprite];
  opponent.x = players[0].eyex = -1024, opponent.y = players[0].eyey = 1024;
  switchspritesector(players[0].sprite, first_side);
  players[0].sector = first_side;
  // The hold keeps it still for its first ticks; then a few steps take it off the pad and back on.
  EXPECT_GT(ticks_until_in(far_side, 60), 0) << "the computer player stays on the pad";
  EXPECT_GT(ticks_until_in(first_room, 30), 0) << "the computer player is not carried back";
  EXPECT_GT(ticks_until_in(first_side, 60), 0);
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

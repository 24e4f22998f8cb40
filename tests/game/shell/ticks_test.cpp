// The tick pump and the game tick: which ticks run, in what order their work happens, and what a tick
// leaves for the other machines.
#include <gtest/gtest.h>

#include <vector>

#include "../players/player_world.h"
#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/saves/savegame.h"
#include "game/shell/frame_loop.h"
#include "game/shell/game_state.h"
#include "game/shell/level.h"
#include "game/shell/ticks.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// Each test starts on a level of its own: one room, the players standing in it in bodies of their own, on one
// machine, a screen to draw on as the program always has, and the clock, the tick count and every input at their
// start, whatever the tests before it left.
class Ticks : public ::testing::Test {
 protected:
  static void players_in_one_room(int16_t count) {
    player_world::stand_in_square_room(8192, 1024, 1024);
    for (int16_t p = 1; p < count; ++p) {
      players[p] = players[0];
      players[p].sprite = allocsprite(players[0].sector, status::player_sprites);
      sprites[players[p].sprite] = sprites[players[0].sprite];
      players[p].eyex = sprites[players[p].sprite].x += 1024 * p;
    }
    gameplayers = count;
    netplayercount = 1;
    link_local_players(count);
    networkmode = 1;
    gameclock = gametickcount = 0;
    tickslack = predicttick = 0;
    pausemode = demomode = 0;
    inputcount.fill(0);
    inputring.fill({});
    tickinputs.fill({});
    syncwritecount.fill(0);
    netsaverequest = {};
  }
  void SetUp() override {
    static std::vector<uint8_t> screen(320 * 200);
    setframebuffer(screen.data(), 320, 200);
    players_in_one_room(2);
  }
};
class TickPump : public Ticks {};
class GameTick : public Ticks {};

}  // namespace

TEST_F(TickPump, APlayerWithoutInputStopsEverybody) {
  inputcount[0] = 5;
  inputcount[1] = 2;
  EXPECT_EQ(runpendingticks(), 0);
  EXPECT_EQ(gametickcount, 2);
  EXPECT_EQ(gameclock, 2 * 4);
  inputcount[1] = 9;
  runpendingticks();
  EXPECT_EQ(gametickcount, 5);  // as far as the local input goes
}

TEST_F(GameTick, TakesEachPlayersInputOfTheTick) {
  inputring[0][1].actions = action::fire;
  inputring[0][1].turn = 12;
  inputcount[0] = inputcount[1] = 1;
  runpendingticks();
  EXPECT_EQ(tickinputs[1].actions, action::fire);
  EXPECT_EQ(tickinputs[1].turn, 12);
  EXPECT_EQ(tickparity, 1);
}

TEST_F(GameTick, SyncByteEveryEighthTickWithTwoJoinedPlayers) {
  netplayercount = 2;
  pausemode = 1;  // the players stand still: their sum stays what is set here
  players[0].eyex = 100, players[0].eyey = 200, players[0].eyez = 300, players[0].angle = 10, players[0].horizon = 100;
  players[1].eyex = players[1].eyey = players[1].eyez = players[1].horizon = 0, players[1].angle = 0;
  for (int tick = 1; tick < 7; ++tick) rungametick();
  EXPECT_EQ(syncwritecount[0], 0);
  const uint32_t random_byte = static_cast<uint32_t>(randstate) & 255;
  rungametick();
  ASSERT_EQ(syncwritecount[0], 1);
  EXPECT_EQ(syncbytes[0][0], (random_byte + (710 & 255)) & 255);
  pausemode = 0;
}

TEST_F(GameTick, RandomDrawnOnlyWhileRunning) {
  randstate = 17;
  rungametick();
  const int32_t after_one = randstate;
  EXPECT_NE(after_one, 17);
  pausemode = 1;
  rungametick();
  EXPECT_EQ(randstate, after_one);
}

TEST_F(GameTick, SaveRequestsOutsideTheSlotsOrFromADemoAreIgnored) {
  TestFolder folder;
  static std::vector<uint8_t> cache(1 << 20);
  setupcache(cache.data(), static_cast<int32_t>(cache.size()));
  const uint32_t save_slot_15 = action::net_save_request | (1u << 18) | (15u << 19);
  const uint32_t save_slot_3 = action::net_save_request | (1u << 18) | (3u << 19);
  tickinputs[1].actions = save_slot_15;
  rungametick();
  EXPECT_EQ(netsaverequest[2], 0);
  demomode = 2;
  tickinputs[1].actions = save_slot_3;
  rungametick();
  EXPECT_EQ(netsaverequest[2], 0);
  demomode = 0;
  tickinputs[1].actions = save_slot_3;
  rungametick();
  EXPECT_EQ(netsaverequest[2], 3);
  EXPECT_EQ(netsaverequest[3], 1);
  EXPECT_EQ(netsaverequest[0], 0);
  ASSERT_NE(tilepixels[9215], nullptr);  // the thumbnail exists even where the view draws none
  EXPECT_EQ(tilepixels[9215][15999], 0);
}

TEST_F(GameTick, APlayerWhoLeavesIsUnlinkedAndTheViewMovesOn) {
  players_in_one_room(3);
  const int16_t body = players[2].sprite;
  viewedplayer = 2;
  inputring[0][2].actions = action::leave;
  rungametick();
  EXPECT_EQ(gameplayers, 2);
  EXPECT_EQ(playerlisthead, 0);
  EXPECT_EQ(playerlistnext[1], -1);
  EXPECT_EQ(viewedplayer, 0);  // no one after it: the head
  EXPECT_FALSE(sprite_in_use(body));
}

TEST(FrameLoop, SmoothRatioFromTheUnitsSinceTheLastTick) {
  tickrate = 120;
  ticksperframe = 26;
  EXPECT_EQ(clamp_smoothratio(2), 32768);
  EXPECT_EQ(clamp_smoothratio(0), 0);
  EXPECT_EQ(clamp_smoothratio(-3), 0);
  EXPECT_EQ(clamp_smoothratio(4), 65536);
  EXPECT_EQ(clamp_smoothratio(200000), 65536);  // no wrap-around
}

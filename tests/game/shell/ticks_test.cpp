// The tick pump and the game tick: which ticks run, in what order their work happens, and what a tick
// leaves for the other machines.
#include <gtest/gtest.h>

#include <vector>

#include "engine/files/cache.h"
#include "engine/files/tiles.h"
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

void two_players_on_one_machine() {
  resetspritelists();
  netplayercount = 1;
  gameplayers = 2;
  link_local_players(2);
  gametickcount = 0;
  inputcount.fill(0);
  tickinputs.fill({});
}

}  // namespace

TEST(TickPump, APlayerWithoutInputStopsEverybody) {
  two_players_on_one_machine();
  inputcount[0] = 5;
  inputcount[1] = 2;
  EXPECT_EQ(runpendingticks(), 0);
  EXPECT_EQ(gametickcount, 2);
  EXPECT_EQ(gameclock, 2 * 4);
  inputcount[1] = 9;
  runpendingticks();
  EXPECT_EQ(gametickcount, 5);  // as far as the local input goes
}

TEST(GameTick, TakesEachPlayersInputOfTheTick) {
  two_players_on_one_machine();
  inputring[0][1].actions = action::fire;
  inputring[0][1].turn = 12;
  inputcount[0] = inputcount[1] = 1;
  runpendingticks();
  EXPECT_EQ(tickinputs[1].actions, action::fire);
  EXPECT_EQ(tickinputs[1].turn, 12);
  EXPECT_EQ(tickparity, 1);
}

TEST(GameTick, SyncByteEveryEighthTickWithTwoJoinedPlayers) {
  two_players_on_one_machine();
  netplayercount = 2;
  syncwritecount.fill(0);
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

TEST(GameTick, RandomDrawnOnlyWhileRunning) {
  two_players_on_one_machine();
  randstate = 17;
  pausemode = 0;
  rungametick();
  const int32_t after_one = randstate;
  EXPECT_NE(after_one, 17);
  pausemode = 1;
  rungametick();
  EXPECT_EQ(randstate, after_one);
}

TEST(GameTick, SaveRequestsOutsideTheSlotsOrFromADemoAreIgnored) {
  TestFolder folder;
  static std::vector<uint8_t> cache(1 << 20);
  setupcache(cache.data(), static_cast<int32_t>(cache.size()));
  two_players_on_one_machine();
  const uint32_t save_slot_15 = action::net_save_request | (1u << 18) | (15u << 19);
  const uint32_t save_slot_3 = action::net_save_request | (1u << 18) | (3u << 19);
  netsaverequest = {};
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

TEST(GameTick, APlayerWhoLeavesIsUnlinkedAndTheViewMovesOn) {
  resetspritelists();
  netplayercount = 1;
  link_local_players(3);
  gameplayers = 3;
  inputcount.fill(0);
  for (int p = 0; p < 3; ++p) players[p].sprite = allocsprite(0, status::player_sprites);
  viewedplayer = 2;
  inputring[0][2].actions = action::leave;
  rungametick();
  EXPECT_EQ(gameplayers, 2);
  EXPECT_EQ(playerlisthead, 0);
  EXPECT_EQ(playerlistnext[1], -1);
  EXPECT_EQ(viewedplayer, 0);  // no one after it: the head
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

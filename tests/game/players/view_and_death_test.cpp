// The dying player (frags, suicides, the rolled view), the end of a kick, and the glance keys that move
// only the own player's view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "game/net/net_game.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "player_world.h"
#include "support/fake_transport.h"
#include "transport/player_list.h"

using namespace player_world;

namespace {

// Player 1 beside player 0, both in the list.
playerrec& second_player(int32_t x, int32_t y) {
  // stand_player fills players[0] whoever it is for, so the first player's record is set aside,
  // the new one is moved to players[1], and the first is put back. References to players[0] held
  // by a test stay good.
  playerrec first = players[0];
  playerrec& second = stand_player(x, y);
  players[1] = second;
  players[0] = first;
  // The body carries its player's number in vely; stand_player wrote 0.
  sprites[players[1].sprite].vely = 1;
  // Player 1 becomes the end of the list, as load left its own link at -1. netplayercount stays at
  // 1, so this is still a game on one machine.
  playerlistnext[0] = 1;
  gameplayers = 2;
  return players[1];
}

void tick_player(int16_t p, int32_t ticks = 1) {
  // No input is written here: the ticks run on what load cleared, which means no keys.
  for (int32_t i = 0; i < ticks; ++i) playertick(p);
}

struct sentcommand {
  int32_t to;
  std::string bytes;
  int32_t request;
};
// The function that records the commands captures nothing, so it needs a place outside itself to
// keep them.
std::vector<sentcommand> commands;

// The fake transport's, except that the commands are kept.
transportops command_recorder() {
  transportops ops = fake_transport([](int32_t, const void*, int32_t) {}, [](int16_t*, void*) -> int16_t { return 0; });
  ops.send_command = [](int32_t other, const void* data, int32_t length, int32_t request) {
    // The bytes are copied by their length, so a terminator inside them is kept and the sender's
    // buffer may be reused.
    commands.push_back({other, std::string(static_cast<const char*>(data), static_cast<size_t>(length)), request});
  };
  return ops;
}

}  // namespace

TEST(Death, AKillCountsForTheKillerAndIsAnnounced) {
  stand_in_square_room(16384, 4096, 4096);
  playerrec& victim = second_player(8192, 8192);
  // load clears neither the frag table nor the names, so this test sets them itself.
  fragmatrix = {};
  std::strcpy(playernames[0].data(), "ALICE");
  viewedplayer = 1;
  // Zero health is all it takes: the victim's next tick notices it and handles the death.
  sprites[victim.sprite].aux = 0;
  victim.killerplayer = 0;
  tick_player(1);
  EXPECT_EQ(players[0].fragcount, 1);
  // The first index is the killer and the second the victim.
  EXPECT_EQ(fragmatrix[0][1], 1);
  EXPECT_STREQ(quotetable[115].data(), "KILLED BY ALICE");
  // Once the kill is counted, the victim's own number goes back in, so the same killer is not
  // credited again.
  EXPECT_EQ(victim.killerplayer, 1);
  EXPECT_EQ(victim.horizon, 100);
  const int16_t roll = victim.isdead;
  tick_player(1, 5);
  EXPECT_EQ(players[0].fragcount, 1);  // counted once
  // The roll is picked at the moment of death and then held, so the view does not jump about in
  // later ticks.
  EXPECT_EQ(victim.isdead, roll);
  playernames[0][0] = '\0';
}

namespace {

// A game whose transport keeps the commands sent; the game's own transport is back after each test, however
// the test ends.
class DeathOverTheNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is static because the transport is handed over by address and has to outlive
    // this function.
    static const transportops recorder = command_recorder();
    replace_transport(&recorder);
  }
  void TearDown() override { replace_transport(nullptr); }
};

}  // namespace

// The first machine of the list tells every other player each kill, as a line with its terminator; a game of
// one machine has nobody to tell.
TEST_F(DeathOverTheNetwork, TheFirstMachineSendsEachKillToThePeers) {
  for (const int16_t machines : {2, 1}) {
    stand_in_square_room(16384, 4096, 4096);
    playerrec& victim = second_player(8192, 8192);
    // This must come after the room is loaded, as load sets the count back to 1.
    netplayercount = machines;
    commands.clear();
    sprites[victim.sprite].aux = 0;
    victim.killerplayer = 0;
    tick_player(1);
    if (machines == 1) {
      EXPECT_TRUE(commands.empty());
      continue;
    }
    ASSERT_EQ(commands.size(), 1u);
    // One command addressed to -1 reaches all the others, so there is no send for each peer.
    EXPECT_EQ(commands[0].to, -1);
    // Players are numbered from one in the text, so 0 and 1 appear as 1 and 2. The terminator is
    // added apart because a string made from the literal stops before it: 16 characters and one
    // zero byte.
    EXPECT_EQ(commands[0].bytes, std::string("frag 1 killed 2\n") + '\0');
    EXPECT_EQ(commands[0].request, 5);
  }
}

TEST(Death, ASuicideCountsApartAndASinglePlayerDeathNotAtAll) {
  stand_in_square_room(16384, 4096, 4096);
  playerrec& p = second_player(8192, 8192);
  fragmatrix = {};
  sprites[p.sprite].aux = 0;
  // A victim named as its own killer makes the death a suicide.
  p.killerplayer = 1;
  tick_player(1);
  EXPECT_EQ(p.suicides, 1);
  EXPECT_EQ(p.fragcount, 0);

  // Loading again sets the game back to one player, so the killer number 0, again the victim's
  // own, counts for nothing.
  playerrec& alone = stand_in_square_room(16384, 4096, 4096);
  health() = 0;
  alone.killerplayer = 0;
  tick_player(0);
  EXPECT_EQ(alone.suicides, 0);
  EXPECT_EQ(alone.fragcount, 0);
  EXPECT_EQ(alone.flashtime, 63);  // the death flash
}

TEST(Kick, AFreedTargetIsOnlyForgotten) {
  playerrec& p = stand_in_square_room(16384, 4096, 4096);
  const int16_t target = allocsprite(0, 1);
  sprites[target].x = 4500;
  sprites[target].y = 4096;
  p.kickanim = 1;
  p.kicktarget = target;
  tick_player(0, 5);
  // The target goes away while the kick is still on its way, before the fifteenth tick in which it
  // would land.
  freesprite(target);
  tick_player(0, 20);
  EXPECT_EQ(p.kickanim, 0);
  EXPECT_EQ(p.kicktarget, -1);
}

TEST(Kick, AKickedThingIsRemovedAndAKickedBodyDies) {
  playerrec& p = stand_in_square_room(16384, 4096, 4096);
  constexpr int16_t no_role = 1000;
  const int16_t thing = allocsprite(0, 1);
  sprites[thing].x = 4400;
  sprites[thing].y = 4096;
  sprites[thing].tile = no_role;
  p.kickanim = 1;
  p.kicktarget = thing;
  // Nothing happens to the target for fourteen ticks; the fifteenth both lands the kick and ends
  // it.
  tick_player(0, 14);
  EXPECT_TRUE(sprite_in_use(thing));
  tick_player(0);
  EXPECT_FALSE(sprite_in_use(thing));
  EXPECT_EQ(p.kickanim, 0);
  EXPECT_EQ(p.kicktarget, -1);

  playerrec& other = second_player(4400, 4096);
  p.kickanim = 1;
  p.kicktarget = other.sprite;
  tick_player(0, 15);
  // Only player 0 is ticked, so the other body's health shows what the kick itself did, before its
  // owner's tick handles the death.
  EXPECT_EQ(sprites[other.sprite].aux, 0);
  EXPECT_EQ(other.killerplayer, 0);
  EXPECT_TRUE(sprite_in_use(other.sprite));  // a body stays
}

TEST(Glance, TheLookKeysMoveOnlyTheOwnPlayersView) {
  stand_in_square_room(16384, 4096, 4096);
  playerrec& other = second_player(8192, 8192);
  // Both players are ticked while this key is down. load makes player 0 the local one, so the key
  // must not reach player 1.
  ctl_assign_keys(gamefunc::look_left, 0x26, 0);
  kbd_state[0x26] = 1;
  players[0].mode = other.mode = player_mode::in_game;
  tick_player(0);
  tick_player(1);
  // The keyboard state is shared by the whole program, so the key is let go before a later test
  // can see it.
  kbd_state[0x26] = 0;
  EXPECT_EQ(players[0].sideglance, -152);
  EXPECT_EQ(players[0].screentilt, 24);
  EXPECT_EQ(other.sideglance, 0);
  EXPECT_EQ(other.screentilt, 0);
}

// The tick pump and the game tick: which ticks run, in what order their work happens, and what a tick
// leaves for the other machines, and how the players meet where a new game begins.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "../players/player_world.h"
#include "engine/files/cache.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/tiles.h"
#include "game/hud/messages.h"
#include "game/net/input_fields.h"
#include "game/net/lockstep.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/shell/frame_loop.h"
#include "game/shell/level.h"
#include "game/shell/ticks.h"
#include "platform/game_clock.h"
#include "support/fake_transport.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "transport/dispatch.h"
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
  EXPECT_FALSE(runpendingticks());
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
  pausemode = pause_mode::shown;  // the players stand still: their sum stays what is set here
  players[0].eyex = 100, players[0].eyey = 200, players[0].eyez = 300, players[0].angle = 10, players[0].horizon = 100;
  players[1].eyex = players[1].eyey = players[1].eyez = players[1].horizon = 0, players[1].angle = 0;
  for (int tick = 1; tick < 7; ++tick) rungametick();
  EXPECT_EQ(syncwritecount[0], 0);
  const uint32_t random_byte = static_cast<uint32_t>(randstate) & 255;
  rungametick();
  ASSERT_EQ(syncwritecount[0], 1);
  EXPECT_EQ(syncbytes[0][0], (random_byte + (710 & 255)) & 255);
  pausemode = pause_mode::running;
}

TEST_F(GameTick, RandomDrawnOnlyWhileRunning) {
  randstate = 17;
  rungametick();
  const int32_t after_one = randstate;
  EXPECT_NE(after_one, 17);
  pausemode = pause_mode::shown;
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
  ASSERT_NE(tilepixels[tile::save_thumbnail], nullptr);  // the thumbnail exists even where the view draws none
  EXPECT_EQ(tilepixels[tile::save_thumbnail][15999], 0);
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

namespace {

using bytes = std::vector<uint8_t>;

// The packets that come to this machine, in order, and the ready messages it sends. Should the machine wait on
// after they are all taken, everybody's ready comes after a while, so that a wrong wait ends the test.
arriving_packets arriving;
int32_t readies_sent = 0;
int32_t empty_polls = 0;
bool waited_on = false;
std::array<bool, max_players> gone{};  // the players the transport has given up on

const transportops barrier_transport = fake_transport(
    [](int32_t, const void* data, int32_t length) {
      if (length == 1 && *static_cast<const uint8_t*>(data) == packet::ready) ++readies_sent;
    },
    [](int16_t* sender, void* buffer) -> int16_t {
      if (arriving.empty() && !waited_on && ++empty_polls > 1000) {
        waited_on = true;
        for (int16_t p = 0; p < netplayercount; ++p)
          if (p != myconnectindex) arriving.push_back({p, {packet::ready}});
      }
      return receive_next(arriving, sender, buffer);
    },
    [](int32_t other) { return gone[other]; });

// Three players of a network game; player 2 leaves.
class NewGame : public Ticks {
 protected:
  void SetUp() override {
    Ticks::SetUp();
    replace_transport(&barrier_transport);
  }
  void TearDown() override {
    replace_transport(nullptr);
    netplayercount = 1;
    networkmode = 1;
    myconnectindex = 0;
  }
  static void three_players(uint8_t mode, int16_t own) {
    players_in_one_room(3);
    netplayercount = 3;
    myconnectindex = own;
    networkmode = mode;
    take_roster();
    forgetinputspastring();
    playerlive.fill(1);
    playerready.fill(0);
    arriving.clear();
    readies_sent = empty_polls = 0;
    waited_on = false;
    gone.fill(false);
    std::strcpy(playernames[2].data(), "LEAVER");
  }
  static bytes leave_packet(uint8_t type = packet::first_peer_input) {
    inputrec leave{};
    leave.actions = action::leave;
    bytes packet(1 + max_encoded_input);
    packet[0] = type;
    packet.resize(1 + encode_input(leave, inputrec{}, packet.data() + 1));
    return packet;
  }
  static bool listed(int16_t player) {
    for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
      if (p == player) return true;
    return false;
  }
};

}  // namespace

// A new game begins on each machine when its packet comes, at whatever tick of the old level each has reached.
// A leave sent for a tick not yet run here may have been carried out elsewhere already, where the leaver is no
// longer sent a ready and from where it has gone: every machine carries it out before the new level and waits
// for the others alone. In master and slave play a leave counts once the first player has relayed it, as every
// machine hears before the first player's ready.
TEST_F(NewGame, ALeaveOnItsWayIsCarriedOutBeforeTheNewLevelOnEveryMachine) {
  struct scene {
    const char* what;
    uint8_t mode;
    int16_t own;
    bool comes_while_meeting;  // else it came before the new game
    int32_t relayed;           // master and slaves: the ticks the first player has relayed
    bool carried_out;
    bool past_the_ring = false;  // the leaver's inputs ran the ring full here, and the leave came after them
  };
  const scene scenes[] = {
      {"peer to peer, the leave here before the new game", 1, 0, false, 0, true},
      {"peer to peer, the leave coming while the others meet", 1, 0, true, 0, true},
      {"peer to peer, the leave past a full ring", 1, 0, false, 0, true, true},
      {"master and slaves, the leave relayed", 0, 1, false, 1, true},
      {"master and slaves, the leave not yet relayed", 0, 1, false, 0, false},
      {"master and slaves, the leave relayed past a full ring", 0, 1, false, 0, true, true},
  };
  for (const scene& s : scenes) {
    three_players(s.mode, s.own);
    const int16_t other = s.own == 0 ? 1 : 0;
    if (s.past_the_ring && s.mode == 0) {
      // The first player's relays wait for ticks that the new game ends before they run, the leave among
      // them. Three live players: two lag bytes every 32 ticks, then three flags bytes.
      for (int i = 0; i < input_ring_ticks + 40; ++i) {
        bytes relay{packet::master_inputs};
        if (i % 32 == 0) relay.insert(relay.end(), {0, 0});
        relay.insert(relay.end(), {0, 0, 0});
        if (i == input_ring_ticks + 35) relay = {packet::master_inputs, 0, 0, input_field::actions0 << 3, 0x04};
        arriving.push_back({0, relay});
      }
      arriving.push_back({0, {packet::ready}});
      processnetpackets();
      ASSERT_EQ(inputcount[0], input_ring_ticks) << s.what;
    } else if (s.past_the_ring) {
      // Its later inputs wait for ticks that the new game ends before they run, and its ready behind them.
      for (int i = 0; i < input_ring_ticks + 3; ++i) arriving.push_back({2, {packet::peer_input, 0}});
      arriving.push_back({2, leave_packet(packet::peer_input)});
      arriving.push_back({other, {packet::ready}});
      processnetpackets();
      ASSERT_EQ(inputcount[2], input_ring_ticks) << s.what;
    } else if (s.comes_while_meeting) {
      arriving.push_back({other, {packet::ready}});
      arriving.push_back({2, leave_packet()});
    } else {
      inputring[0][2].actions = action::leave;
      inputcount[2] = 1;
      inputcount[0] = s.relayed;
      arriving.push_back({other, {packet::ready}});
      if (!s.carried_out) arriving.push_back({2, {packet::ready}});  // the leaver plays on into the new level
    }
    waitforeverybodyatnewgame();
    EXPECT_FALSE(waited_on) << s.what;
    EXPECT_EQ(listed(2), !s.carried_out) << s.what;
    EXPECT_TRUE(listed(0) && listed(1)) << s.what;
    EXPECT_EQ(gameplayers, s.carried_out ? 2 : 3) << s.what;
    if (s.carried_out) {
      EXPECT_STREQ(messagelines[0].data(), "LEAVER is history!") << s.what;
    }
  }
}

// The leaver itself, which took the new game before its own leave ran, leaves then: it neither joins the new
// level nor keeps the others waiting.
TEST_F(NewGame, ALeaverThatTakesTheNewGameLeaves) {
  three_players(1, 2);
  inputring[0][2].actions = action::leave;
  inputcount[2] = 1;
  clock_startup(120);  // the leave sends its keep-alives a tick apart
  enteredlevel = -1;
  EXPECT_EQ(exit_status_of([] { waitforeverybodyatnewgame(); }), 0);
  clock_stop();
  forget_network_exit();
  EXPECT_EQ(readies_sent, 0);
}

// A network load comes to each machine at its own tick too: a leave on its way is carried out before the load
// on every machine, the leaver is not waited for, and the game file, of three players, is refused for the two
// who stay.
TEST_F(NewGame, ALoadCarriesOutALeaveOnItsWayFirst) {
  TestFolder folder;
  three_players(1, 0);
  inputring[0][2].actions = action::leave;
  inputcount[2] = 1;
  arriving = {{1, {packet::ready}}, {1, {packet::ready}}};  // player 1 meets this one before and after the load
  EXPECT_EQ(loadsavegame(3), -1);                           // no such file: the others are met all the same
  EXPECT_FALSE(waited_on);
  EXPECT_FALSE(listed(2));
  EXPECT_EQ(gameplayers, 2);
  EXPECT_STREQ(messagelines[0].data(), "LEAVER is history!");
}

// A player that crashed, or whose last packets never came, sends no ready and no leave: once the transport has
// given up on it, no meeting waits for it, and each machine lets it go there.
TEST_F(NewGame, APlayerTheTransportGaveUpOnIsLetGoAtAnyMeeting) {
  for (const bool new_game : {true, false}) {
    three_players(1, 0);
    gone[2] = true;
    arriving.push_back({1, {packet::ready}});
    if (new_game)
      waitforeverybodyatnewgame();
    else
      waitforeverybody();
    EXPECT_FALSE(waited_on) << new_game;
    EXPECT_FALSE(listed(2)) << new_game;
    EXPECT_TRUE(listed(0) && listed(1)) << new_game;
    EXPECT_EQ(netplayercount, 2) << new_game;
    EXPECT_STREQ(messagelines[0].data(), "LEAVER is history!") << new_game;
  }
  // At a meeting inside the level, one whose leave is on its way leaves at that leave's tick, as on the
  // machines it met before it went.
  three_players(1, 0);
  gone[2] = true;
  inputring[0][2].actions = action::leave;
  inputcount[2] = 1;
  arriving.push_back({1, {packet::ready}});
  waitforeverybody();
  EXPECT_FALSE(waited_on);
  EXPECT_TRUE(listed(2));
  EXPECT_EQ(netplayercount, 3);
}

// Lock-step play between machines: the input records on the wire, what the receiver makes of each packet,
// and what the sampler sends tick by tick, through a transport that records the traffic.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/cache.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/menus/menus.h"
#include "game/net/input_fields.h"
#include "game/net/local_input.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/script/data_set_kind.h"
#include "game/shell/chat.h"
#include "game/shell/ticks.h"
#include "game/sound/taunts.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "support/fake_transport.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"
#include "transport/dispatch.h"
#include "transport/player_list.h"

namespace {

using bytes = std::vector<uint8_t>;

struct sentpacket {
  int32_t to;
  bytes data;
};

std::vector<sentpacket> sent;
arriving_packets arriving;

const transportops recording_transport = fake_transport(
    [](int32_t other, const void* data, int32_t length) {
      const auto* begin = static_cast<const uint8_t*>(data);
      sent.push_back({other, bytes(begin, begin + length)});
    },
    [](int16_t* sender, void* buffer) { return receive_next(arriving, sender, buffer); });

class Lockstep : public ::testing::Test {
 protected:
  void SetUp() override {
    kbd_make_tables();
    kbd_clear_state();
    // The settings that add bits of their own to every sampled input, as a first start has them.
    AutoAim = 1;
    WeaponAutoSwitch = 0;
    AimingFlag = 0;
    RunMode = 0;
    replace_transport(&recording_transport);
    sent.clear();
    arriving.clear();
    join(2, 0);
  }
  void TearDown() override {
    replace_transport(nullptr);
    set_player_list(1, 0);
    sendfewerfactor = 1;
    networkmode = 1;
    levelrunning = 0;
  }
  static void join(int16_t players, int16_t own) {
    set_player_list(players, own);
    netplayercount = players;
    gameplayers = players;
    resetinputqueues();
    playerlive.fill(1);
    playerready.fill(0);
    sendfewerfactor = 1;
    networkmode = 1;
    lasttickclock = timerclock = 0;
    levelrunning = 1;
  }
  static void receive(int16_t from, const bytes& packet) {
    std::memcpy(netpacketbuf, packet.data(), packet.size());
    handlenetpacket(from, static_cast<int32_t>(packet.size()));
  }
  // Samples the own input of the next tick.
  static void sample_tick() {
    timerclock += tick_units();
    sampleandsendinput();
  }
  OutputCapture output;
};

inputrec record(int16_t movex, int16_t movey, int8_t turn, int8_t pitch, uint32_t actions) {
  inputrec r{};
  r.movex = movex;
  r.movey = movey;
  r.turn = turn;
  r.pitch = pitch;
  r.actions = actions;
  return r;
}

bool same(const inputrec& a, const inputrec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(InputFields, OnlyChangedFieldsTravelAndDecodeBack) {
  struct change {
    inputrec before, now;
    uint8_t flags;
    int32_t length;
  };
  const inputrec base = record(100, -200, 5, -3, 0x04000001);
  const change cases[] = {
      {base, base, 0x00, 1},
      {base, record(101, -200, 5, -3, 0x04000001), 0x01, 3},
      {base, record(100, -200, 6, -3, 0x04000001), 0x04, 2},
      {base, record(100, -200, 5, -3, 0x04010001), 0x20, 2},
      {base, record(100, -200, 5, 7, 0x04000001), 0x80, 2},
      {base, record(-1, 1, -5, 3, 0xFBFFFFFE), 0xFF, 11},
  };
  for (const change& c : cases) {
    uint8_t wire[max_encoded_input];
    const int32_t length = encode_input(c.now, c.before, wire);
    EXPECT_EQ(wire[0], c.flags);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(input_field_bytes(wire[0]), length - 1);
    inputrec decoded = c.before;
    EXPECT_EQ(decode_input(wire[0], wire, 1, length, decoded), length);
    EXPECT_TRUE(same(decoded, c.now)) << int(c.flags);
  }
}

TEST_F(Lockstep, PeerInputAddsTicksAndSyncBytes) {
  inputring[255][1] = record(7, 8, 1, 2, 3);  // the tick before the first
  receive(1, {packet::peer_input, 0});
  EXPECT_EQ(inputcount[1], 1);
  EXPECT_TRUE(same(inputring[0][1], record(7, 8, 1, 2, 3)));
  EXPECT_EQ(syncwritecount[1], 0);

  receive(1, {packet::peer_input, input_field::turn, 0xFE, 0x55, 0x66});
  EXPECT_EQ(inputcount[1], 2);
  EXPECT_EQ(inputring[1][1].turn, -2);
  EXPECT_EQ(inputring[1][1].movex, 7);
  ASSERT_EQ(syncwritecount[1], 2);
  EXPECT_EQ(syncbytes[1][0], 0x55);
  EXPECT_EQ(syncbytes[1][1], 0x66);

  sendfewerfactor = 4;
  receive(1, {packet::peer_input, 0});
  EXPECT_EQ(inputcount[1], 6);
  EXPECT_TRUE(same(inputring[5][1], inputring[1][1]));
}

TEST_F(Lockstep, FieldsPastThePacketAreReportedAndItsSyncBytesDropped) {
  receive(1, {packet::peer_input, 0xFF, 1, 2});
  EXPECT_TRUE(output.contains("INVALID GAME PACKET!!! (8 too many bytes) (j= 12, packbuflen= 4, type: 17)\n"));
  EXPECT_EQ(inputcount[1], 1);
  EXPECT_EQ(inputring[0][1].movex, 0x0201);
  EXPECT_EQ(syncwritecount[1], 0);
}

TEST_F(Lockstep, FirstPeerInputRestartsTheSendersCounters) {
  inputcount[1] = 40;
  syncwritecount[1] = 9;
  gametickcount = 12;
  predicttick = 30;
  receive(1, {packet::first_peer_input, 0, 0x11});
  EXPECT_EQ(inputcount[1], 1);
  EXPECT_EQ(syncwritecount[1], 1);
  EXPECT_EQ(gametickcount, 0);
  EXPECT_EQ(predicttick, 0);
}

TEST_F(Lockstep, FirstPlayersLagByteReachesEachPlayer) {
  join(3, 2);
  receive(0, {packet::peer_input, 0x05, 0xFB, 0});  // lag bytes for players 1 and 2, then the flags
  EXPECT_EQ(reportedlag, -5);
  EXPECT_EQ(inputcount[0], 1);
  EXPECT_EQ(syncwritecount[0], 0);
}

// A player leaves the list at a game tick that each machine runs at its own moment; the first player's lag
// bytes keep the places they had when the level's ticks began, at both ends.
TEST_F(Lockstep, LagBytesKeepTheirPlacesWhileAPlayerLeaves) {
  struct leaving {
    const char* what;
    int16_t leaver, sender;
    bytes packet;
  };
  const leaving cases[] = {
      {"a player after the first", 2, 0, {packet::peer_input, 0x05, 0x7F, 0, 0x44}},
      {"the first player, after whom nobody reports lags", 0, 1, {packet::peer_input, 0, 0x44}},
  };
  for (const leaving& c : cases) {
    for (bool left_here : {false, true}) {
      join(3, 1);
      if (left_here) {
        if (c.leaver == 0) playerlisthead = 1;
        playerlistnext[c.leaver == 0 ? 0 : 1] = -1;
        --netplayercount;
      }
      reportedlag = 0;
      const size_t seen = output.text().size();
      receive(c.sender, c.packet);
      EXPECT_EQ(output.text().find("INVALID GAME PACKET", seen), std::string::npos)
          << c.what << (left_here ? ", gone here" : "");
      EXPECT_EQ(inputcount[c.sender], 1) << c.what;
      EXPECT_EQ(reportedlag, c.leaver == 0 ? 0 : 5) << c.what;
      ASSERT_EQ(syncwritecount[c.sender], 1) << c.what;
      EXPECT_EQ(syncbytes[c.sender][0], 0x44) << c.what;
    }
  }
  // The first player, who has already seen the third leave, still sends a lag byte in the third's place.
  join(3, 0);
  playerlistnext[1] = -1;
  netplayercount = 2;
  sample_tick();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data.size(), 4u) << "type, two lag bytes, flags";
}

// The master stops relaying a slave once its leave has gone out, and that slave reads the next packets so.
TEST_F(Lockstep, ASlaveThatLeavesReadsTheMastersNextPacketsWithoutItself) {
  join(3, 1);
  networkmode = 0;
  inputring[0][1].actions = action::leave;
  inputcount[1] = 2;
  receive(0, {packet::master_inputs, 0, 0, 0, 0, 0});  // tick 0: two lag bytes, three flags
  EXPECT_EQ(playerlive[1], 0);
  receive(0, {packet::master_inputs, 0, input_field::turn, 7, 0x33});  // tick 1: the first and the third only
  EXPECT_FALSE(output.contains("INVALID GAME PACKET"));
  EXPECT_EQ(inputring[1][2].turn, 7);
  EXPECT_EQ(syncbytes[0][0], 0x33);
}

TEST_F(Lockstep, MasterPacketCarriesOnlyTheLivePlayers) {
  join(4, 1);
  networkmode = 0;
  playerlive[3] = 0;
  sendfewerfactor = 2;
  inputcount[0] = inputcount[2] = inputcount[3] = 0;
  // No lag bytes at tick 0 for the dead player 3; lag bytes for players 1 and 2, three flags bytes, fields.
  receive(0, {packet::master_inputs, 3, 4, input_field::turn, input_field::turn, input_field::pitch, 9, 10, 11, 0x77});
  EXPECT_EQ(reportedlag, 3);
  EXPECT_EQ(inputring[0][0].turn, 9);
  EXPECT_EQ(inputring[0][1].turn, 0);  // the own fields are passed over
  EXPECT_EQ(inputring[0][2].pitch, 11);
  EXPECT_EQ(inputcount[0], 2);
  EXPECT_EQ(inputcount[2], 2);
  EXPECT_EQ(inputcount[3], 1);  // only the copy
  EXPECT_EQ(mastersendtick, 2);
  EXPECT_EQ(syncbytes[0][0], 0x77);
  EXPECT_EQ(syncbytes[3][0], 0x77);
  EXPECT_EQ(syncwritecount[1], 0);
}

TEST_F(Lockstep, TextPacketsAreCutToTheirFields) {
  receive(1, {packet::name, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0});
  EXPECT_STREQ(playernames[1].data(), "ABCDEFGHIJ");
  bytes chat(1 + 100, 'x');
  chat[0] = packet::chat;
  receive(1, chat);
  EXPECT_EQ(std::string(chatline), std::string(79, 'x'));
  receive(1, {packet::ready});
  EXPECT_EQ(playerready[1], 1);
  EXPECT_TRUE(output.contains("Player 1 'ABCDEFGHIJ' is ready...\n"));
  receive(1, {packet::invalid});
  EXPECT_TRUE(output.contains("Invalid Packet: 253\n"));
}

TEST_F(Lockstep, GoodbyeInARunningLevelStartsTheOwnLeave) {
  players[0].mode = player_mode::in_game;
  quitrequested = 0;
  arriving.push_back({1, {packet::goodbye, 1}});
  processnetpackets();
  EXPECT_EQ(quitrequested, 1);
  EXPECT_EQ(quitdeadline, timerclock + 120);
  quitrequested = 0;
  players[0].mode = 0;
}

TEST_F(Lockstep, SamplerSendsEachTickToThePeers) {
  join(3, 0);
  sample_tick();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].to, 1);
  EXPECT_EQ(sent[1].to, 2);
  EXPECT_EQ(sent[0].data, (bytes{packet::first_peer_input, 0, 0, 0}));  // tick 0: two lag bytes, then flags

  sent.clear();
  syncbytes[0][0] = 0x42;
  syncwritecount[0] = 1;
  sample_tick();
  EXPECT_EQ(sent[0].data, (bytes{packet::peer_input, 0, 0x42}));
  sent.clear();
  sample_tick();
  EXPECT_EQ(sent[0].data, (bytes{packet::peer_input, 0}));
  EXPECT_EQ(inputcount[0], 3);

  sent.clear();
  timerclock += tick_units() - 1;  // not a whole tick yet
  lasttickclock = timerclock - tick_units() + 1;
  sampleandsendinput();
  EXPECT_TRUE(sent.empty());
}

TEST_F(Lockstep, SendFewerStoresCopiesAndSendsEveryOtherTick) {
  sendfewerfactor = 2;
  for (int i = 0; i < 4; ++i) sample_tick();
  EXPECT_EQ(inputcount[0], 4);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(Lockstep, TickSlackFollowsTheWorstLag) {
  struct slack {
    int32_t lag, expected;
  };
  // After an outage the lag reaches 200; the slack stops where the peers' input still fits the ring.
  for (const slack& c : {slack{5, 2}, slack{0, 1}, slack{12, 4}, slack{200, 48}}) {
    join(2, 0);
    sample_tick();  // tick 0 measures no lag
    while (inputcount[0] <= 32) {
      inputcount[1] = inputcount[0] - c.lag;
      sample_tick();
    }
    EXPECT_EQ(tickslack, c.expected) << c.lag;
  }
}

TEST_F(Lockstep, OtherPlayersSetTheirClockTowardTheFirst) {
  struct correction {
    int32_t ahead, clock_moved;
  };
  for (const correction& c : {correction{10, -20}, correction{-10, 20}, correction{4, -4}, correction{2, 0}}) {
    join(2, 1);
    inputcount[0] = 1;
    sample_tick();  // tick 0 starts the lag minimum afresh
    for (int tick = 1; tick < 32; ++tick) {
      inputcount[0] = inputcount[1] - c.ahead;
      sample_tick();
    }
    inputcount[0] = inputcount[1] - c.ahead;
    const int32_t before = timerclock + tick_units();
    sample_tick();
    EXPECT_EQ(timerclock - before, c.clock_moved) << c.ahead;
  }
}

TEST_F(Lockstep, MasterRelaysWhatEveryLivePlayerSent) {
  join(3, 0);
  networkmode = 0;
  sample_tick();  // player 1 and 2 have sent nothing: keep-alives
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].data, bytes{packet::keep_alive});

  sent.clear();
  inputcount[1] = inputcount[2] = 2;
  inputring[0][2].turn = 4;
  inputring[1][2].turn = 4;
  sample_tick();
  // Ticks 0 and 1 (own count is 2 now); tick 0 with the lag bytes of both others, who are a tick ahead.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].data, (bytes{packet::master_inputs, 0xFF, 0xFF, 0, 0, input_field::turn, 4}));
  EXPECT_EQ(sent[2].data, (bytes{packet::master_inputs, 0, 0, 0}));
  EXPECT_EQ(mastersendtick, 2);
}

// A tick run before it went out could carry out a slave's leave that the others then never hear of.
TEST_F(Lockstep, MasterRunsOnlyTheTicksItHasRelayed) {
  resetspritelists();
  networkmode = 0;
  inputcount[0] = inputcount[1] = 5;
  runpendingticks();
  EXPECT_EQ(gametickcount, 0);
  mastersendtick = 2;
  runpendingticks();
  EXPECT_EQ(gametickcount, 2);
  join(2, 1);  // a slave runs what it has
  networkmode = 0;
  inputcount[0] = inputcount[1] = 5;
  runpendingticks();
  EXPECT_EQ(gametickcount, 4);
}

TEST_F(Lockstep, HandshakeRefusesAnotherVersion) {
  std::strcpy(PlayerName, "brax tovar the third");
  arriving = {{1, {packet::name, 0, 'B', 'O', 'B', 0}},
              {1, {packet::version, 2, 19, 7, 0, 0, 0, 0, 0, 0}},
              {1, {packet::ready}}};
  EXPECT_EQ(exit_status_of([] { exchangeplayerinfo(); }), 1);
  EXPECT_STREQ(playernames[0].data(), "BRAX TOVAR");
  EXPECT_TRUE(output.contains("Player [BRAX TOVAR] is using xBrax v19.8\nPlayer [BOB       ] is using xBrax v19.7\n"));
  // Name, version, weapon order, identity, mouse aiming and ready, in that order.
  std::vector<uint8_t> kinds;
  kinds.reserve(sent.size());
  for (const sentpacket& packet : sent) kinds.push_back(packet.data[0]);
  EXPECT_EQ(kinds, (bytes{packet::name, packet::version, packet::weapon_order, packet::identity, packet::mouse_aiming,
                          packet::ready}));
  EXPECT_EQ(sent[0].data, (bytes{packet::name, datasetkind, 'B', 'R', 'A', 'X', ' ', 'T', 'O', 'V', 'A', 'R', 0}));
}

TEST_F(Lockstep, HandshakeListsUnlikeDataSets) {
  std::strcpy(PlayerName, "brax");
  playergroupcrc = {};
  bytes identity(27, 0);
  identity[0] = packet::identity;
  identity[1] = 0x78;  // a base archive that differs, then an add-on
  identity[5] = 0x12;
  arriving = {{1, {packet::name, 0, 'B', 'O', 'B', 0}},
              {1, {packet::version, 2, 19, 8, 0, 0, 0, 0, 0, 0}},
              {1, identity},
              {1, {packet::ready}}};
  EXPECT_EQ(exit_status_of([] { exchangeplayerinfo(); }), 1);
  EXPECT_TRUE(output.contains("*** One or more players do not have the same GRP/CON version:"));
  EXPECT_TRUE(output.contains("Player [BOB       ] GRP (base)   : "));
  EXPECT_TRUE(output.contains(" CRC=78\n                    GRP (Add-on) : "));
}

TEST_F(Lockstep, SyncBytesAreComparedOnlyWhenEveryPlayerHasThem) {
  syncbytes[0][0] = 5;
  syncwritecount[0] = 1;
  checkoutofsync();
  EXPECT_EQ(syncreadcount, 0);
  syncbytes[1][0] = 6;
  syncwritecount[1] = 1;
  checkoutofsync();
  EXPECT_EQ(syncreadcount, 1);
  EXPECT_EQ(syncmismatch, 1);

  join(1, 0);
  syncmismatch = 1;
  checkoutofsync();
  EXPECT_EQ(syncmismatch, 0);
}

TEST_F(Lockstep, PacketsOutOfTheirSchemeOrRangeChangeNothing) {
  menulevel = menuvolume = 0;
  std::strcpy(usermapname, "KEPT.MAP");
  receive(1, {packet::new_game, 1, 9, 1, 0, 0, 0, 0, 0, 0, 0});   // episode 10
  receive(1, {packet::new_game, 11, 0, 1, 0, 0, 0, 0, 0, 0, 0});  // level 12
  bytes escape = {packet::user_map_game, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  for (char c : std::string("../E1L1.MAP")) escape.push_back(static_cast<uint8_t>(c));
  receive(1, escape);
  EXPECT_EQ(menulevel, 0);
  EXPECT_EQ(menuvolume, 0);
  EXPECT_STREQ(usermapname, "KEPT.MAP");

  receive(1, {packet::master_inputs, 0, 0});  // peer to peer: no master packets
  receive(1, {packet::slave_input, 0});
  EXPECT_EQ(inputcount[1], 0);
  networkmode = 0;
  receive(1, {packet::peer_input, 0});
  EXPECT_EQ(inputcount[1], 0);

  bytes order(500, 3);
  order[0] = packet::weapon_order;
  order[2] = 200;  // no such weapon
  playerweaponorder[1].fill(-1);
  receive(1, order);
  EXPECT_EQ(playerweaponorder[1][0], 3);
  EXPECT_EQ(playerweaponorder[1][1], -1);
  EXPECT_EQ(playerweaponorder[1][9], 3);
  EXPECT_EQ(playerweaponorder[1][10], -1);
}

TEST_F(Lockstep, APeerCannotRunTheRingOver) {
  gametickcount = 0;
  for (int i = 0; i < 300; ++i) receive(1, {packet::peer_input, 0, 0x10});
  EXPECT_EQ(inputcount[1], input_ring_ticks);
  EXPECT_EQ(syncwritecount[1], 256);
}

// Player 1 has run the ring full here, and its next inputs wait for the ticks. Those ticks also need player
// 2's inputs, which came after: they are taken all the same.
TEST_F(Lockstep, AnInputThatFindsTheRingFullWaitsForTheTicksAndHoldsUpOnlyItsSender) {
  join(3, 0);
  gametickcount = 0;
  chatline[0] = '\0';
  // Each packet sets the tick's turn to its number, so that a lost one shows as a shift.
  const auto input = [](int16_t from, int i) {
    arriving.push_back({from, {packet::peer_input, input_field::turn, static_cast<uint8_t>(i)}});
  };
  for (int i = 0; i < 300; ++i) input(1, i);
  arriving.push_back({1, {packet::chat, 'h', 'i'}});
  for (int i = 0; i < 100; ++i) input(2, i);
  processnetpackets();
  EXPECT_EQ(inputcount[1], input_ring_ticks);
  EXPECT_EQ(inputcount[2], 100);
  EXPECT_STRNE(chatline, "hi");  // what follows the waiting input waits behind it
  gametickcount = 100;
  input(2, 100);
  processnetpacketsfromsampler();
  processnetpackets();
  EXPECT_EQ(inputcount[1], 300);
  EXPECT_EQ(inputcount[2], 101);
  EXPECT_TRUE(arriving.empty());
  for (int tick = 100; tick < 300; ++tick) EXPECT_EQ(inputring[tick & 255][1].turn, static_cast<int8_t>(tick)) << tick;
  EXPECT_STREQ(chatline, "hi");
}

TEST_F(Lockstep, APacketThatReplacesTheWorldWaitsUntilDrawingIsOver) {
  TestFolder folder;  // no saved games here
  const int32_t ready = playerready[1];
  // The peer loads and meets this machine twice; this one has no file but comes to both meetings.
  arriving = {{1, {packet::chat, 'h', 'i'}}, {1, {packet::load_game, 3}}, {1, {packet::ready}}, {1, {packet::ready}}};
  processnetpacketsfromsampler();
  EXPECT_STREQ(chatline, "hi");
  EXPECT_EQ(playerready[1], ready);
  processnetpacketsfromsampler();  // still inside drawing: the load keeps waiting, and what follows it
  EXPECT_EQ(playerready[1], ready);
  processnetpackets();
  EXPECT_EQ(playerready[1], ready + 2);
  EXPECT_TRUE(arriving.empty());
}

TEST_F(Lockstep, AMachineThatCannotLoadStillMeetsThePeersTwice) {
  TestFolder folder;
  auto meetings = [] {
    int32_t n = 0;
    for (const sentpacket& p : sent) n += p.to == 1 && p.data == bytes{packet::ready};
    return n;
  };
  static std::array<uint8_t, 1 << 20> arena;
  setupcache(arena.data(), static_cast<int32_t>(arena.size()));
  playerready[1] = 1000;           // the peer is already waiting
  EXPECT_EQ(loadsavegame(4), -1);  // no such file
  EXPECT_EQ(meetings(), 2);
  sent.clear();
  folder.write("game5.sav", std::string("not a saved game"));
  EXPECT_EQ(loadsavegame(5), 1);
  EXPECT_EQ(meetings(), 2);
  EXPECT_EQ(levelrunning, 1);
  // A save meets them twice too, written or not; a peer's slot past the ten is neither loaded nor named.
  sent.clear();
  std::filesystem::create_directory("game2.sav.new");
  EXPECT_EQ(writesavegame(2), -1);
  EXPECT_EQ(meetings(), 2);
  sent.clear();
  receive(1, {packet::load_game, 12});
  EXPECT_EQ(meetings(), 0);
  EXPECT_FALSE(folder.exists("gameM_01.sav"));
  playerready.fill(0);
}

TEST_F(Lockstep, ARemoteTauntPlaysOnlyANumberOfTheTauntFile) {
  TestFolder folder;
  static std::vector<uint8_t> arena(1 << 16);
  setupcache(arena.data(), static_cast<int32_t>(arena.size()));
  // A taunt file of three lumps of four bytes each: the first is the file's own, the others taunts 1 and 2.
  bytes file = {'I', 'W', 'A', 'D', 3, 0, 0, 0, 24, 0, 0, 0};
  file.insert(file.end(), 12, 'R');
  for (int i = 0; i < 3; ++i) {
    const bytes entry = {static_cast<uint8_t>(12 + 4 * i), 0, 0, 0, 4, 0, 0, 0, 'T', 'A', 'U', 'N', 'T', 0, 0, 0};
    file.insert(file.end(), entry.begin(), entry.end());
  }
  folder.write("BRAX.RTS", file);
  RTS_Startup("BRAX.RTS");
  SoundToggle = 1;
  Out = 0;
  FXDevice = 0;
  for (uint8_t taunt : {0, 3, 200}) {
    tauntcooldown = 0;
    receive(1, {packet::remote_sound, taunt});
    EXPECT_EQ(tauntcooldown, 0) << "taunt " << int{taunt};
  }
  receive(1, {packet::remote_sound, 2});
  EXPECT_EQ(tauntcooldown, 7);
  tauntcooldown = 0;
}

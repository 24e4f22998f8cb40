// Demos: a level recorded and then played back in the title loop reproduces the same world tick by tick.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "base/bytes.h"
#include "base/crc.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/config/config.h"
#include "game/players/player_record.h"
#include "game/shell/demos.h"
#include "game/shell/game_state.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t recorded_ticks = 300;

// What a demo must reproduce: where the player stands and looks, its health, the random sequence and every
// sprite. (The player record also holds what only this machine shows, such as quotes and the mode byte.)
struct worldrec {
  int32_t eyex, eyey, eyez, angle, health, randstate;
  uint32_t sprites;
  bool operator==(const worldrec&) const = default;
};

using Hashes = std::map<int32_t, worldrec>;

void remember(Hashes& hashes) {
  if (gametickcount <= 0 || hashes.count(gametickcount)) return;
  const playerrec& p = players[myconnectindex];
  uint32_t crc = 0;
  for (int i = 0; i < max_sprites; ++i)
    if (sprites[i].sector != free_list) crc = crc32update(&sprites[i], sizeof(spriterec), crc32update(&i, 4, crc));
  hashes[gametickcount] = {p.eyex, p.eyey, p.eyez, p.angle, sprites[p.sprite].aux, randstate, crc};
}

}  // namespace

TEST(Demo, ALevelRecordedPlaysBackToTheSameWorld) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  Hashes recorded, played;
  int32_t ticks = 0;
  bool playing_back = false;
  GameRun game("y", 2000);  // fine steps: every tick is seen
  game.run({"/r", "/v1", "/l1"}, [&] {
    playerrec& me = players[myconnectindex];
    if (demomode == 1 && levelrunning) {
      remember(recorded);
      if (gametickcount < recorded_ticks) return false;
      // What the menus do when the player leaves for the title: the recording ends, the title loop plays it.
      ticks = gametickcount;
      finishdemorecording();
      me.mode = player_mode::demo;
      return false;
    }
    // The playback's level starts afresh: its ticks count from 0 again.
    if (demomode == 2 && gametickcount < ticks) playing_back = true;
    if (playing_back) remember(played);
    return played.count(ticks) != 0 || (ticks == 0 && recorded.size() > 1000);
  });
  fflush(stdout);
  ASSERT_GE(ticks, recorded_ticks);
  const std::vector<uint8_t> file = folder.read("demo1.dmo");
  ByteReader header(file);
  EXPECT_EQ(static_cast<int32_t>(header.u32()), ticks);  // one player: one record a tick
  EXPECT_TRUE(output.contains("demo1.dmo has version = 119\n"));
  EXPECT_NE(recorded.at(1).randstate, recorded.at(ticks).randstate);  // the world went on
  for (const int32_t tick : {1, ticks / 2, ticks}) {
    SCOPED_TRACE(tick);
    ASSERT_TRUE(played.count(tick));
    EXPECT_TRUE(played.at(tick) == recorded.at(tick));
  }
}

TEST(Demo, ADemoOfOtherArchivesIsRefusedArchiveByArchive) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  bool refused = false;
  GameRun game("y", 2000);  // fine steps: every tick is seen
  game.run({"/r", "/v1", "/l1"}, [&] {
    if (demomode == 1 && levelrunning && gametickcount >= 30) {
      finishdemorecording();
      std::vector<uint8_t> file = folder.read("demo1.dmo");
      file[9] ^= 0x5A;  // the CRC of the second archive
      folder.write("demo1.dmo", file);
      players[myconnectindex].mode = player_mode::demo;
      return false;
    }
    std::fflush(stdout);
    refused = refused || output.contains("this demo expects");
    return refused && (players[myconnectindex].mode & player_mode::menu);
  });
  std::fflush(stdout);
  const std::string text = output.text();
  EXPECT_TRUE(refused);
  EXPECT_NE(text.find("You have GRP #0:  HACK/UNKNOWN   (CRC32="), std::string::npos);
  EXPECT_NE(text.find("You have GRP #1:"), std::string::npos);
  EXPECT_EQ(text.find("You have GRP #2:"), std::string::npos);
  EXPECT_EQ(demomode, 0);  // the title shows instead
}

TEST(Demo, ClosingTheWindowWhileRecordingKeepsTheTicksRecorded) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  int32_t ticks = 0;
  bool closed = false;
  GameRun game("y", 2000);
  const GameRunResult result = game.run({"/r", "/v1", "/l1"}, [&] {
    if (closed || demomode != 1 || !levelrunning || gametickcount < 100) return false;
    ticks = gametickcount;
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    closed = true;
    return false;
  });
  std::fflush(stdout);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(output.contains("Exit through SDL"));
  ASSERT_TRUE(closed);
  const std::vector<uint8_t> file = folder.read("demo1.dmo");
  ByteReader header(file);
  const auto records = static_cast<int32_t>(header.u32());
  EXPECT_GE(records, ticks);  // every tick run until the window went, one player
  EXPECT_LE(records, ticks + 4);
}

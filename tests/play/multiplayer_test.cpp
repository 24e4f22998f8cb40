// The local multiplayer mode: several players on one machine, the others driven by the computer.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/world/records.h"
#include "game/hud/messages.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

TEST(LocalMultiplayer, FourPlayersWithColoursKeysAndComputerNames) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  bool entered = false;
  std::array<playerrec, 4> seen{};
  game.run({"/q4", "/a", "/v1", "/l1"}, [&] {
    if (!levelrunning) return false;
    if (!entered) {
      entered = true;
      for (int p = 0; p < 4; ++p) seen[p] = players[p];
    }
    return gametickcount >= 60;
  });
  ASSERT_TRUE(entered);
  EXPECT_EQ(gameplayers, 4);
  EXPECT_EQ(netplayercount, 1);
  std::set<std::string> names;
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(seen[p].colour, 9 + p);
    EXPECT_EQ(seen[p].keycards, 7);
    EXPECT_GE(seen[p].sprite, 0);
    if (p > 0) {
      EXPECT_EQ(playernames[p][0], '*');
      EXPECT_EQ(playernames[p][1], ' ');
      EXPECT_NE(seen[p].isbot, 0);
      names.insert(playernames[p].data());
    }
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(inputcount[3], inputcount[0]);  // every player's input arrives with the own
}

TEST(LocalMultiplayer, TheFirstFrameOfTheLevel) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  game.run({"/v1", "/l1"}, [&] { return levelrunning && gametickcount >= 30; });
  const char* keep = std::getenv("BRAX_FRAMES");
  if (keep) save_frame_png(std::string(keep) + "/first_level.png");
  EXPECT_NE(frame_checksum(), 0u);
}

// A player killed in the level who then leaves: the leave reaches the game tick as any leave does, the dead
// player's body goes with it, and the others play on and can still quit.
TEST(LocalMultiplayer, APlayerKilledInTheLevelLeavesAndTheOthersPlayOnAndQuit) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  enum class phase { playing, dying, leaving, playing_on, quitting } at = phase::playing;
  int32_t mark = 0;
  int16_t body = -1;
  bool dead_when_leaving = false, body_among_players = false;
  // Whether the sprite is on the list of the players' bodies (a freed slot may soon hold an effect).
  const auto among_player_sprites = [](int16_t sprite) {
    for (int16_t s = statusspritehead[status::player_sprites]; s != -1; s = statusspritenext[s])
      if (s == sprite) return true;
    return false;
  };
  const GameRunResult result = game.run({"/q3", "/a", "/v1", "/l1"}, [&] {
    if (!levelrunning || !GameRun::frame_shown()) return at == phase::quitting && (GameRun::press(key::space), false);
    switch (at) {
      case phase::playing:
        if (gametickcount < 30) return false;
        body = players[2].sprite;
        sprites[body].aux = 0;  // no health left: its next tick is its death
        mark = gametickcount;
        at = phase::dying;
        return false;
      case phase::dying:
        if (gametickcount < mark + 15) return false;  // lying dead: a computer player gets up after some 20 ticks
        dead_when_leaving = sprites[players[2].sprite].aux <= 0 && players[2].isdead != 0;
        body_among_players = among_player_sprites(body);
        at = phase::leaving;
        [[fallthrough]];
      case phase::leaving:
        // Every input of the dead player not yet run asks to leave, until a tick has carried it out.
        if (gameplayers == 3) {
          for (int32_t t = gametickcount; t < inputcount[2]; ++t) inputring[t & 255][2].actions |= action::leave;
          return false;
        }
        mark = gametickcount;
        at = phase::playing_on;
        return false;
      case phase::playing_on:
        if (gametickcount < mark + 60) return false;
        at = phase::quitting;
        GameRun::press(key::f10);
        return false;
      case phase::quitting:
        GameRun::press(key::space);  // yes to the question, then a key for the totals
        return false;
    }
    return false;
  });
  EXPECT_TRUE(dead_when_leaving);
  ASSERT_EQ(at, phase::quitting);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(gameplayers, 2);
  EXPECT_TRUE(body_among_players);
  EXPECT_FALSE(among_player_sprites(body));
  EXPECT_STREQ(messagelines[0].data() + std::strlen(messagelines[0].data()) - 11, "is history!");
}

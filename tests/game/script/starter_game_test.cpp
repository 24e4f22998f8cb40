// The starter scripts in the running game: compiled at start-up, they drive the level's actors tick by tick.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/players/game_clock.h"
#include "game/script/compiled.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"

namespace {

struct scriptedcount {
  int actors = 0;   // scripted sprites on the actors' list
  int counted = 0;  // of them, those whose count the move step has advanced
};

scriptedcount count_scripted_actors() {
  scriptedcount found;
  for (int16_t i = statusspritehead[status::actors]; i >= 0; i = statusspritenext[i]) {
    if (!valid_tile(sprites[i].tile) || actor_code[sprites[i].tile] == 0) continue;
    ++found.actors;
    if (actors[i].work[0] > 0) ++found.counted;
  }
  return found;
}

TEST(StarterGame, ScriptsCompileAtStartUpAndRunTheLevelsActors) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  scriptedcount seen;
  int32_t first_tick = -1;
  game.run({"/v1", "/l1"}, [&] {
    if (!levelrunning) return false;
    if (first_tick < 0) first_tick = gametickcount;
    if (gametickcount < first_tick + 120) return false;
    seen = count_scripted_actors();
    return true;
  });
  EXPECT_TRUE(output.contains("Compiling: 'GAME.CON'.\n"));
  EXPECT_FALSE(output.contains("ERROR"));
  ASSERT_GT(seen.actors, 0);
  EXPECT_GT(seen.counted, 0);
}

}  // namespace

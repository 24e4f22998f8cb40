// An enemy that wakes to the sight of the player is heard once: the game cries out for it as it wakes, and its
// script adds no cry of its own.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/world/records.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/sound/sound_layer.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

// The sounds that have an instance playing from the sprite.
std::set<int16_t> sounds_from(int16_t sprite) {
  std::set<int16_t> from;
  for (int16_t sound = 0; sound < max_sounds; ++sound)
    for (int32_t k = 0; k < soundslot[sound].instances && k < max_sound_instances; ++k)
      if (soundinst[sound][k].sprite == sprite) from.insert(sound);
  return from;
}

}  // namespace

TEST(WakingCries, AScrapperThatSeesThePlayerIsHeardOnceByTheGamesCry) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  std::set<int16_t> asleep;
  std::map<int16_t, std::set<int16_t>> heard_on_waking;
  auto watch = [&] {
    for (int16_t i = 0; i < max_sprites; ++i) {
      if (!sprite_in_use(i) || sprites[i].tile != tile::trooper) continue;
      if (sprites[i].status == status::dormant) {
        asleep.insert(i);
      } else if (asleep.erase(i) != 0 && sprites[i].status == status::actors) {
        heard_on_waking[i] = sounds_from(i);
      }
    }
  };
  Step to_the_doorway = dash(1536, -60);
  to_the_doorway.run = [&, walk = to_the_doorway.run](int32_t ticks) { return watch(), walk(ticks); };
  const std::vector<Step> steps = {
      to_the_doorway,
      {"until a scrapper wakes", [&](int32_t) { return watch(), face(1536) && !heard_on_waking.empty(); }},
  };
  const Walked walked = walk_level({"/v1", "/l1"}, steps);
  ASSERT_EQ(walked.steps_done, steps.size()) << walked.stuck;
  for (const auto& [scrapper, heard] : heard_on_waking)
    EXPECT_EQ(heard, std::set<int16_t>{sound::trooper_sighting}) << "scrapper " << scrapper;
}

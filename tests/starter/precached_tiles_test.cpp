// Every tile that entering a starter level loads ahead has a picture: the level's walls, planes and sprites
// with the frames their kinds can show, the fixed tiles of the view and the bar, and in a game of several
// players their sprites and the frag bar's too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/tiles.h"
#include "game/menus/level_entry.h"
#include "game/players/game_clock.h"
#include "game/shell/level.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"

namespace {

constexpr int32_t no_sound_device = 13;

// The tiles that the level's precaching marks and that the archive holds no picture for.
std::vector<int32_t> unpainted_precached_tiles(const std::vector<std::string>& arguments,
                                               const std::string& loose_map = "") {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  if (!loose_map.empty()) link_starter_file(loose_map);
  GameRun game;
  std::vector<int32_t> unpainted;
  bool entered = false;
  game.run(arguments, [&] {
    if (!levelrunning) return false;
    entered = true;
    // Sounds are not the subject here: with no sound device none is read ahead.
    const int32_t device = FXDevice;
    FXDevice = no_sound_device;
    tileusedbits.fill(0);
    precachemaptiles();
    FXDevice = device;
    for (int32_t t = 0; t < max_tiles; ++t)
      if (test_bit(tileusedbits.data(), t) && (tilewidth[t] <= 0 || tileheight[t] <= 0) && t != tile::link_plane &&
          t != tile::mirror)
        unpainted.push_back(t);
    tileusedbits.fill(0);
    return true;
  });
  EXPECT_TRUE(entered);
  return unpainted;
}

std::string listed(const std::vector<int32_t>& tiles) {
  std::string text;
  for (const int32_t t : tiles) text += std::to_string(t) + " ";
  return text;
}

}  // namespace

TEST(PrecachedTiles, EveryLevelAlonePaintsAllThatItLoads) {
  for (const char* episode_level : {"11", "12", "13", "14", "21", "31", "41"}) {
    SCOPED_TRACE(episode_level);
    const auto unpainted =
        unpainted_precached_tiles({std::string("/v") + episode_level[0], std::string("/l") + episode_level[1]});
    EXPECT_TRUE(unpainted.empty()) << listed(unpainted);
  }
}

// The mirror and the link planes show what the view's own passes draw; they have no picture of their own.
TEST(PrecachedTiles, AGameOfFourPaintsThePlayersAndTheFragBar) {
  const auto unpainted = unpainted_precached_tiles({"/q4", "/a", "/v1", "/l1"});
  EXPECT_TRUE(unpainted.empty()) << listed(unpainted);
}

TEST(PrecachedTiles, TheMachineHallPaintsAllThatItLoads) {
  const auto unpainted = unpainted_precached_tiles({"-map", "machines.map"}, "machines.map");
  EXPECT_TRUE(unpainted.empty()) << listed(unpainted);
}

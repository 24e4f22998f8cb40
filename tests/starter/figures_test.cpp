// The figures' pictures: falls that end lying along the floor, and sprites drawn from seven views.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "game/content/tiles.h"
#include "starter/data/data_set.h"
#include "starter/data/figure_frames.h"

namespace {

using namespace starter;

struct Extent {
  int32_t width = 0, height = 0;  // of the painted part
};

Extent painted(const starter::Picture& p) {
  int32_t left = p.width, right = -1, top = p.height;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if (p.at(x, y) != starter::transparent)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
  return right < 0 ? Extent{} : Extent{right - left + 1, p.height - top};
}

const starter::TileSet& tiles() {
  static const starter::TileSet set = starter::starter_tiles();
  return set;
}

const starter::Picture& picture(int32_t tile) {
  const auto it = tiles().find(tile);
  EXPECT_NE(it, tiles().end()) << "tile " << tile;
  static const starter::Picture none;
  return it == tiles().end() ? none : it->second.picture;
}

// A figure that falls ends lying along the floor, lower than any frame of its fall: much lower than it stands
// and longer than it is wide standing, not the standing figure pressed flat.
TEST(Figures, FallsEndLyingAlongTheFloor) {
  struct Case {
    const char* who;
    int32_t standing;  // its side view
    std::vector<int32_t> fall;
  };
  constexpr int32_t side = 2;  // the view from the figure's side, of five
  auto frames = [](int32_t first, int32_t count) {
    std::vector<int32_t> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), first);
    return all;
  };
  const Case cases[] = {
      {"player", tile::player + side, frames(tile::player + player_frame::dying, 5)},
      {"scrapper", tile::trooper_standing + side, frames(tile::trooper + scrapper_frame::dying, 4)},
      {"husk", tile::crawler + side, frames(tile::crawler + husk_frame::down, 1)},
      {"colossus", tile::large_walker + side, frames(tile::large_walker + colossus_frame::falling, 4)},
      // Blown apart rather than fallen, but strewn along the floor.
      {"sentry post", tile::trooper_on_post, frames(tile::trooper + scrapper_frame::sentry_wreck, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    const Extent standing = painted(picture(c.standing));
    const Extent lying = painted(picture(c.fall.back()));
    ASSERT_GT(standing.height, 0);
    for (const int32_t frame : c.fall) EXPECT_GE(painted(picture(frame)).height, lying.height) << "tile " << frame;
    EXPECT_LT(lying.height * 3, standing.height * 2);
    EXPECT_GT(lying.width * 3, standing.width * 4);
  }
}

// Sprites turned by twelfths show a different picture for each of their seven views, from the front round to
// the back.
TEST(Figures, SevenViewSpritesHaveSevenDifferentViews) {
  for (const int32_t first : {int32_t{tile::flying_gun}, tile::flying_gun + seven_views, int32_t{tile::rocket}}) {
    std::set<std::vector<uint8_t>> views;
    for (int32_t v = 0; v < seven_views; ++v) views.insert(picture(first + v).pixels);
    EXPECT_EQ(views.size(), 7u) << "from tile " << first;
  }
}

}  // namespace

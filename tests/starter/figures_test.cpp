// The figures' pictures: falls that end lying along the floor, and sprites drawn from seven views.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "starter/data/data_set.h"

namespace {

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
  const Case cases[] = {
      {"player", 1407, {1510, 1511, 1512, 1513, 1514}},
      {"scrapper", 1727, {1720, 1721, 1722, 1723}},
      {"husk", 2122, {2145}},
      {"colossus", 2632, {2655, 2656, 2657, 2658}},
      {"sentry post", 1682, {1750, 1751}},  // blown apart rather than fallen, but strewn along the floor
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
  for (const int32_t first : {1960, 1967, 2605}) {
    std::set<std::vector<uint8_t>> views;
    for (int32_t v = 0; v < 7; ++v) views.insert(picture(first + v).pixels);
    EXPECT_EQ(views.size(), 7u) << "from tile " << first;
  }
}

}  // namespace

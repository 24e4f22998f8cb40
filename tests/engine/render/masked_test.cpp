// The masked pass: which sprites are collected, their order, translucency, masked walls in between, and what
// a sprite with a bad tile or sector does.
#include <gtest/gtest.h>

#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/render_fixture.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/render/walls.h"

namespace {

// Places sprites in a room with an opening to a back sector, draws the scene and checks pixels,
// counters and seen bits. The eye sits at the origin looking along +x, so column 320 is straight
// ahead and +y falls to its right. Surfaces are told apart by hue: 5 is the solid tile, 6 the
// grate, 4 the sky. Tests that need the collected sprites call renderview by itself, because the
// list is empty again after a complete view().
class Masked : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The side at x = 8192 is split at y = -1024 and 1024 so that its middle piece can open into
    // the back sector. Heights grow downwards: with the eye at z 0, the ceiling at -16384 is above
    // it and the floor at 8192 below.
    room = add_sector({{-1024, -4096}, {8192, -4096}, {8192, -1024}, {8192, 1024}, {8192, 4096}, {-1024, 4096}}, -16384,
                      8192, test_tile::side);
    back = add_sector({{8192, -1024}, {12288, -1024}, {12288, 1024}, {8192, 1024}}, -16384, 8192);
    join(room, back);
  }
  void view() { draw(0, 0, 0, 0, 100, room); }
  int16_t portal_wall() { return wall_at(room, 8192, -1024); }

  int16_t room = 0, back = 0;
};

TEST_F(Masked, CollectsOnlySpritesThatCanShow) {
  add_sprite(room, 2048, 0, 8192, test_tile::solid);                               // seen
  add_sprite(room, -512, 0, 8192, test_tile::solid);                               // face sprite behind the eye
  add_sprite(room, -512, 512, 8192, test_tile::solid, sprite_flag::wall_aligned);  // kept: may reach the view
  add_sprite(room, 2048, 512, 8192, test_tile::solid, 0, 0);                       // no size
  add_sprite(room, 2048, -512, 8192, test_tile::solid, sprite_flag::invisible);
  // Without the masked pass the list stays filled and can be counted: the first and third sprites
  // make 2.
  renderview(0, 0, 0, 0, 100, room);
  EXPECT_EQ(viewspritecount, 2);
  // Lifts only the invisible flag's effect, so the count rises by one; the sprite behind the eye
  // and the one without size stay out.
  showhidden = 1;
  renderview(0, 0, 0, 0, 100, room);
  EXPECT_EQ(viewspritecount, 3);
  bool first_sprite_seen = false;
  // Searches the whole list, so the test does not depend on the order in which sprites were
  // collected.
  for (int32_t i = 0; i < viewspritecount; ++i) first_sprite_seen |= viewsprites[i].parent == 0;
  EXPECT_TRUE(first_sprite_seen);
}

TEST_F(Masked, LowerStatusDrawsOverHigherAtEqualDepth) {
  // Both orders of creation are tried, so that the result must come from the status (1 against 5)
  // and not from a place in the sprite list.
  for (const bool actor_first : {true, false}) {
    resetspritelists();
    if (actor_first) add_sprite(room, 2048, 0, 8192, test_tile::solid, 0, 64, 1);
    add_sprite(room, 2048, 0, 8192, test_tile::side, 0, 64, 5);
    if (!actor_first) add_sprite(room, 2048, 0, 8192, test_tile::solid, 0, 64, 1);
    view();
    EXPECT_EQ(hue_of(pixel(320, 300)), 5) << actor_first;
    EXPECT_EQ(viewspritecount, 0);
    EXPECT_EQ(maskedwallcount, 0);
  }
}

TEST_F(Masked, TranslucentPixelsBlendInEitherOrder) {
  view();
  // The two inputs of the blend are sampled from real frames: first the bare room, then the same
  // sprite drawn opaque. Shading is thus already in both values, and the table lookup can be
  // checked exactly.
  const uint8_t background = pixel(320, 300);
  const int16_t s = add_sprite(room, 2048, 0, 8192, test_tile::solid);
  view();
  const uint8_t source = pixel(320, 300);
  sprites[s].cstat = sprite_flag::translucent;
  view();
  EXPECT_EQ(pixel(320, 300), blendtable[background * 256 + source]);
  // The second flag swaps the roles in the index: the sprite's colour now picks the row of 256 and
  // the background the entry within it.
  sprites[s].cstat = sprite_flag::translucent | sprite_flag::reverse_translucent;
  view();
  EXPECT_EQ(pixel(320, 300), blendtable[source * 256 + background]);
}

TEST_F(Masked, SpriteBehindAGrateShowsBetweenItsBars) {
  const int16_t portal = wall_at(room, 8192, -1024);
  walls[portal].flags = wall_flag::masked;
  walls[portal].masktile = test_tile::grate;
  // The sprite stands 2048 units beyond the grate, so it can only be seen through the opening.
  add_sprite(back, 10240, 0, 8192, test_tile::solid, 0, 128);
  view();
  save_png("masked_grate");
  int bars = 0, sprite = 0;
  // The opening spans y = -1024 to 1024 at distance 8192, about 320 * 1024 / 8192 = 40 columns to
  // each side of 320. Columns 305 to 334 lie well inside it, and the sum of 30 below proves that
  // nothing but bars and sprite shows there.
  for (int32_t x = 305; x < 335; ++x) {
    bars += hue_of(pixel(x, 240)) == 6;
    sprite += hue_of(pixel(x, 240)) == 5;
  }
  EXPECT_GT(bars, 10);
  EXPECT_GT(sprite, 10);
  EXPECT_EQ(bars + sprite, 30);
}

TEST_F(Masked, SpriteBeforeAGrateCoversIt) {
  const int16_t portal = wall_at(room, 8192, -1024);
  walls[portal].flags = wall_flag::masked;
  walls[portal].masktile = test_tile::grate;
  // At x = 6000 the sprite is nearer than the grate at 8192, so bars and gaps alike must be hidden
  // behind it.
  add_sprite(room, 6000, 0, 8192, test_tile::solid, 0, 32);
  view();
  for (int32_t x = 310; x < 330; ++x) EXPECT_EQ(hue_of(pixel(x, 250)), 5) << x;
}

TEST_F(Masked, WallSpriteThroughAWallShowsOnlyOnItsSide) {
  // Along x at y = 2500, from x = 6900 to 9300: the part beyond the room's far wall (x = 8192, column 417
  // or so) stays hidden.
  const int16_t panel = add_sprite(room, 8100, 2500, 8192, test_tile::solid, sprite_flag::wall_aligned, 150);
  for (const int16_t angle : {int16_t{512}, int16_t{1536}}) {  // seen from its back, and from its front
    sprites[panel].angle = angle;
    view();
    int32_t near_side = 0, far_side = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        // A point at y = 2500 appears at column 320 + 320 * 2500 / x: about 435 for the near end
        // at 6900, 417 at the wall and 406 for the far end at 9300. Columns 417 and 418 count for
        // neither side, which leaves room for rounding at the cut.
        if (hue_of(pixel(x, y)) != 5) continue;
        near_side += x >= 419;
        far_side += x <= 416;
      }
    EXPECT_GT(near_side, 50) << angle;
    EXPECT_EQ(far_side, 0) << angle;
  }
}

TEST_F(Masked, BadTilesAndSectorsAreSafe) {
  const int16_t a = add_sprite(room, 2048, 0, 8192, 20000);
  view();
  EXPECT_EQ(hue_of(pixel(320, 300)), 0);  // outside the tile range: tile 0
  sprites[a].tile = -7;
  view();
  EXPECT_EQ(hue_of(pixel(320, 300)), 0);
  sprites[a].tile = test_tile::solid;
  // The two passes are called separately here, so that the collected entry can be changed between
  // them. The room's only sprite is entry 0.
  renderview(0, 0, 0, 0, 100, room);
  viewsprites[0].sector = -1;  // as the game's pass may leave it
  rendermasked();
  EXPECT_NE(hue_of(pixel(320, 300)), 5);
}

TEST_F(Masked, MarksWhatIsSeenForTheMap) {
  const int16_t seen = add_sprite(room, 2048, 0, 8192, test_tile::solid);
  // Carries all the kind bits together, which selects none of the face, wall or floor shapes.
  const int16_t shapeless = add_sprite(room, 2048, 512, 8192, test_tile::solid, sprite_flag::kind_mask);
  const int16_t decal = add_sprite(room, 3072, -512, 8192, test_tile::solid, sprite_flag::floor_aligned);
  const int16_t hidden = add_sprite(back, 10000, 0, 8192, test_tile::solid);
  walls[portal_wall()].flags = wall_flag::one_way;  // the back sector stays unseen
  walls[portal_wall()].masktile = test_tile::side;
  // A first frame with marking off shows that drawing alone leaves the seen bits clear.
  view();
  EXPECT_FALSE(test_bit(seensectorbits.data(), room));
  EXPECT_FALSE(test_bit(seenspritebits.data(), seen));
  markseen = 1;
  view();
  EXPECT_TRUE(test_bit(seensectorbits.data(), room));
  EXPECT_FALSE(test_bit(seensectorbits.data(), back));
  EXPECT_TRUE(test_bit(seenwallbits.data(), portal_wall()));
  EXPECT_TRUE(test_bit(seenspritebits.data(), seen));
  EXPECT_TRUE(test_bit(seenspritebits.data(), shapeless));  // drawn as nothing, yet seen
  EXPECT_TRUE(test_bit(seenspritebits.data(), decal));
  EXPECT_FALSE(test_bit(seenspritebits.data(), hidden));
}

TEST_F(Masked, NearFaceSpriteLeavesTheList) {
  // Three units ahead of the eye is in front of it, yet too near to be drawn as a face sprite.
  add_sprite(room, 3, 0, 8192, test_tile::solid);
  view();
  EXPECT_EQ(count_hue(5), 0);
}

TEST_F(Masked, WallAndFloorSpritesDraw) {
  const int16_t panel = add_sprite(room, 4096, 0, 4096, test_tile::solid, sprite_flag::wall_aligned, 32);
  sprites[panel].angle = 0;  // across the view
  view();
  EXPECT_GT(count_hue(5), 1000);
  // A one-sided panel is drawn at angle 0 and again after a half turn of 1024. Taking the smaller
  // and larger count keeps the test independent of which side is the front.
  sprites[panel].cstat = sprite_flag::wall_aligned | sprite_flag::one_sided;
  view();
  const int32_t front = count_hue(5);
  sprites[panel].angle = 1024;
  view();
  EXPECT_EQ(std::min(front, count_hue(5)), 0);  // one side of it shows, the other not
  EXPECT_GT(std::max(front, count_hue(5)), 1000);
  sprites[panel].cstat = sprite_flag::floor_aligned;
  sprites[panel].x = 2048;
  // Lies on the floor, below the eye, so its upper face is visible. Raised to z 0 later, it is
  // seen exactly edge-on and covers no pixel.
  sprites[panel].z = 8192;
  sprites[panel].scalex = sprites[panel].scaley = 255;
  view();
  save_png("masked_floor_sprite");
  EXPECT_GT(count_hue(5), 1000);
  sprites[panel].z = 0;  // at eye height
  view();
  EXPECT_EQ(count_hue(5), 0);
}

TEST_F(Masked, FaceSpriteIsCutOnlyByAFlatCeiling) {
  // Far taller than the room: its top would be far above the screen.
  add_sprite(room, 2048, 0, 8192, test_tile::solid, 0, 255);
  struct Case {
    int16_t flags, tile;
    bool cut;
  };
  // A flat ceiling hides the part of the sprite above it. Under a sky or a slope the sprite is not
  // cut, and reaches row 0.
  for (const Case c : {Case{0, test_tile::ceiling, true}, Case{plane_flag::sky, test_tile::sky, false},
                       Case{plane_flag::sloped, test_tile::ceiling, false}}) {
    sectors[room].ceilflags = c.flags;
    sectors[room].ceiltile = c.tile;
    view();
    // If the sprite is missing from column 320, the search ends at height, which fails both the
    // cut and the uncut expectation.
    int32_t top = 0;
    while (top < height && hue_of(pixel(320, top)) != 5) ++top;
    if (c.cut) {
      EXPECT_GT(top, 40) << c.flags;
      EXPECT_LT(top, 240) << c.flags;
    } else {
      EXPECT_EQ(top, 0) << c.flags;
    }
  }
}

TEST_F(Masked, FlippedFaceSpriteIsUpsideDownInTheSameRectangle) {
  // The sky tile brightens towards its top row.
  const int16_t s = add_sprite(room, 3072, 0, 4096, test_tile::sky, 0, 32);
  struct Extent {
    // Starts as an inverted, empty box, so the first matching pixel sets all four sides.
    int32_t left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool operator==(const Extent&) const = default;
  };
  auto extent = [&] {
    Extent e;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if (hue_of(pixel(x, y)) == 4)
          e = {std::min(e.left, x), std::max(e.right, x), std::min(e.top, y), std::max(e.bottom, y)};
    return e;
  };
  // The brightest pixel of a row of the sprite.
  auto level = [&](const Extent& e, int32_t y) {
    int32_t most = 0;
    // The low five bits hold the brightness within a hue, so they can be compared without the hue.
    for (int32_t x = e.left; x <= e.right; ++x) most = std::max(most, pixel(x, y) & 31);
    return most;
  };
  view();
  const Extent upright = extent();
  // Stops the test when the sprite is missing or too short for its first and last rows to differ
  // clearly; an empty box gives a negative height here.
  ASSERT_GT(upright.bottom - upright.top, 20);
  EXPECT_GT(level(upright, upright.top), level(upright, upright.bottom));
  sprites[s].cstat = sprite_flag::flip_y;
  view();
  const Extent flipped = extent();
  EXPECT_EQ(flipped, upright);
  EXPECT_LT(level(flipped, flipped.top), level(flipped, flipped.bottom));
}

}  // namespace

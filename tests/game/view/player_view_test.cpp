// The game's view of the first starter level with its status bar, at the sizes the game offers.
#include <gtest/gtest.h>

#include "base/fixed.h"
#include "base/util.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/render/visible.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/config/config.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/status_bar.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sectors/level_tables.h"
#include "game/view/game_view_fixture.h"
#include "game/view/player_view.h"
#include "game/view/visible_sprites.h"
#include "support/player_placing.h"

namespace {

struct screensize {
  int32_t width, height;
};
// The fixture's SetUp has already chosen 640x480 when the test body runs, so the body sets the
// parameter's size over it.
class ViewAtSize : public GameView, public ::testing::WithParamInterface<screensize> {};

// Colour 255 marks a pixel nobody has painted. The view may use that colour itself, so a few are
// allowed: fewer than 320 at 320x200, fewer than 1536 at 640x480.
TEST_P(ViewAtSize, DrawsTheViewTheBarAndAMessage) {
  const screensize s = GetParam();
  // The bar's resolution is capped at the screen's own, so 320x200 gets a 320x200 bar while
  // 1920x1080 keeps 640x480.
  set_screen(s.width, s.height, std::min(640, s.width), std::min(480, s.height));
  players[0].angle = players[0].prevangle = 0;  // down the hall: the mirror's own pass is the level's, not drawn here
  std::snprintf(quotetable[5].data(), quote_length, "%s", "A QUOTE AT THE TOP");
  showquote(5, &players[0], 1);
  addmessageline("A MESSAGE ABOVE THE BAR");
  messagey = messagetargety = 189;
  std::fill(screen.begin(), screen.end(), 255);
  // The fill wiped the bar as well, and without this flag a frame draws just the bar fields that
  // changed.
  redrawstatusbar = 1;
  draw_frame();
  save_png("view_" + std::to_string(s.width) + "x" + std::to_string(s.height));
  // Nothing is left unpainted: the view covers the window, the bar the rows below it.
  int32_t unpainted = 0;
  for (uint8_t c : screen) unpainted += c == 255;
  EXPECT_LT(unpainted, s.width * s.height / 200);
  // The window's last row touches the bar's first, with neither a gap nor an overlap.
  EXPECT_EQ(viewbottom + 1, statusbartop);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewAtSize,
                         ::testing::Values(screensize{320, 200}, screensize{640, 480}, screensize{1920, 1080}));

// Compares a bar updated field by field with one drawn whole. At 640x480 it fills rows 398 to 479.
TEST_F(GameView, TheBarStandsAtItsRowAndItsFieldsRedrawAlone) {
  EXPECT_EQ(statusbartop, 398);
  redrawstatusbar = 1;
  draw_frame();
  const std::vector<uint8_t> first = screen;
  save_png("bar_first");
  // Hurt and armoured: the two fields are drawn again over their patches, equal to a full redraw.
  players[0].prevhealth = 57;
  players[0].armour = 100;
  draw_frame();
  const std::vector<uint8_t> incremental = screen;
  EXPECT_GT(differences(first, statusbartop, height - 1), 0);
  // The full redraw is the reference: had a field's patch left part of the old digits standing,
  // the two bars would differ here.
  redrawstatusbar = 1;
  draw_frame();
  EXPECT_EQ(differences(incremental, statusbartop, height - 1), 0);
  // Nothing changed: nothing of the bar is drawn, so pixels put there stay.
  screen[static_cast<size_t>(height - 1) * width + 5] = 255;
  // The redraw flag was used up by the frame before, so a bar drawn whole again would paint over
  // the planted pixel.
  draw_frame();
  EXPECT_EQ(pixel(5, height - 1), 255);
}

// The bar is drawn whole just once, at the start. Whatever a splat paints on it later must
// therefore be repaired by the frames themselves, or it shows up in the last comparison.
TEST_F(GameView, VisorSplatsLeaveNoTrailOnTheBar) {
  redrawstatusbar = 1;
  draw_frame();
  const std::vector<uint8_t> clean = screen;
  playerrec& p = players[0];
  p.splatcount = 4;
  // Four splats, at x 100, 140, 180 and 220 and y 200, 210, 220 and 230.
  for (int32_t i = 0; i < p.splatcount; ++i) p.splatx[i] = 100 + 40 * i, p.splaty[i] = 200 + 10 * i;
  // Draws 96 frames, with the time going from 96 down to 1. The loop ends at 0, and the extra
  // frame after it is drawn with no splat time left.
  for (p.splattime = 96; p.splattime > 0; --p.splattime) draw_frame();
  draw_frame();
  save_png("after_splats");
  EXPECT_EQ(differences(clean, statusbartop, height - 1), 0);
}

// The changes pile up on one player and none is undone, so each mask holds what differs from the
// state left by the entry before. Reordering the table can change the masks.
TEST_F(GameView, BarChangesAreFoundFieldByField) {
  redrawstatusbar = 1;
  // This frame brings the bar's remembered values in line with the player. Without it the first
  // mask could hold fields that no entry touched.
  draw_frame();
  playerrec& p = players[0];
  struct change {
    void (*apply)(playerrec&);
    int32_t mask;
  };
  const change changes[] = {
      {[](playerrec& q) { q.ammo[weapon::nailer] = 9; }, bar_field::slot(3) | bar_field::current_ammo},
      {[](playerrec& q) { q.hasweapon[weapon::arc_lance] = 1; }, bar_field::slot_9 | bar_field::current_ammo},
      {[](playerrec& q) { q.weapon = weapon::scattergun; }, 0x107FC},
      {[](playerrec& q) { q.invitem = 4; }, 0x3800},
      {[](playerrec& q) { q.jetlift = 1; }, 0x3000},
      {[](playerrec& q) { q.jetfuel = 1600; }, bar_field::inventory_amount},
      {[](playerrec& q) { q.keycards = 2; }, bar_field::keys},
  };
  for (const change& c : changes) {
    c.apply(p);
    // The call reports the changes and also remembers the new state, so asking again straight away
    // gives 0.
    EXPECT_EQ(statusbarchanges(p), c.mask);
    EXPECT_EQ(statusbarchanges(p), 0);
  }
}

TEST_F(GameView, LowDetailRendersHalfSizeIntoItsTile) {
  Detail = 0;
  set_screen(320, 200, 320, 200);
  draw_frame();
  save_png("low_detail");
  // The tile holds the picture on its side: width counts rows and height counts columns. Half of
  // 320x200 is thus 100 wide and 160 high.
  EXPECT_EQ(tilewidth[tile::low_detail_view], 100);
  EXPECT_EQ(tileheight[tile::low_detail_view], 160);
  EXPECT_NE(tilepixels[tile::low_detail_view], nullptr);
  EXPECT_EQ(tilelock[tile::low_detail_view], 199);
  // The tile is reused, never allocated again, frame after frame.
  uint8_t* const block = tilepixels[tile::low_detail_view];
  for (int i = 0; i < 5; ++i) draw_frame();
  EXPECT_EQ(tilepixels[tile::low_detail_view], block);
}

// On a screen wider than the design space reaches, the picture is widened with its view, so that nothing of
// an earlier frame is left at the window's sides.
TEST_F(GameView, LowDetailFillsAWideWindow) {
  // Draws the view without overlays, since just the window's own pixels are examined.
  Detail = 0;
  players[0].angle = players[0].prevangle = 0;  // east, down the hall, with no mirror in sight
  for (const auto& [w, h] : {std::pair{640, 480}, {1920, 1080}}) {
    set_screen(w, h, w, h);
    std::fill(screen.begin(), screen.end(), 255);
    drawplayerview(viewedplayer, 65536);
    save_png("low_detail_" + std::to_string(w));
    EXPECT_EQ(tilewidth[tile::low_detail_view], 100);
    // Even 640x480 needs more than 160 columns: the bar starts at row 398, and 640 to 398 is about
    // 1.608 to 1, against 1.6 for 320x200.
    EXPECT_GT(tileheight[tile::low_detail_view], 160) << w;
    int32_t bare = 0;
    for (int32_t y = viewtop; y <= viewbottom; ++y)
      for (int32_t x = viewleft; x <= viewright; ++x) bare += pixel(x, y) == 255;
    EXPECT_EQ(bare, 0) << w;
  }
}

TEST_F(GameView, ATiltedViewTurnsTheWholePicture) {
  // A full circle is 2048 units, so 512 is a quarter turn and 200 about 35 degrees.
  for (int16_t tilt : {512, 200}) {
    set_screen(320, 200, 320, 200);
    players[0].screentilt = tilt;
    std::fill(screen.begin(), screen.end(), 255);
    draw_frame();
    save_png("tilt_" + std::to_string(tilt));
    // The picture to be turned is drawn into a square tile, so it has the same reach along both
    // axes whatever the tilt.
    EXPECT_EQ(tilewidth[tile::low_detail_view], 320);
    EXPECT_EQ(tileheight[tile::low_detail_view], 320);
  }
}

// A window wider than 4:3 gets a larger square, so that the turned picture still reaches every corner.
TEST_F(GameView, ATiltedViewCoversAWideWindow) {
  players[0].angle = players[0].prevangle = 0;
  // About 35, 45 and 90 degrees. At 90 the picture's rows run down the screen, so its other side
  // has to span the window's whole width.
  for (const int16_t tilt : {200, 256, 512}) {
    set_screen(1920, 1080, 640, 480);
    players[0].screentilt = tilt;
    std::fill(screen.begin(), screen.end(), 255);
    drawplayerview(viewedplayer, 65536);
    save_png("tilt_wide_" + std::to_string(tilt));
    EXPECT_GT(tilewidth[tile::low_detail_view], 320) << tilt;
    EXPECT_EQ(tilewidth[tile::low_detail_view], tileheight[tile::low_detail_view]) << tilt;
    int32_t bare = 0;
    for (int32_t y = viewtop; y <= viewbottom; ++y)
      for (int32_t x = viewleft; x <= viewright; ++x) bare += pixel(x, y) == 255;
    EXPECT_EQ(bare, 0) << tilt;
  }
}

// The half-resolution picture shows what the full one does, at any screen: most of the window's pixels agree.
TEST_F(GameView, LowDetailShowsTheFullDetailView) {
  // Draws the same scene twice at each size, changing nothing but Detail, and counts the window
  // pixels that agree. Edges and fine texture may differ at half resolution, hence three quarters
  // and not all.
  players[0].angle = players[0].prevangle = 0;
  for (const auto& [w, h] : {std::pair{320, 200}, {640, 480}, {1920, 1080}}) {
    set_screen(w, h, std::min(640, w), std::min(480, h));
    Detail = 1;
    drawplayerview(viewedplayer, 65536);
    // A copy, because the low-detail frame is drawn over the same buffer.
    const std::vector<uint8_t> full = screen;
    Detail = 0;
    drawplayerview(viewedplayer, 65536);
    int32_t same = 0, all = 0;
    for (int32_t y = viewtop; y <= viewbottom; ++y)
      for (int32_t x = viewleft; x <= viewright; ++x) same += pixel(x, y) == full[y * w + x], ++all;
    EXPECT_GT(same, all * 3 / 4) << w;
  }
  Detail = 1;
}

TEST_F(GameView, AThumbnailIsSuppliedEvenWithoutAView) {
  // In this map mode no 3D view is drawn, yet a requested thumbnail must still get its tile,
  // filled with zeros.
  mapmode = 2;
  capturethumbnail = 1;
  drawplayerview(0, 65536);
  ASSERT_NE(tilepixels[tile::save_thumbnail], nullptr);
  EXPECT_EQ(capturethumbnail, 0);
  for (int i = 0; i < thumbnail_bytes; ++i) ASSERT_EQ(tilepixels[tile::save_thumbnail][i], 0);
  mapmode = 0;
  // Serving the first request cleared the flag, so the second has to ask again.
  capturethumbnail = 1;
  drawplayerview(0, 65536);
  int32_t painted = 0;
  for (int i = 0; i < thumbnail_bytes; ++i) painted += tilepixels[tile::save_thumbnail][i] != 0;
  EXPECT_GT(painted, thumbnail_bytes / 2);
  EXPECT_EQ(tilewidth[tile::save_thumbnail], 100);
  EXPECT_EQ(tileheight[tile::save_thumbnail], 160);
}

// A floor link and a ceiling link in the viewer's sector, each with its far side in a sector of its own.
TEST_F(GameView, OfTwoLinksInTheViewersSectorTheFirstListedIsSeen) {
  std::vector<int16_t> far;  // two level sprites, in two sectors away from the start
  for (int16_t i = 0; i < max_sprites && far.size() < 2; ++i) {
    const int16_t sector = sprites[i].sector;
    // Slots whose sector is out of range are passed over, as are sprites in the viewer's own
    // sector, which could not be told from the near side of a link.
    if (sector < 0 || sector >= mapsectorcount || sector == start.sector) continue;
    if (far.empty() || sprites[far[0]].sector != sector) far.push_back(i);
  }
  ASSERT_EQ(far.size(), 2u);
  // Puts an effector in the list given, either at the start (`at` negative) or at the place of
  // level sprite `at`. The copy of the body overwrites sector and status, so both are set again to
  // match what allocsprite was given. The two ends of a link share a hitag.
  auto place = [&](int16_t lotag, int16_t hitag, int16_t list, int16_t at) {
    const int16_t sector = at < 0 ? start.sector : sprites[at].sector;
    const int16_t e = allocsprite(sector, list);
    sprites[e] = sprites[body];
    sprites[e].tile = control_tile::effector, sprites[e].status = list, sprites[e].sector = sector;
    sprites[e].x = at < 0 ? start.x : sprites[at].x, sprites[e].y = at < 0 ? start.y : sprites[at].y;
    sprites[e].lotag = lotag, sprites[e].hitag = hitag, sprites[e].angle = 512;
    return e;
  };
  // Link 7 leads through the floor to the sector of far[0], and link 8 through the ceiling to that
  // of far[1]. As the far sectors differ, the eye's sector tells which link was taken.
  const int16_t floor_link = place(effector::view_floor_marker, 7, status::see_through_links, -1);
  place(effector::floor_anchor, 7, status::effectors, -1);
  place(effector::ceiling_anchor, 7, status::effectors, far[0]);
  const int16_t ceiling_link = place(effector::ceiling_link, 8, status::see_through_links, -1);
  place(effector::ceiling_anchor, 8, status::effectors, -1);
  place(effector::floor_anchor, 8, status::effectors, far[1]);
  // The later link heads the list but has the higher slot.
  ASSERT_EQ(statusspritehead[status::see_through_links], ceiling_link);
  // With the slots in the opposite order to the list, a search by slot number would take the floor
  // link and end in the sector of far[0].
  ASSERT_LT(floor_link, ceiling_link);

  // No frame has been drawn yet, so the mark of a link plane on screen is set by hand.
  set_bit(tileusedbits.data(), tile::link_plane);
  drawlinkedviews(start.x, start.y, start.z, start.angle, 100, 65536);
  EXPECT_EQ(eyesector, sprites[far[1]].sector);
}

// The level's mirror, set up as the level's scan sets it up, faced from ever farther out in front of it until
// the walls between hide it.
TEST_F(GameView, AMirrorIsDrawnOnlyAfterAFrameThatShowedIt) {
  int16_t mirror = -1;
  for (int16_t w = 0; w < mapwallcount && mirror < 0; ++w)
    if (walls[w].masktile == tile::mirror && (walls[w].flags & wall_flag::one_way) && walls[w].othersector >= 0)
      mirror = w;
  ASSERT_GE(mirror, 0);
  const int16_t behind = walls[mirror].othersector;
  // SetUp cleared the mirror count, so the mirror found above is entered by hand.
  mirrorcount = 1, mirrorwall[0] = mirror, mirrorsector[0] = behind;
  sectorrec& back = sectors[behind];
  // Floor, ceiling and walls behind the mirror all carry its tile, so whichever part of that
  // sector is drawn sets the mark that the test reads.
  back.ceiltile = back.floortile = tile::mirror;
  for (int w = back.firstwall; w < back.firstwall + back.wallcount; ++w)
    walls[w].tile = walls[w].masktile = tile::mirror;

  const wallrec& a = walls[mirror];
  const wallrec& b = walls[a.nextpoint];
  const int32_t mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  const int16_t along = static_cast<int16_t>(vectorangle(b.x - a.x, b.y - a.y));
  // Stands `distance` out from the mirror's middle on the room's side, facing it; false in no sector.
  auto face_mirror_from = [&](int32_t distance) {
    // The wall's direction alone does not tell which side the room is on, so both perpendiculars
    // are tried. A point in no sector, or in the one behind the mirror, is on the wrong side.
    for (int16_t side : {512, 1536}) {
      const int16_t out = static_cast<int16_t>((along + side) & 2047);
      // Sines and cosines are scaled by 16384, which the shift by 14 takes out: a cosine of 16384
      // at distance 1024 gives an offset of 1024.
      const int32_t x = mx + mulshift(cosine(out), distance, 14), y = my + mulshift(sine(out), distance, 14);
      int16_t sector = -1;
      findsector(x, y, &sector);
      if (sector < 0 || sector == behind) continue;
      players[0].floorunder = actors[body].floor_below = sectors[sector].floorheight;
      players[0].ceilingover = actors[body].ceiling_above = sectors[sector].ceilheight;
      return stand_on_floor(players[0], x, y, 40 << 8, static_cast<int16_t>((out + 1024) & 2047), 100);
    }
    return false;
  };
  auto marked = [] { return test_bit(tileusedbits.data(), tile::mirror); };

  ASSERT_TRUE(face_mirror_from(1024));
  // Old marks are wiped, so one found after the frame was set by that frame.
  tileusedbits.fill(0);
  draw_frame();
  EXPECT_TRUE(marked());  // seen: the next frame draws it
  draw_frame();
  save_png("mirror_seen");
  EXPECT_TRUE(marked());

  int32_t distance = 1024;
  do {
    distance += 256;
    // In a do-while, continue goes to the condition. No frame was drawn, so the mark of the last
    // one is still set and the search moves on, to 1280, 1536 and so forth, ending at 65536 at the
    // latest.
    if (!face_mirror_from(distance)) continue;
    tileusedbits.fill(0);
    draw_frame();
  } while (marked() && distance < 65536);
  ASSERT_FALSE(marked()) << "no place in front of the mirror hides it";
  // The first frame with the mirror out of sight still draws it; its own pass leaves no mark for the next.
  set_bit(tileusedbits.data(), tile::mirror);
  draw_frame();
  save_png("mirror_hidden");
  EXPECT_FALSE(marked()) << "hidden " << distance << " out";
}

TEST_F(GameView, APlayerWithoutASectorGetsNoView) {
  // With no sector to draw from, the call must leave the buffer as it was, so the fill colour has
  // to survive in every pixel.
  players[0].sector = -1;
  std::fill(screen.begin(), screen.end(), 255);
  drawplayerview(0, 65536);
  for (uint8_t c : screen) ASSERT_EQ(c, 255);
}

}  // namespace

namespace {

// The own body as the view collected it.
spriterec& collected(int16_t sprite) {
  // Makes the list a single entry. In an entry, parent is the slot of the sprite it was copied
  // from, which leads back to the original, and not the sprite's own parent.
  viewspritecount = 1;
  viewsprites[0] = sprites[sprite];
  viewsprites[0].parent = sprite;
  return viewsprites[0];
}

TEST_F(GameView, TheOwnBodyShowsOnlyInAMirrorOrFromBehind) {
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  spriterec& entry = collected(body);
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  EXPECT_EQ(entry.scalex, 0);
  // The pass before set the entry's scale to 0, so it is collected afresh. Otherwise the next
  // check would see the old result.
  collected(body);
  mirrorpass = 1;
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  mirrorpass = 0;
  EXPECT_NE(viewsprites[0].scalex, 0);
  players[0].thirdperson = 1;
  collected(body);
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  EXPECT_NE(viewsprites[0].scalex, 0);
  EXPECT_NE(viewsprites[0].cstat & 2, 0);
  // A shadow is appended under it.
  EXPECT_EQ(viewspritecount, Shadows ? 2 : 1);
}

TEST_F(GameView, RespawnMarkersAndEffectorsAreHidden) {
  const int16_t marker = allocsprite(start.sector, 0);
  // The copy brings the body's scale of 42 along, so a scale of 0 after the pass means that the
  // pass hid the sprite.
  sprites[marker] = sprites[body];
  sprites[marker].tile = tile::respawn_marker, sprites[marker].status = 0, sprites[marker].sector = start.sector;
  markers = 0;
  collected(marker);
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  EXPECT_EQ(viewsprites[0].scalex, 0);
  markers = 1;
  collected(marker);
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  EXPECT_NE(viewsprites[0].scalex, 0);
  // Markers are still switched on here, so this tile is hidden whatever that setting says.
  sprites[marker].tile = 1;
  collected(marker);
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  EXPECT_EQ(viewsprites[0].scalex, 0);
}

TEST_F(GameView, FloorLitterKeepsItsPaletteWhereOtherSpritesTakeTheFloors) {
  sectors[start.sector].floorpalette = 3;
  const int16_t sprite = allocsprite(start.sector, 0);
  sprites[sprite] = sprites[body];
  sprites[sprite].status = 0, sprites[sprite].sector = start.sector, sprites[sprite].spritepal = 0;
  // SetUp does not set Out, so the test keeps the old value and puts it back for those that
  // follow.
  const int32_t out = Out;
  Out = 0;
  for (int16_t t : {tile::footprints[0], tile::footprints[3], tile::blood_pool, tile::money, tile::landed_money,
                    tile::slime_pool, tile::mail, tile::landed_mail, tile::paper, tile::landed_paper}) {
    sprites[sprite].tile = t;
    collected(sprite);
    preparevisiblesprites(start.x, start.y, start.angle, 65536);
    EXPECT_EQ(viewsprites[0].spritepal, 0) << t;
  }
  // The counterpart: the same sprite with a tile outside the litter list does take the floor's
  // palette, 3.
  sprites[sprite].tile = tile::water;
  collected(sprite);
  preparevisiblesprites(start.x, start.y, start.angle, 65536);
  EXPECT_EQ(viewsprites[0].spritepal, 3);
  Out = out;
}

TEST_F(GameView, TheOverheadMapShowsSeenSectorsOnly) {
  players[0].mapzoom = 768;
  mapmode = 1;
  draw_frame();
  save_png("map_lines");
  // Only the start sector and its open neighbours are seen.
  int32_t seen = 0;
  // Each sector has one bit, so the set bits of all the bytes add up to the number of seen
  // sectors.
  for (uint8_t bits : seensectorbits) seen += __builtin_popcount(bits);
  EXPECT_GE(seen, 1);
  EXPECT_LT(seen, mapsectorcount);
  mapmode = 2;
  draw_frame();
  save_png("map_full");
  mapmode = 0;
  // The walls' lines lie over the textured map too.
  const uint8_t ink = palette_shades(0)[24];
  int32_t lines = 0;
  for (int32_t y = viewtop; y <= viewbottom; ++y)
    for (int32_t x = viewleft; x <= viewright; ++x) lines += pixel(x, y) == ink;
  EXPECT_GT(lines, 100);
}

}  // namespace

namespace {

TEST_F(GameView, AReducedViewIsFramedAndTheBackgroundFillsAroundIt) {
  levelrunning = 1;
  ScreenSize = 12;
  // A new ScreenSize moves the window's edges when they are computed again, so this has to come
  // before the frame.
  setviewwindow();
  std::fill(screen.begin(), screen.end(), 255);
  // The border and the bar are each drawn on request. The fill wiped both, so both are asked for.
  redrawborder = redrawstatusbar = 1;
  draw_frame();
  save_png("reduced_view");
  int32_t unpainted = 0;
  for (uint8_t c : screen) unpainted += c == 255;
  EXPECT_LT(unpainted, width * height / 200);
  EXPECT_GT(viewleft, 0);
  EXPECT_LT(viewbottom + 1, statusbartop);
  ScreenSize = 8;
  levelrunning = 0;
}

}  // namespace

namespace {

TEST_F(GameView, ACameraSpriteReplacesTheViewWithItsHorizonHeldInRange) {
  const int16_t camera = allocsprite(start.sector, 0);
  sprites[camera] = sprites[body];
  sprites[camera].tile = 1, sprites[camera].status = 0, sprites[camera].sector = start.sector;
  // 0x8000 is 32768, one more than an int16_t can hold as a positive number. The cast keeps the
  // bit pattern, with just the top bit set.
  sprites[camera].cstat = static_cast<int16_t>(0x8000);
  // Half a circle from the player's own direction, so the camera looks the opposite way.
  sprites[camera].angle = static_cast<int16_t>((start.angle + 1024) & 2047);
  sprites[camera].z = start.z;
  actors[camera].scratch = sprites[camera].angle;
  viewcamera = camera;
  // The horizon is kept in the camera sprite's vely, and drawing writes the held value back. It
  // does not go to the nearest limit: -5 becomes -100 and 250 becomes 300, while 100 stays.
  for (const auto& [horizon, held] : {std::pair{-5, -100}, {250, 300}, {100, 100}}) {
    sprites[camera].vely = static_cast<int16_t>(horizon);
    std::fill(screen.begin(), screen.end(), 255);
    draw_frame();
    EXPECT_EQ(sprites[camera].vely, held);
  }
  save_png("camera_view");
  // The buffer now holds the loop's last frame, with the horizon at 100. Here not one pixel of the
  // window may be left bare.
  int32_t unpainted = 0;
  for (int32_t y = viewtop; y <= viewbottom; ++y)
    for (int32_t x = viewleft; x <= viewright; ++x) unpainted += pixel(x, y) == 255;
  EXPECT_EQ(unpainted, 0);
  viewcamera = -1;
}

}  // namespace

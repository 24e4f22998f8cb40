// The game's pass over the sprites a view collected. Every entry is a copy; the pass lights it, moves it to
// its place between ticks, picks its animation frame for the angle it is seen from, colours it, hides what
// must not be seen, and appends shadows and held weapons as entries of their own.
#include "game/view/visible_sprites.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"

#include <array>
#include <cstdlib>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/visible.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_tick.h"
#include "game/players/predicted_eye.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/compiled.h"
#include "game/view/player_view.h"
#include "transport/player_list.h"

namespace {

// The main loop passes over entries with this status, so an appended shadow or weapon is not
// prepared a second time and casts no shadow of its own.
constexpr int16_t prepared = 99;  // status of an appended entry
// A shadow is appended only while fewer entries than this are in use; held weapons are bounded by
// max_view_sprites instead.
constexpr int32_t room_for_shadows = 1022;

// These take the sector's shade, except that a shading of 127 already on the entry is kept.
constexpr int16_t self_lit_tiles[] = {tile::footprints[0], tile::footprints[1], tile::footprints[2],
                                      tile::footprints[3], tile::blood_pool,    tile::slime_pool};
// The lighting step leaves the shading of these exactly as it was collected.
constexpr int16_t unlit_tiles[] = {tile::blinking_light,       tile::blinking_light + 1,   tile::blinking_light_2,
                                   tile::blinking_light_2 + 1, tile::blinking_light_2 + 2, tile::blinking_light_3};
// Shown only while the markers setting is on.
constexpr int16_t respawn_markers[] = {tile::respawn_marker, tile::respawn_marker_half, tile::respawn_marker_late};
// Scrap drawn in the gore's colours: the glass shards, and the first of each piece of metal and wood.
constexpr int16_t gib_tiles[] = {tile::scrap,         tile::scrap + 1,       tile::scrap + 2,  tile::scrap + 3,
                                 tile::scrap + 4,     tile::scrap + 5,       tile::scrap + 6,  tile::scrap + 7,
                                 tile::metal_scrap,   tile::metal_scrap + 4, tile::wood_scrap, tile::wood_scrap + 4,
                                 tile::wood_scrap + 8};
// For these the shadow step ends before it does anything, so they also miss the night vision tint
// given there.
constexpr int16_t shadowless_tiles[] = {tile::explosion, tile::metal_prop, tile::blocking_debris,
                                        tile::shadowless_prop};
// Tiles that get the unlit shading at the very end of the pass, after the sector light and the
// night vision tint, so that neither can dim them.
constexpr int16_t glowing_tiles[] = {tile::double_health,
                                     tile::tracer,
                                     tile::arc_bolt,
                                     tile::shard_burst,
                                     tile::shard_splash,
                                     tile::explosion,
                                     tile::small_explosion_ring,
                                     tile::glowing_fixture,
                                     tile::shard_spread_shot,
                                     tile::nail,
                                     tile::rocket};
// What another player is seen holding, by weapon.
constexpr std::array<int16_t, weapon::count> weapon_tiles{0,
                                                          tile::pistol_pickup,
                                                          tile::scattergun_pickup,
                                                          tile::nailer_pickup,
                                                          tile::howler_pickup,
                                                          tile::thrown_bomb,
                                                          tile::shard_cannon_pickup,
                                                          tile::twin_howler_pickup,
                                                          tile::wall_mine_pickup,
                                                          tile::arc_lance_pickup,
                                                          tile::thrown_bomb,
                                                          tile::shard_spread_model};
// The handling of these reads the record of the parent sprite. Both per_kind and final_kinds test
// the parent against this list before they use it as an index, so a kind that starts to read its
// parent must be added here.
constexpr int16_t parented_tiles[] = {tile::viewing_screen, tile::viewing_screen_2, tile::wading_marker,
                                      tile::fire,           tile::fire + 1,         tile::fire_2,
                                      tile::fire_2 + 1,     tile::tripwire_beam,    tile::burst_child};

// The number to add to the first tile of a set, and whether that picture is drawn mirrored.
struct rotation {
  int32_t offset;
  bool flip;
};

// Frames 0..4 serve eight directions, the back three mirrored.
constexpr rotation five_way(int32_t rel) {
  // Each direction spans 256 angle units. An angle of 1280 gives side 5, which is drawn as frame 3
  // mirrored; 1024 gives side 4, the back, which has a frame of its own.
  const int32_t o = (rel >> 8) & 7;
  return o > 4 ? rotation{8 - o, true} : rotation{o, false};
}
// Frames 0..6 serve twelve directions.
constexpr rotation seven_way(int32_t relk) {
  // Each direction spans 170 units, so 1360 gives side 8, drawn as frame 4 mirrored. As 12 times
  // 170 is 2040, the last few angles up to 2047 give side 12, which folds to frame 0 mirrored and
  // stays inside the set.
  const int32_t o = relk / 170;
  return o > 6 ? rotation{12 - o, true} : rotation{o, false};
}

// With done, prepare stops at once: the later steps do not run and the actor's shown_tile is not
// updated.
enum class outcome { next, done };

// What the steps for one entry hand to each other. The entry e is a copy made for this view, while
// s and a are the world's own records, so a write to those outlasts the frame.
struct context {
  spriterec& e;    // the entry
  int16_t source;  // its sprite, kept apart: the pass may overwrite the entry's parent
  spriterec& s;
  actorrec& a;
  int32_t eyex, eyey;
  // Both tell from which side the sprite is seen: rel against the direction of the view, relk
  // against the line from the eye to the sprite.
  int32_t rel, relk;
  // How far the moment drawn lies between the last two ticks, from 0 for the earlier to 65536 for
  // the later.
  int32_t smoothratio;
};

// A hidden entry keeps its place in the list, so indexes and the count stay as they are.
void hide(spriterec& e) { e.scalex = e.scaley = 0; }
// Clears the flag as well as setting it, or a sprite copied with the flag on would stay mirrored
// on its unmirrored sides.
void turn(spriterec& e, const rotation& r) {
  e.cstat = static_cast<int16_t>(r.flip ? e.cstat | sprite_flag::flip_x : e.cstat & ~sprite_flag::flip_x);
}
bool valid_parent(const spriterec& s) { return sprite_in_use(s.parent); }

void sector_light(spriterec& e) {
  if (!valid_sector(e.sector)) return;
  // A sector shade of -128 is raised to -127, the value this pass uses elsewhere for unlit
  // sprites.
  const int8_t shade = sector_shade(sectors[e.sector]);
  e.shading = shade == -128 ? -127 : shade;
}

void floor_palette(spriterec& e) {
  // A floor in the base palette changes nothing, so the sprite then keeps its own colours.
  if (valid_sector(e.sector) && sectors[e.sector].floorpalette != palette::base)
    e.spritepal = sectors[e.sector].floorpalette;
}

// Runs over the whole list before any entry is prepared. At that point the entry's parent is still
// the index of the sprite it was copied from.
void light(spriterec& e, int32_t rel) {
  const int16_t t = e.tile;
  const int16_t source = e.parent;
  if (tile::one_of(self_lit_tiles, t)) {
    if (e.shading != 127) sector_light(e);
  } else if (t == tile::many_sided_prop) {
    const rotation r = five_way(rel);
    turn(e, r);
    // The picture is counted from the world sprite's tile, not from the entry's.
    if (sprite_in_use(source)) e.tile = static_cast<int16_t>(sprites[source].tile + r.offset);
    sector_light(e);
  } else if (t >= tile::smoke_puff && t <= tile::smoke_puff + 3) {
    // With Out on, the smoke is hidden; otherwise it has a fixed shade, or is unlit in the glowing
    // palette.
    if (Out) {
      hide(e);
      e.shading = 16;
    } else {
      e.shading = e.spritepal == palette::glowing ? -127 : 16;
    }
  } else if ((t >= tile::explosive_object && t <= tile::explosive_object + 3) || t == tile::bullet_hole) {
    e.shading = 16;
  } else if (tile::is_clinging_creature(t)) {
    sector_light(e);
  } else if (tile::one_of(unlit_tiles, t)) {
  } else if (tile::one_of(respawn_markers, t)) {
    if (!markers) hide(e);
  } else if (!((e.cstat & sprite_flag::wall_aligned) || (isenemysprite(&e) && e.aux > 0) ||
               e.status == status::player_sprites)) {
    // Wall-aligned sprites, live enemies and sprites with the player status do not get here and
    // keep the shading they were collected with.
    sector_light(e);
  }
}

// Settles the kinds that may leave the view altogether, before time is spent on their place and
// picture.
outcome special_kinds(context& c) {
  const int16_t t = c.s.tile;
  if (t == control_tile::effector) {
    if (c.s.lotag == effector::demo_camera && demomode == demo_mode::recording) {
      // The marker changes picture every 8 clock units: a clock of 5 gives tile 11, one of 12
      // gives tile 12.
      c.e.tile = static_cast<int16_t>(11 + ((timerclock >> 3) & 1));
      c.e.cstat = static_cast<int16_t>(c.e.cstat | sprite_flag::centred);
    } else {
      hide(c.e);
      // Effectors are hidden, apart from the demo cameras while a demo is being recorded.
      return outcome::done;
    }
  }
  if (t == tile::lightning_bolt) c.e.shading = -127;
  if (Out && tile::one_of(tile::locked_sprites, t)) {
    hide(c.e);
    return outcome::done;
  }
  return outcome::next;
}

// Steps the entry back from its place at the latest tick by the part of the move not yet made.
// With a ratio of 16384, back is 49152, so a sprite that went from 100 to 140 is drawn at 140 - 30
// = 110.
void interpolate(context& c) {
  const int32_t back = 65536 - c.smoothratio;
  const spriterec& s = c.s;
  // A player's own sprite follows the eye's movement rather than the actor's previous position.
  // The index in vely is tested before players is read.
  if (s.tile == tile::player && s.status != status::actors && valid_player(s.vely) &&
      players[s.vely].remoteview == -1 && s.parent >= 0) {
    const playerrec& p = players[s.vely];
    c.e.x -= mulshift16(back, p.eyex - p.preveyex);
    c.e.y -= mulshift16(back, p.eyey - p.preveyey);
    // The height is built anew from the eye, 10240 below it, while x and y above only correct the
    // copied position. In this world z grows downward.
    c.e.z = p.preveyez + mulshift16(c.smoothratio, p.eyez - p.preveyez) + 10240;
  } else if ((s.status == status::static_sprites && s.tile != tile::crane_chain) ||
             s.status == status::player_sprites || s.status == status::fixtures || s.status == status::projectiles ||
             s.status == status::effects || s.status == status::actors) {
    c.e.x -= mulshift16(back, s.x - c.a.prev_x);
    c.e.y -= mulshift16(back, s.y - c.a.prev_y);
    c.e.z -= mulshift16(back, s.z - c.a.prev_z);
  }
}

// A view sprite made from the one being prepared, for its held weapon or its shadow: an eighth as high, while
// the original is raised to a height of 4 at least.
spriterec& append_copy(context& c) {
  // There is no test for room here, so a caller must make one first. The new entry lands at the
  // end of the list, within reach of the loop that is still running, and its status is what keeps
  // it from being prepared.
  spriterec& copy = viewsprites[viewspritecount++];
  copy = c.e;
  copy.status = prepared;
  // Must be taken before the original's height is raised: a height of 3 gives a copy of height 0
  // and an original of 4, and 40 gives a copy of 5 and leaves the original alone.
  copy.scaley = static_cast<uint8_t>(c.e.scaley >> 3);
  if (c.e.scaley < 4) c.e.scaley = 4;
  return copy;
}

void append_held_weapon(context& c, const playerrec& p) {
  // With the list full the player is simply drawn without a weapon.
  if (viewspritecount >= max_view_sprites) return;
  spriterec& w = append_copy(c);
  w.cstat = 0;
  // A weapon number outside the table leaves the copy with the body's tile.
  if (p.weapon > weapon::kick && weapon::valid(p.weapon)) w.tile = weapon_tiles[p.weapon];
  w.z = c.s.parent == -1 ? c.s.z - 13056 : p.eyez - 3072;
  // Replaces the eighth of the height that append_copy set, so the weapon keeps its proportions.
  w.scalex = w.scaley = p.weapon == weapon::bomb ? 10 : 16;
  w.spritepal = palette::base;
}

// Places, colours and turns a player's sprite, and decides whether it is seen at all. A sprite
// with no parent takes its frame here and is finished; the others go on to script_frame for
// theirs.
outcome player_sprite(context& c) {
  // For a player's sprite, vely holds the player's number.
  const int16_t pi = c.s.vely;
  if (!valid_player(pi)) return outcome::next;
  playerrec& p = players[pi];
  spriterec& e = c.e;
  if (e.spritepal == palette::frozen) e.z -= 4608;
  if (p.thirdperson > 0 && p.remoteview < 0) {
    e.cstat = static_cast<int16_t>(e.cstat | sprite_flag::translucent);
    // In a net game the viewer's own body is placed from the predicted state, which replaces what
    // interpolate worked out from the world's records.
    if (pi == myconnectindex && viewedplayer == myconnectindex && netplayercount >= 2) {
      const predictionrec& s = predictstate;
      e.x = s.prevx + mulshift16(s.x - s.prevx, c.smoothratio);
      e.y = s.prevy + mulshift16(s.y - s.prevy, c.smoothratio);
      e.z = s.prevz + mulshift16(s.z - s.prevz, c.smoothratio) + 10240;
      // The turn is taken the short way round. From 2040 to 8 the masked difference is 1040, less
      // 1024 is 16, so the body turns 16 units forward instead of 2032 back.
      e.angle = static_cast<int16_t>(s.prevangle +
                                     mulshift16(((s.angle + 1024 - s.prevangle) & angle_mask) - 1024, c.smoothratio));
      // The sector goes with the predicted place, as the floor palette is looked up from it below.
      e.sector = s.sector;
    }
  }
  // The player's body must be a valid sprite before its aux is read; above 0 means alive.
  const bool body_sprite_alive = valid_sprite(p.sprite) && sprites[p.sprite].aux > 0;
  // Weapons are shown in games of more than one player. The viewed player's own appears only in a
  // mirror or on a sprite without a parent, since otherwise it would hang in front of the eye.
  if ((mirrorpass || pi != viewedplayer || c.s.parent == -1) && gameplayers > 1 && ShowWeapon && body_sprite_alive &&
      p.weapon > weapon::kick)
    append_held_weapon(c, p);

  if (c.s.parent == -1) {
    // One of five pictures by the side seen, from a different set under water or when the sprite
    // is more than 16384 above the floor.
    rotation r = five_way(c.rel);
    if (valid_sector(c.s.sector) && sectors[c.s.sector].lotag == sector_kind::under_water)
      r.offset += tile::body_under_water - tile::player;
    else if (c.a.floor_below - c.s.z > 16384)
      r.offset += 60;
    turn(e, r);
    e.tile = static_cast<int16_t>(e.tile + r.offset);
    // The player's colour is only a start: floor_palette below replaces it over a floor that has a
    // palette of its own.
    e.spritepal = p.colour;
  } else {
    if (p.cranesprite == -1 && valid_sector(c.s.sector) &&
        (sectors[c.s.sector].lotag & 0x7FF) != sector_kind::shallow_water) {
      const int32_t d = c.s.z - actors[p.sprite].floor_below + 768;
      // This goes to the world's sprite, not to the entry. With d at 2048 and a height scale of 40
      // the offset is 2048 / 160 = 12; a small, dead or barely sunken player gets 0.
      c.s.offy = d > 1024 && c.s.scaley > 32 && c.s.aux > 0 ? static_cast<int8_t>(d / (4 * c.s.scaley)) : 0;
    }
    if (p.remoteview > -1) {
      // A player who looks through a remote view is put at the start of the script's first action.
      // script_frame reads work[4] as the action and work[3] as the frame, so this has to happen
      // before it runs.
      c.a.work[4] = script_word(actor_code[tile::player], 1);
      c.a.work[1] = script_word(actor_code[tile::player], 2);
      c.a.work[3] = 0;
    }
    // The viewer's own body is left out in first person, but kept for mirrors, cameras and third
    // person.
    if (viewcamera == -1 && p.remoteview <= -1 && !mirrorpass && p.thirdperson == 0 &&
        (gameplayers == 1 || pi == viewedplayer)) {
      e.parent = -1;
      hide(e);
      return outcome::done;
    }
  }
  floor_palette(e);
  if (c.s.parent == -1) return outcome::done;
  // A narrow body that reaches below the floor is lifted onto it; a larger z is lower.
  if (e.z > c.a.floor_below && e.scalex < 32) e.z = c.a.floor_below;
  return outcome::next;
}

void gib(context& c) {
  // Scrap that came from the blimp carries in vely the tile it is to show. For the other pieces
  // work[0] is the animation frame, added to the tile.
  if (c.a.hit_tile == tile::blimp && c.e.tile == tile::carried_scrap && c.s.vely >= 0)
    c.e.tile = c.s.vely;
  else
    c.e.tile = static_cast<int16_t>(c.e.tile + c.a.work[0]);
  // Six steps brighter than the light it was given, as lower shading is brighter.
  c.e.shading = static_cast<int8_t>(c.e.shading - 6);
  floor_palette(c.e);
}

// A pusher's hit point seen from beyond its parent, and nearer the parent than the viewer, is hidden.
void hide_behind_parent(spriterec& e, const spriterec& parent) {
  const playerrec& viewer = players[viewedplayer];
  const int32_t a1 = vectorangle(parent.x - viewer.eyex, parent.y - viewer.eyey);
  const int32_t a2 = vectorangle(parent.x - e.x, parent.y - e.y);
  // Brings the angle between the two directions into 0 to 1024. If the viewer and the hit point
  // are on opposite sides of the parent the directions are opposed and give 1024; above 512, a
  // quarter turn, the point counts as beyond it.
  const int32_t difference = std::abs(((a1 - a2 + 1024) & angle_mask) - 1024);
  if (difference > 512 && valid_sprite(viewer.sprite) &&
      spritedist2d(&parent, &e) < spritedist2d(&parent, &sprites[viewer.sprite]))
    hide(e);
}

// Fire on a player burns between the player and the eye; the burning player's own view does not show it.
void burn_on_player(context& c) {
  spriterec& e = c.e;
  const spriterec& parent = sprites[c.s.parent];
  if (!valid_player(parent.vely)) return;
  if (!mirrorpass && parent.vely == viewedplayer && players[parent.vely].thirdperson == 0) {
    // Zero width is enough to hide the fire, and the later steps still run.
    e.scalex = 0;
  } else {
    // The angle towards the eye is taken from the fire's old place, then used to set it a short
    // step from the body on the viewer's side, so that the body does not cover it.
    e.angle = static_cast<int16_t>(vectorangle(c.eyex - e.x, c.eyey - e.y));
    e.x = parent.x + (cosine(e.angle) >> 10);
    e.y = parent.y + (sine(e.angle) >> 10);
  }
}

// A viewing screen whose camera is in use shows flickering noise, a little larger. The flicker is the
// drawing's own and draws nothing from the world's random numbers.
void show_noise(spriterec& e) {
  e.tile = tile::screen_noise;
  constexpr int16_t flips = sprite_flag::flip_x | sprite_flag::flip_y;
  // The old flip bits are cleared first, so each frame picks one of the four orientations afresh.
  e.cstat = static_cast<int16_t>((e.cstat & ~flips) | (std::rand() & flips));
  e.scalex = static_cast<uint8_t>(e.scalex + 8);
  e.scaley = static_cast<uint8_t>(e.scaley + 8);
}

// Body pieces and scrap in the gore's colours, hidden where the gore is off; the rest take the floor's palette.
outcome gore_or_floor_palette(context& c) {
  spriterec& e = c.e;
  const int16_t t = c.s.tile;
  if (tile::is_body_piece(t)) {
    if (Out) {
      hide(e);
      return outcome::done;
    }
    // The gib step takes off 6 more, which gives -126.
    if (c.s.spritepal == palette::glowing) e.shading = -120;
    gib(c);
  } else if (tile::one_of(gib_tiles, t)) {
    gib(c);
  } else if (t == tile::bubble && valid_sector(e.sector) && sectors[e.sector].floortile == tile::night_ceiling) {
    // Over a floor with this tile a bubble takes the stain palette instead of the floor's.
    e.spritepal = palette::stain;
  } else {
    floor_palette(e);
  }
  return outcome::next;
}

// Handles what depends on the sprite's kind before the script's frame is added. An entry whose
// parent is gone skips its special handling but still goes through the later steps.
outcome per_kind(context& c) {
  spriterec& e = c.e;
  const spriterec& s = c.s;
  const int16_t t = s.tile;
  if (tile::one_of(parented_tiles, t) && !valid_parent(s)) return outcome::next;
  switch (t) {
    case tile::reactor:
      e.z += 6144;
      return outcome::next;
    case tile::footprints[0]:
    case tile::footprints[1]:
    case tile::footprints[2]:
    case tile::footprints[3]:
    case tile::blood_pool:
      if (s.spritepal == palette::glowing) e.shading = -127;
      [[fallthrough]];
    case tile::money:
    case tile::landed_money:
    case tile::slime_pool:
    case tile::mail:
    case tile::landed_mail:
    case tile::paper:
    case tile::landed_paper:
      // Keep their own palette whatever the floor: only the gore's colour is hidden where the gore is off.
      if (Out && s.spritepal == palette::blood) {
        hide(e);
        return outcome::done;
      }
      return outcome::next;
    case tile::wall_mine:
      // Stays as lit and placed so far: no script frame, shadow or final step.
      return outcome::done;
    case tile::burst_child:
      if (e.status == status::effects) hide_behind_parent(e, sprites[s.parent]);
      return outcome::done;
    case tile::fire:
    case tile::fire_2:
      // Only fire whose parent has the player status is moved; other fire is placed in
      // final_kinds.
      if (sprites[s.parent].status == status::player_sprites) burn_on_player(c);
      return outcome::next;
    case tile::double_health:
      e.z -= 1024;
      return outcome::next;
    case tile::shard_pack:
      // The shade rises and falls with the clock, one full wave every 128 units.
      e.shading = static_cast<int8_t>(sine(timerclock << 4) >> 10);
      return outcome::done;
    case tile::viewing_screen:
    case tile::viewing_screen_2:
      // The parent's first work value tells that the camera is in use, and camerascreen that some
      // screen is being shown.
      if (camerascreen >= 0 && actors[s.parent].work[0] == 1) show_noise(e);
      return outcome::next;
    case tile::shard_burst:
    case tile::shard_spread_shot:
      // Four pictures in turn, each for 16 clock units: a clock of 40 gives the third.
      e.tile = static_cast<int16_t>(t + ((timerclock >> 4) & 3));
      return outcome::next;
    case tile::rocket: {
      const rotation r = seven_way(c.relk);
      turn(e, r);
      e.tile = static_cast<int16_t>(tile::rocket + r.offset);
      return outcome::next;
    }
    case tile::flying_gun: {
      rotation r = seven_way(c.relk);
      turn(e, r);
      // Beyond 64 either way the second set of seven pictures is used, which follows the first.
      if (std::abs(c.a.work[3]) > 64) r.offset += 7;
      e.tile = static_cast<int16_t>(tile::flying_gun + r.offset);
      return outcome::next;
    }
    case tile::player:
      return player_sprite(c);
    default:
      return gore_or_floor_palette(c);
  }
}

// How many pictures an action draws of each frame, one for each side it is seen from; any other count draws
// the one picture from every side.
namespace action_views {
constexpr int32_t front_and_back = 2;
constexpr int32_t mirrored_three = 3;  // read as four sides, mirrored to serve eight
// Shares the branch of the three-sided actions; the action's own count still decides how far apart
// its frames lie.
constexpr int32_t mirrored_four = 4;
constexpr int32_t mirrored_five = 5;   // the five-way rotation
constexpr int32_t mirrored_seven = 7;  // the seven-way rotation
constexpr int32_t eight_sides = 8;
}  // namespace action_views

// The picture of an action's frame for the side it is seen from, turning the entry where a side is mirrored.
int32_t view_of(int32_t views, const context& c) {
  switch (views) {
    case action_views::front_and_back:
      // The two pictures alternate with each 256 units of angle.
      return (c.rel >> 8) & 1;
    case action_views::mirrored_three:
    case action_views::mirrored_four: {
      // Sides 4 to 7 fold back onto 3 to 0, mirrored. An angle of 640 gives side 5, drawn as
      // picture 2 mirrored.
      const int32_t f = (c.rel >> 7) & 7;
      turn(c.e, {0, f > 3});
      return f > 3 ? 7 - f : f;
    }
    case action_views::mirrored_five: {
      const rotation r = five_way(c.relk);
      turn(c.e, r);
      return r.offset;
    }
    case action_views::mirrored_seven: {
      const rotation r = seven_way(c.relk);
      turn(c.e, r);
      return r.offset;
    }
    case action_views::eight_sides:
      // Each side has its own picture, so a mirror flag copied from the sprite must go.
      turn(c.e, {0, false});
      return (c.rel >> 8) & 7;
    default:
      return 0;
  }
}

// Adds the frame of the running script action to the tile. Sprites whose tile has no script code
// keep the picture they have.
void script_frame(context& c) {
  if (!valid_tile(c.s.tile) || actor_code[c.s.tile] == 0) return;
  const int32_t action = c.a.work[4];
  // An action that does not lie in the script has no frames to read; the sprite keeps its tile,
  // and is only turned for a mirror.
  if (script_index(action) < 0) {
    if (mirrorpass) turn(c.e, {0, true});
    return;
  }
  const int32_t views = script_word(action, 2);
  // The action gives its first frame and the number of views, and work[3] counts the frames. With
  // 5 views, first frame 20, count 2 and side 3 the tile is 3 + 20 + 10 = 33 past the entry's own.
  int32_t frame = c.e.tile + view_of(views, c) + script_word(action, 0) + views * c.a.work[3];
  if (!valid_tile(frame)) frame = 0;
  // Steps back over tiles without a picture by whole frames, so that the side seen stays the same.
  // The tests for views and frame above 0 make sure that the loop ends.
  while (views > 0 && frame > 0 && tilewidth[frame] == 0) {
    frame -= views;
    if (frame < 0) frame = 0;
  }
  c.e.tile = static_cast<int16_t>(frame);
  // A negative value is the countdown read in the shadow step and must not be overwritten here.
  if (c.a.shown_tile >= 0) c.a.shown_tile = c.e.tile;
}

// Appends a flat dark copy on the floor below enemies and players, and tints them for night
// vision. It runs after script_frame so that the shadow has the outline of the current frame.
outcome shadow(context& c) {
  const spriterec& s = c.s;
  const bool casts =
      s.status == status::player_doubles || isenemysprite(&s) || (s.tile == tile::player && s.parent >= 0);
  if (!casts || c.e.status == prepared || tile::one_of(shadowless_tiles, s.tile)) return outcome::next;
  // A value of -1 holds the sprite back for one pass: it becomes 0 here, the entry is left as it
  // is, and the next pass goes on to the shadow.
  if (c.a.shown_tile < 0) {
    ++c.a.shown_tile;
    return outcome::done;
  }
  const playerrec& viewer = players[viewedplayer];
  if (Shadows && viewspritecount < room_for_shadows && valid_sector(s.sector)) {
    const sectorrec& sector = sectors[s.sector];
    // These use the sector's own floor; the rest use the floor height recorded in the actor, which
    // may be that of something they stand on.
    const bool on_floor = (sector.lotag & sector_kind::low_byte) > sector_kind::under_water ||
                          s.status == status::projectiles || s.status == status::effects || s.tile == tile::drone ||
                          s.tile == tile::floater;
    const int32_t h = on_floor ? sector.floorheight : c.a.floor_below;
    // No shadow if the sprite is 2048 or more below that height, or if the eye is not above it and
    // would see the shadow from beneath.
    if (s.z - h < 2048 && viewer.eyez < h) {
      spriterec& shade = append_copy(c);
      shade.shading = 127;
      shade.cstat = static_cast<int16_t>(shade.cstat | sprite_flag::translucent);
      shade.z = h;
      shade.spritepal = palette::shadow;
    }
  }
  // Applied after the shadow was copied, and only to sprites that can cast one.
  if (viewer.nightcharge > 0 && viewer.nightvision) {
    c.e.spritepal = palette::glowing;
    c.e.shading = 0;
  }
  return outcome::next;
}

// The beam lies at its mine's height, tinted under water, unlit; in the mode that hides it, only night
// vision shows it.
void show_tripwire_beam(context& c) {
  spriterec& e = c.e;
  if (valid_sector(e.sector) && sectors[e.sector].lotag == sector_kind::under_water) e.spritepal = palette::murky;
  e.z = sprites[c.s.parent].z - 768;
  const playerrec& viewer = players[viewedplayer];
  // Zero height hides the beam.
  if (tripwire_mode == tripwire_show::night_vision && !viewer.nightvision) e.scaley = 0;
  e.shading = -127;
}

// A trail copy shows the sprite it trails as it was last drawn, see-through; the viewer's own body leaves none.
void copy_trailed_sprite(spriterec& e, int16_t trailed) {
  const spriterec& parent = sprites[trailed];
  if (parent.tile == tile::player && parent.vely == viewedplayer && viewcamera == -1 && !mirrorpass) {
    // The entry is only cut loose from its sprite here; prepare still has the index it saved.
    e.parent = -1;
  } else if (!(parent.cstat & sprite_flag::invisible)) {
    // The tile comes from what prepare last recorded for the trailed sprite, since the frame it is
    // drawn in is not kept in its world record.
    e.tile = actors[trailed].shown_tile;
    e.spritepal = parent.spritepal;
    e.shading = parent.shading;
    e.angle = parent.angle;
    e.cstat = static_cast<int16_t>(parent.cstat | sprite_flag::translucent);
  }
}

// Glowing sprites are drawn unlit; an explosion also lights the whole view for a moment.
void glow(spriterec& e) {
  e.shading = -127;
  if (e.tile != tile::explosion) return;
  players[viewedplayer].viewvis = -127;
  // The flash lasts 32 clock units, counted again from each pass in which the explosion is seen.
  flashuntil = timerclock + 32;
  palettechanged = 1;
}

// Has the last word on picture, height and shading, so what it sets here overrides the script's
// frame and the night vision shade.
void final_kinds(context& c) {
  spriterec& e = c.e;
  const spriterec& s = c.s;
  const int16_t t = s.tile;
  if (tile::one_of(parented_tiles, t) && !valid_parent(s)) return;
  switch (t) {
    case tile::fire:
    case tile::fire + 1:
    case tile::fire_2:
    case tile::fire_2 + 1: {
      const int16_t parent_tile = sprites[s.parent].tile;
      // Fire stands on the floor of its sector, unless it burns on furniture, where it keeps its
      // height.
      if (parent_tile != tile::furniture && parent_tile != tile::furniture_2 && valid_sector(e.sector))
        e.z = sectors[e.sector].floorheight;
      e.shading = -127;
      return;
    }
    case tile::wading_marker: {
      const rotation r = five_way(c.rel);
      turn(e, r);
      // While work[0] is below 4, the second set of five pictures is used.
      e.tile = static_cast<int16_t>(tile::player_walking + r.offset + (c.a.work[0] < 4 ? 5 : 0));
      e.shading = sprites[s.parent].shading;
      return;
    }
    case tile::camera:
    case tile::critter: {
      const rotation r = five_way(c.rel);
      turn(e, r);
      e.tile = static_cast<int16_t>(t + r.offset);
      return;
    }
    case tile::tripwire_beam:
      show_tripwire_beam(c);
      return;
    case tile::machine:
      e.tile = static_cast<int16_t>(t + c.a.work[2]);
      return;
    case tile::splash:
      e.tile = static_cast<int16_t>(tile::splash + c.a.work[1]);
      return;
    case tile::spit:
      e.shading = -127;
      // The world sprite's shading serves as the frame count: 6 gives the third picture after the
      // first. It must be read from s, as the entry's was just overwritten.
      e.tile = static_cast<int16_t>(e.tile + (s.shading >> 1));
      return;
    case tile::pistol_casing:
      e.tile = static_cast<int16_t>(e.tile + (c.a.work[0] & 1));
      [[fallthrough]];
    case tile::pellet_casing:
      // Both flips are set and then taken away as work[0] grows: 0 and 1 keep them, 2 clears bit
      // 4, and 3 or more clears bits 4 and 8.
      e.cstat = static_cast<int16_t>(e.cstat | sprite_flag::flip_x | sprite_flag::flip_y);
      if (c.a.work[0] > 1) e.cstat = static_cast<int16_t>(e.cstat & ~4);
      if (c.a.work[0] > 2) e.cstat = static_cast<int16_t>(e.cstat & ~0xC);
      return;
    case tile::trail_copy_2:
    case tile::trail_copy:
      // The trailed sprite may have been removed in the meantime, so its status is tested before
      // it is copied.
      if (valid_sprite(s.parent) && sprites[s.parent].status < free_list) copy_trailed_sprite(e, s.parent);
      return;
    default:
      if (tile::one_of(glowing_tiles, t)) glow(e);
      return;
  }
}

void prepare(int32_t index, int32_t eyex, int32_t eyey, int16_t angle, int32_t smoothratio) {
  spriterec& e = viewsprites[index];
  // Read once at the start, because later steps may set the entry's parent to -1.
  const int16_t source = e.parent;
  if (!sprite_in_use(source)) return;
  spriterec& s = sprites[source];
  // The 3200 is a full turn, a half turn and 128. The half turn makes side 0 the front, and the
  // 128 centres each side on its direction: a sprite facing the viewer gives 128, side 0, and one
  // facing away gives 1152, side 4.
  const int32_t rel = (s.angle + 3200 - angle) & angle_mask;
  const int32_t k = vectorangle(s.x - eyex, s.y - eyey);
  const int32_t relk = (s.angle + 3200 - k) & angle_mask;
  context c{e, source, s, actors[source], eyex, eyey, rel, relk, smoothratio};

  // The order matters: the place is settled before kinds that adjust it, the base tile before the
  // script adds to it, and the frame before the shadow copies it.
  if (special_kinds(c) == outcome::done) return;
  interpolate(c);
  if (per_kind(c) == outcome::done) return;
  script_frame(c);
  if (shadow(c) == outcome::done) return;
  final_kinds(c);
  // Kept for trail copies, which show this tile later. Entries that finished early keep their
  // former value.
  c.a.shown_tile = e.tile;
  // Sprites standing in a sector with the mirror floor tile are not drawn, though their shown tile
  // is still recorded.
  if (valid_sector(e.sector) && sectors[e.sector].floortile == tile::mirror) hide(e);
}

}  // namespace

void preparevisiblesprites(int32_t x, int32_t y, int16_t angle, int32_t smoothratio) {
  // Lighting is a pass of its own, so entries appended later inherit the light of the one they are
  // copied from.
  for (int32_t i = 0; i < viewspritecount; ++i) {
    spriterec& e = viewsprites[i];
    if (sprite_in_use(e.parent)) light(e, (sprites[e.parent].angle + 3200 - angle) & angle_mask);
  }
  // The count grows while this runs, as shadows and weapons are added behind the collected
  // entries.
  for (int32_t i = 0; i < viewspritecount; ++i)
    if (viewsprites[i].status != prepared) prepare(i, x, y, angle, smoothratio);
}

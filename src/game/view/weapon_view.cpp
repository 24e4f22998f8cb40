// The first-person view of the weapon: the held weapon in the frame of its firing sequence, swaying with the
// walk, the hands of the special moves, the splats on the screen and the breathing-gear mask. Nothing here
// changes the world; the small jitters use the runtime's own random numbers.
#include "game/view/weapon_view.h"

#include <algorithm>
#include <cstdlib>

#include "base/fixed.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/palettes.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/hud/hud_layout.h"
#include "game/players/player_counters.h"
#include "game/players/player_record.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"

namespace {

constexpr int16_t mirrored = 4;  // orientation bit: drawn turned by 1024, so mirrored

// The mask must be one less than a power of two for an even spread: 3 gives 0 to 3, 7 gives 0 to
// 7.
int32_t jitter(int32_t mask) { return std::rand() & mask; }

// Worked out once per frame by drawweaponview and handed to each drawing step. Functions that
// shift the weapon take it by value, so their changes do not reach the pictures drawn after them.
struct viewctx {
  const playerrec& p;
  const spriterec& body;
  int32_t gx, gy;  // glance offsets
  int32_t sway;    // x of the weapon's origin
  int32_t raise;   // rows the weapon is lowered by
  int8_t shade;
  uint8_t palette;
  // The legs show the player's own colour where the weapon's palette is 0.
  uint8_t kick_palette;
  int32_t turn;
};

// Takes whole layout coordinates, turns them into 16.16 fixed point and clips the picture to the
// view window. The design_space flag is added here, so callers cannot lose it.
void drawweaponspritepal(int32_t x, int32_t y, int16_t tile, int8_t shade, int16_t orientation, uint8_t palette) {
  const int16_t angle = (orientation & mirrored) ? 1024 : 0;
  drawscreentile(x << 16, y << 16, 65536, angle, tile, shade, palette,
                 static_cast<int16_t>(orientation | tile_flag::design_space), viewleft, viewtop, viewright, viewbottom);
}

uint8_t floor_palette(const playerrec& p) { return sectors[player_read_sector(p)].floorpalette; }

// In the floor palette of the viewed player's sector.
void drawweaponsprite(int32_t x, int32_t y, int16_t tile, int8_t shade, int16_t orientation) {
  // Goes by the floor alone, without the frozen palette that the context may carry.
  drawweaponspritepal(x, y, tile, shade, orientation, floor_palette(players[viewedplayer]));
}

void picture(const viewctx& v, int32_t x, int32_t y, int16_t tile, int8_t shade = 127,
             int16_t orientation = tile_flag::design_space) {
  // A shade of 127 stands for the context's own, so 127 itself cannot be asked for.
  drawweaponspritepal(x, y, tile, shade == 127 ? v.shade : shade, orientation, v.palette);
}

// The weapon's own picture at layout (X, Y), moved by sway, glance and raise.
void weapon_picture(const viewctx& v, int32_t x, int32_t y, int16_t tile, int8_t shade = 127,
                    int16_t orientation = tile_flag::design_space) {
  // The raise is subtracted and y runs down the screen, so a larger raise draws the weapon higher.
  picture(v, v.sway + x - v.gx, v.gy + y - v.raise, tile, shade, orientation);
}

// Shift tables of the card hand and the kicking leg, by animation frame.
int32_t card_shift(int32_t frame) {
  // Negative shifts move the hand up. It rises over frames 0 to 5, stays at -108 from 6 to 15 and
  // sinks from 16 to 20: frame 18 reads the third late value, -64. Other frames give 0.
  constexpr int32_t early[] = {0, -8, -16, -32, -64, -84};
  constexpr int32_t late[] = {-96, -72, -64, -32, -16};
  if (frame < 0) return 0;
  if (frame < 6) return early[frame];
  if (frame <= 15) return -108;
  if (frame <= 20) return late[frame - 16];
  return 0;
}

int32_t overlay_x(const viewctx& v) { return (v.turn >> 4) - v.gx; }
// Shared by the hands and the leg, which follow the landing dip and the look up or down, but not
// the weapon's sway.
int32_t overlay_y(const viewctx& v) { return v.gy - 8 * v.p.landdip - ((v.p.horizon - v.p.horizonadj) >> 4); }

// A frozen body counts as alive even with no health left, so its view stays on the screen.
bool alive(const viewctx& v) { return v.body.aux > 0 || v.body.spritepal == palette::frozen; }

// Like the other special hands, returns true if it drew, and the caller then leaves out the
// weapon. At frame 3 the shift is -32, so the hand is at 162, 234 before the overlay offsets.
bool drawcardhand(const viewctx& v) {
  const playerrec& p = v.p;
  if (p.cardanim <= 0 || !alive(v)) return false;
  const int32_t d = card_shift(p.cardanim);
  // The hand takes the palette of the card sprite, or 0 if that sprite is gone.
  const uint8_t pal = sprite_in_use(p.cardsprite) && p.cardsprite >= 0 ? sprites[p.cardsprite].spritepal : 0;
  const int32_t x = d / 4 + 170 + overlay_x(v), y = d + 266 + overlay_y(v);
  if (p.cardanim <= 10) {
    drawweaponspritepal(x, y, tile::card_hand, v.shade, tile_flag::design_space | mirrored, pal);
  } else {
    drawweaponspritepal(x, y, static_cast<int16_t>(tile::wall_mine_hand + p.cardanim / 8), v.shade,
                        tile_flag::design_space, pal);
  }
  return true;
}

bool drawpunch(const viewctx& v) {
  if (v.p.punchanim == 0) return false;
  // The movement ends at 32, however far the count runs.
  const int32_t c = std::min<int32_t>(v.p.punchanim, 32);
  // The fist is largest halfway, near 16, and small at both ends. The result is 40290 or lies
  // between 40919 and 90612, so it neither vanishes nor fills the screen.
  int32_t zoom = std::min<int32_t>(65536 - 4 * sine(64 * c + 512), 90612);
  if (zoom <= 40919) zoom = 40290;
  const int32_t x = (v.turn >> 4) + 222 - c;
  const int32_t y = v.gy + 194 + (sine((c + 6) << 7) >> 9);
  // Clipped to the whole screen, not to the view window as the weapon is.
  drawscreentile(x << 16, y << 16, zoom, 0, tile::fist, v.shade, v.palette,
                 tile_flag::design_space | tile_flag::whole_screen, 0, 0, screenwidth - 1, screenheight - 1);
  return true;
}

void drawkick(const viewctx& v) {
  const int16_t k = v.p.kickanim;
  // The range test also guards the table of twelve shifts below.
  if (k < 1 || k > 11 || !alive(v)) return;
  constexpr int32_t shift[] = {0, -8, -16, -32, -64, -84, -108, -108, -108, -72, -32, -8};
  // At frame 9 the shift is -72, which puts the leg at 87, 208 before the overlay offsets.
  const int32_t d = shift[k];
  drawweaponspritepal(d / 4 + 105 + overlay_x(v), d + 280 + overlay_y(v), tile::kicking_leg, v.shade,
                      tile_flag::design_space | mirrored, v.kick_palette);
}

bool drawknucklecrack(const viewctx& v) {
  if (v.p.crackanim == 0 || !alive(v)) return false;
  constexpr int16_t frames[] = {0, 1, 2, 2, 3, 3, 3, 2, 2, 1, 0};
  // Each picture lasts two counts: a count of 7 gives index 3, the third picture.
  const int32_t i = std::clamp<int32_t>(v.p.crackanim / 2, 0, 10);  // a damaged record may hold any count
  drawweaponspritepal(160 + overlay_x(v), 180 + overlay_y(v), static_cast<int16_t>(tile::cracking_knuckles + frames[i]),
                      v.shade, tile_flag::design_space | mirrored, v.palette);
  return true;
}

bool drawtiphand(const viewctx& v) {
  if (v.p.tipanim == 0) return false;
  const int32_t d = v.p.tipanim > 20 ? 0 : card_shift(v.p.tipanim);  // no shift for frames past the table
  // Counts of 10 or less show the second picture, those from 11 to 26 the first.
  drawweaponspritepal(170 + overlay_x(v), d / 2 + 240 + overlay_y(v),
                      static_cast<int16_t>(tile::tipping_hat + (26 - v.p.tipanim) / 16), v.shade,
                      tile_flag::design_space, v.palette);
  return true;
}

void draw_quick_kick(const viewctx& v) {
  if (v.p.quickkicktime == 0) return;
  // Turns the remaining time into a frame, 14 being frame 0; the raised leg shows while 9 to 5 are
  // left.
  const int32_t k = 14 - v.p.quickkicktime;
  viewctx leg = v;
  leg.palette = v.kick_palette;
  if (k >= 5 && k <= 9) {
    weapon_picture(leg, 144, 214, tile::kicking_leg_raised, 127, tile_flag::design_space | mirrored);
  } else {
    weapon_picture(leg, 80, 250, tile::kicking_leg, 127, tile_flag::design_space | mirrored);
  }
}

int32_t hand_phase;  // kept across frames and players

// Drawn in place of the weapon for a shrunken player: two fists that swing against each other.
void draw_small_hands(viewctx v) {
  v.raise = 0;
  if (v.p.jetlift == 0) {
    const int32_t stride = v.body.velx >> 1;
    // The faster the player walks, the higher the hands: standing still puts them 32 rows down, a
    // velx of 40 only 12. The same stride drives the swing, so it stops when the player does.
    v.gy += 32 - stride;
    hand_phase += stride;
  }
  const int32_t s10 = sine(hand_phase) >> 10, s8 = intabs(sine(hand_phase) >> 8);
  drawweaponsprite(v.sway + s10 + 250 - v.gx, v.gy + 258 - s8, tile::fist, v.shade, tile_flag::design_space);
  drawweaponsprite(v.sway - s10 + 40 - v.gx, v.gy + 200 + s8, tile::fist, v.shade, tile_flag::design_space | mirrored);
}

void view_kick(const viewctx& v, int32_t f) {
  // At rest there is no leg to show.
  if (f < 1) return;
  viewctx k = v;
  k.palette = v.kick_palette;
  if (f >= 5 && f <= 9) {
    weapon_picture(k, 160, 214, tile::kicking_leg_raised);
  } else {
    weapon_picture(k, 220, 250, tile::kicking_leg);
  }
}

void view_pistol(viewctx v, int32_t f) {
  if (f <= 4) {
    constexpr int16_t step[] = {0, 1, 2, 0, 0};
    // The firing frames show the second and third picture at 1 and 2, with the pistol 3 columns to
    // the left at 2.
    weapon_picture(v, f == 2 ? 180 : 183, 244, static_cast<int16_t>(tile::pistol_held + step[f]));
    return;
  }
  if (f > 26) return;
  const int32_t x0 = -v.gx, y0 = v.gy - v.raise;  // the reload is drawn without sway
  if (f <= 9) {
    picture(v, x0 + 194, y0 + 230, tile::pistol_lowered);
  } else if (f <= 14) {
    // The feeding hand goes down and to the left, from 164, 290 at frame 10 to 132, 354 at 14. The
    // open pistol is drawn after it and so covers it.
    picture(v, x0 + 244 - 8 * f, y0 + 130 + 16 * f, tile::pistol_feed);
    picture(v, x0 + 224, y0 + 220, tile::pistol_open);
  } else if (f <= 19) {
    // Now it comes up again, from 154, 310 at frame 15 to 162, 278 at 19.
    picture(v, x0 + 124 + 2 * f, y0 + 430 - 8 * f, tile::pistol_feed);
    picture(v, x0 + 224, y0 + 220, tile::pistol_open);
  } else if (f <= 22) {
    picture(v, x0 + 184, y0 + 235, tile::reloading_hand);
    picture(v, x0 + 224, y0 + 210, tile::pistol_open);
  } else if (f <= 24) {
    picture(v, x0 + 164, y0 + 245, tile::reloading_hand);
    picture(v, x0 + 224, y0 + 220, tile::pistol_open);
  } else {
    picture(v, x0 + 194, y0 + 235, tile::pistol_open);
  }
}

void view_scattergun(viewctx v, int32_t f) {
  v.sway -= 8;
  if (f == 1 || f == 2) {
    // The flash is drawn first, so that the gun lies over it.
    weapon_picture(v, 168, 201, tile::scattergun_flash, -128);
    weapon_picture(v, 146, 202, tile::scattergun_held);
  } else if (f == 0 || (f >= 6 && f <= 8)) {
    weapon_picture(v, 146, 202, tile::scattergun_held);
  } else if (f >= 13 && f <= 15) {
    // The pump goes out through three pictures and back through the same ones by frame 30; after
    // that nothing is drawn.
    weapon_picture(v, 198, 210, tile::scattergun_pump);
  } else if (f >= 16 && f <= 19) {
    weapon_picture(v, 234, 196, tile::scattergun_pump + 1);
  } else if (f >= 20 && f <= 23) {
    weapon_picture(v, 240, 196, tile::scattergun_pump + 2);
  } else if (f >= 24 && f <= 27) {
    weapon_picture(v, 234, 196, tile::scattergun_pump + 1);
  } else if (f >= 28 && f <= 30) {
    weapon_picture(v, 188, 206, tile::scattergun_pump);
  } else if ((f >= 3 && f <= 5) || (f >= 9 && f <= 12)) {
    if (f == 3 || f == 4) {
      weapon_picture(v, 198, 234, tile::scattergun_flash, -128);
      // Moves only the gun, 40 rows down and 20 columns right, since its flash has already been
      // drawn.
      v.raise -= 40;
      v.sway += 20;
    }
    weapon_picture(v, 158, 220, tile::scattergun_kick);
  }
}

void view_nailer(viewctx v, int32_t f) {
  const bool frozen = v.palette == palette::frozen;
  if (f > 0) {
    v.raise -= sine(128 * f) >> 12;
    // Shakes between 2 columns left and 1 right; a frozen weapon stays still.
    if (!frozen) v.sway += 1 - jitter(3);
  }
  weapon_picture(v, 168, 260, tile::nailer_body);
  if (f >= 5 && f <= 11) {
    // A flash on either side of the middle one, each with its own jitter. Frames 5 to 8 use the
    // first flash picture, 9 to 11 the second.
    for (int32_t x : {136, 180}) {
      const int32_t j = frozen ? 0 : jitter(7);
      weapon_picture(v, x + j, 208 + j - f / 2, static_cast<int16_t>(tile::nailer_flash + (f - 4) / 5));
    }
  }
  if (f > 7) {
    weapon_picture(v, 178, 233, tile::nailer_barrels);
  } else if (f >= 1) {
    const int32_t j = jitter(7);
    weapon_picture(v, 158 + j, 208 + j - f / 2, static_cast<int16_t>(tile::nailer_flash + (f - 2) / 5));
    // The barrels turn through four pictures over frames 1 to 7.
    weapon_picture(v, 178, 233, static_cast<int16_t>(tile::nailer_barrels + f / 2));
  } else {
    weapon_picture(v, 178, 233, tile::nailer_barrels);
  }
}

void view_howler(viewctx v, int32_t f) {
  const int32_t kick = sine(128 * f + 768) >> 11;
  // The kick moves the weapon left and up by the same amount.
  v.sway -= kick;
  v.raise += kick;
  // This weapon ignores the sideways glance and takes its vertical part twice.
  v.gy *= 2;
  v.gx = 0;
  weapon_picture(v, 164, 176, static_cast<int16_t>(f >= 1 && f <= 7 ? tile::howler_held + f / 2 : tile::howler_held));
}

void view_bomb(viewctx v, int32_t f) {
  if (f == 0) {
    weapon_picture(v, 190, 260, tile::bomb_held);
    return;
  }
  if (f <= 6) {
    // Sinks 60 rows by frame 6. The next branch starts from the same place, 140 - 200 = -60 at
    // frame 7, and ends 20 rows up at 11; the last one lowers it again from 18 to -45 at frame 19.
    v.raise -= 10 * f;
  } else if (f <= 11) {
    v.raise += 20 * f - 200;
  } else if (f <= 19) {
    v.raise += 126 - 9 * f;
  }
  weapon_picture(v, 190, 250, static_cast<int16_t>(tile::bomb_held + (f <= 4 ? 0 : f <= 11 ? 1 : 2)));
}

// Serves two weapons: second picks the spread weapon's pictures and its glow palette.
void view_shard_cannon(viewctx v, int32_t f, bool second) {
  v.sway += 28;
  v.raise -= 18;
  const uint8_t glow_palette = second ? 2 : 0;
  if (f == 0) {
    // At rest the glow pulses with gunglow. It is drawn before the weapon, which covers its lower
    // layer.
    drawweaponspritepal(v.sway + 184 - v.gx, v.gy + 240 - v.raise, tile::shard_cannon_glow,
                        static_cast<int8_t>(16 - (sine(v.p.gunglow) >> 10)), tile_flag::design_space, glow_palette);
    weapon_picture(v, 188, 240, second ? tile::shard_spread_held : tile::shard_cannon_held);
    return;
  }
  if (v.palette != palette::frozen) {
    v.sway += jitter(3);
    v.raise += jitter(3);
  }
  // Four flares in turn by the low two bits of the frame.
  drawweaponspritepal(v.sway + 184 - v.gx, v.gy + 240 - v.raise,
                      static_cast<int16_t>(tile::shard_cannon_flare + (f & 3)), -32, tile_flag::design_space,
                      glow_palette);
  weapon_picture(v, 188, 240, second ? tile::shard_spread_held + 1 : tile::shard_cannon_held + 1);
}

// One of the pair fires at a time: the right one while holddelay is not 0, otherwise the left. The
// other is drawn at rest.
void view_twin_howler(const viewctx& v, int32_t f) {
  constexpr int32_t push[] = {0, 4, 12, 24, 12, 4, 0};
  const int32_t d = f >= 0 && f <= 6 ? push[f] : 0;
  const bool right_fires = v.p.holddelay != 0;
  const int16_t firing = static_cast<int16_t>(tile::twin_howler_held + (f >= 4 ? 1 : 0));
  if (f != 0 && right_fires) {
    // At frame 3 the push is 24, so the right one is at 280, 262, pushed outward and down.
    weapon_picture(v, 268 + d / 2, 238 + d, firing, -32);
  } else {
    weapon_picture(v, 268, 238, tile::twin_howler_held);
  }
  if (f != 0 && !right_fires) {
    weapon_picture(v, 30 - d / 2, 240 + d, firing, -32, tile_flag::design_space | mirrored);
  } else {
    weapon_picture(v, 30, 240, tile::twin_howler_held, 127, tile_flag::design_space | mirrored);
  }
}

void view_wall_mine(viewctx v, int32_t f) {
  v.sway += 8;
  v.raise -= 10;
  // From frame 7 the hands drop out of the view, by 56 rows at once and 8 more each frame.
  if (f > 6) v.raise -= 8 * f;
  // The mine has left the hands from frame 4 on.
  if (f < 4) weapon_picture(v, 142, 234, tile::wall_mine_held);
  const int16_t hand = static_cast<int16_t>(tile::wall_mine_hand + f / 4);
  weapon_picture(v, 130, 249, hand);
  weapon_picture(v, 152, 249, hand, 127, tile_flag::design_space | mirrored);
}

void view_arc_lance(viewctx v, int32_t f) {
  if (f == 0) {
    weapon_picture(v, 210, 261, tile::arc_lance_held);
    return;
  }
  if (v.palette != palette::frozen) {
    // Shifted before both pictures are drawn, so the lance and its arc shake together.
    v.sway += jitter(3);
    v.gy += jitter(3);
  }
  v.raise -= 16;
  constexpr int16_t step[] = {0, 0, 1, 1, 2, 2};
  weapon_picture(v, 210, 261, tile::arc_lance_firing, -32);
  // The arc's three pictures repeat every six frames: frame 9 reads entry 3, the second picture.
  weapon_picture(v, 210, 235, static_cast<int16_t>(tile::arc_lance_arc + step[f % 6]), -32);
}

void view_detonator(const viewctx& v, int32_t f) {
  constexpr int16_t step[] = {0, 1, 1, 2, 1, 1, 0, 0, 0, 0, 0};
  const int16_t tile = static_cast<int16_t>(tile::detonator_held + (f >= 0 && f <= 10 ? step[f] : 0));
  // Drawn without the sway, unlike the other held weapons.
  picture(v, 102 - v.gx, v.gy + 258 - v.raise, tile);
}

void draw_weapon(const viewctx& v, int16_t weapon, int32_t f) {
  switch (weapon) {
    case weapon::kick:
      view_kick(v, f);
      break;
    case weapon::pistol:
      view_pistol(v, f);
      break;
    case weapon::scattergun:
      view_scattergun(v, f);
      break;
    case weapon::nailer:
      view_nailer(v, f);
      break;
    case weapon::howler:
      view_howler(v, f);
      break;
    case weapon::bomb:
      view_bomb(v, f);
      break;
    case weapon::shard_cannon:
      view_shard_cannon(v, f, false);
      break;
    case weapon::twin_howler:
      view_twin_howler(v, f);
      break;
    case weapon::wall_mine:
      view_wall_mine(v, f);
      break;
    case weapon::arc_lance:
      view_arc_lance(v, f);
      break;
    case weapon::detonator:
      view_detonator(v, f);
      break;
    case weapon::shard_spread:
      view_shard_cannon(v, f, true);
      break;
    // A weapon number without a view draws nothing.
    default:
      break;
  }
}

void draw_splats(const viewctx& v) {
  const playerrec& p = v.p;
  if (p.splattime == 0) return;
  // Bounded by the size of the position arrays, whatever count the record holds.
  const int32_t count = std::clamp<int32_t>(p.splatcount, 0, static_cast<int32_t>(p.splatx.size()));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = (sine((i + p.splattime) << 6) >> 10) + p.splatx[i] - v.turn;
    // Each unit of splattime lifts the splat by 4 rows, so it slides down as the time runs out.
    const int32_t y = p.splaty[i] - 4 * p.splattime + 200;
    // Splats shrink along with the time, and later ones are a little larger: time 10 and index 2
    // give 4096 + 5120 + 512 = 9728.
    const int32_t zoom = 4096 + 512 * p.splattime + 256 * i;
    const int32_t angle = 256 - (intabs(sine((i + p.splattime) << 5)) >> 5);
    drawscreentile(x << 16, y << 16, zoom, static_cast<int16_t>(angle), tile::visor_splat, 0, 0,
                   tile_flag::whole_screen, 0, 0, screenwidth - 1, screenheight - 1);
  }
  // The splats run down the whole screen, but the bar and the border around a reduced view are drawn only
  // where they change: have them drawn whole, or each frame's splats would stay there as a trail of dots.
  redrawstatusbar = redrawborder = 1;
}

}  // namespace

// Sets up the frame's context and draws in layers from back to front. Nothing at all is drawn,
// splats included, in a remote, camera or third-person view, or for a dead player who is not
// frozen.
void drawweaponview(int16_t player) {
  const playerrec& p = players[player];
  if (p.remoteview >= 0 || viewcamera >= 0 || p.thirdperson >= 1) return;
  const spriterec& body = sprites[p.sprite];
  // Frozen wins over the floor's palette, and the weapon views also read it as the sign to stop
  // shaking.
  const uint8_t palette = body.spritepal == palette::frozen ? palette::frozen : floor_palette(p);
  // A shrunken player's view bobs faster and further.
  const int32_t bob = body.scalex < 32 ? sine(p.gunsway << 2) >> 9 : sine(p.gunsway >> 1) >> 10;
  // The raise falls with the square of gunraise: at 5 the weapon is 25 rows lower, at 8 it is 64.
  // The shade is capped at 24, so that the weapon stays visible in the dark.
  viewctx v{p,
            body,
            p.sideglance >> 1,
            intabs(p.sideglance) / 9,
            70 - sine((p.gunsway >> 1) + 512) / 1536 - p.gunangle - 58,
            80 - p.gunraise * p.gunraise - intabs(bob) - 8 * p.landdip,
            static_cast<int8_t>(std::min<int32_t>(body.shading, 24)),
            palette,
            static_cast<uint8_t>(palette == 0 ? p.colour : palette),
            tickinputs[player].turn};
  if (!alive(v)) return;
  // The first of these that draws ends the frame's view, so at most one is shown and the weapon,
  // leg and splats are left out.
  if (drawpunch(v) || drawknucklecrack(v) || drawtiphand(v) || drawcardhand(v)) return;
  // While prevweapon is set, that weapon is the one still shown.
  const int16_t shown = p.prevweapon >= 0 ? p.prevweapon : p.weapon;
  draw_quick_kick(v);
  if (body.scalex < 40) {
    draw_small_hands(v);
  } else if (!HideWeapon || shown == weapon::kick || shown == weapon::detonator) {
    // HideWeapon does not apply to the kick and the detonator.
    draw_weapon(v, shown, p.weaponanim);
  }
  drawkick(v);  // the kicking leg goes over the weapon
  draw_splats(v);
}

void drawscubamask(int16_t player) {
  const playerrec& p = players[player];
  if (!p.scubaactive) return;
  const spriterec& body = sprites[p.sprite];
  const uint8_t palette = body.spritepal == palette::frozen ? palette::frozen : floor_palette(p);
  // Puts the bottom edge of the mask on row 200, the last of the layout, before it makes room for
  // the bar.
  int32_t y = 200 - tileheight[tile::scuba_mask];
  const bool bar_visible = ScreenSize > 8 || (ScreenSize == 8 && (HUDBackground || StatusBarWidth == screenwidth));
  // A bar across the full width lifts the mask 8 rows; a narrower one lifts it by a share of 8
  // that grows with the bar's height.
  if (bar_visible) y -= StatusBarWidth == screenwidth ? 8 : 8 * StatusBarHeight / screenheight;
  drawscreentile(43 << 16, y << 16, 65536, 0, tile::scuba_mask, 0, palette,
                 tile_flag::design_space | tile_flag::top_left, viewleft, viewtop, viewright, viewbottom);
  // The other half of the mask: a half turn and a vertical flip together mirror it left to right,
  // and 43 and 277 lie equally far from the edges of a layout 320 wide.
  drawscreentile(277 << 16, y << 16, 65536, 1024, tile::scuba_mask, 0, palette,
                 tile_flag::design_space | tile_flag::top_left | tile_flag::flip_y, viewleft, viewtop, viewright,
                 viewbottom);
}

// The steps of a player's movement that the network prediction repeats on its own copy of the own player.
// Each step works on a body's position and motion, whichever record holds them.
#pragma once

#include <cstdint>

#include "game/content/sector_kinds.h"
#include "game/players/player_record.h"

constexpr int32_t standing_eye = 40;  // eye heights in units of 256
constexpr int32_t high_above_water = 0x3600;
constexpr int32_t jump_room = 0x3800;
constexpr uint8_t recentre_ticks = 9;

// The moving part of a player: the eye, its motion, the jump, and the look that follows landings and slopes.
struct Motion {
  int32_t &x, &y, &z;
  int32_t &velx, &vely, &velz;
  int16_t& jumptime;
  uint8_t &jumplatch, &grounded, &landdip, &recentre;
  int16_t& horizonadj;
};
Motion motion_of(playerrec& player);

// What the probes found around the eye, and the kind of sector the step reads.
struct HeightProbe {
  int32_t floorz = 0, floorhit = 0, ceilz = 0, ceilhit = 0;
  int32_t kind = sector_kind::plain;  // the sector's raw lotag: only the water kinds matter
  bool dry() const { return !sector_kind::is_water(static_cast<int16_t>(kind)); }
};

// The floor and ceiling over the eye in `sector`; shallow water lies too far below (`floorunder`) to wade in.
void take_height_probes(Motion m, int16_t sector, int32_t floorunder, HeightProbe& probe);
// Actors overhead are no ceiling (`ceiling_over` counts instead); an enemy underfoot pushes the body off.
// Returns true when the body stands on a solid floor sprite, which is dry ground.
bool sprites_above_and_below(Motion m, int32_t bodyz, int32_t ceiling_over, HeightProbe& probe);

// Swimming up, down, or drifting to a stop, between the floor and the surface.
void swim_vertically(Motion m, bool up, bool down, const HeightProbe& probe);
// The jetpack's climb and dive, then its glide down to `margin` (units of 256) above the floor.
void jet(Motion m, bool up, bool down, bool shrunk, int32_t floorz, int32_t margin);
// Above `standz`, the body slides onto a sloped floor just below unless a jump or a crouch is held, or falls.
// Returns true when it falls.
bool fall_or_slide(Motion m, bool jump, bool crouch, bool sloped, int32_t standz);
// On the floor: a hard landing dips the view, and the eye settles at its height `eye` (units of 256). A wading
// eye is kept at least 4096 above the floor when `keep_above_floor` is set.
void land_on_floor(Motion m, const HeightProbe& probe, int32_t eye, bool keep_above_floor);
// A jump starts from the floor only, once per press, where there is room over the head.
void latch_jump(Motion m, bool jump, const HeightProbe& probe);
// The arc of a jump under way, and the ceiling that stops it.
void jump_and_ceiling(Motion m, const HeightProbe& probe);

// A punch, a hold after teleporting, a landing, a key card, a kick or a busy weapon keeps the player still.
bool held_still(const playerrec& player, uint8_t landdip);
// The turn of `input` over `speed` clock units; water slows it.
int32_t turn_rate(int32_t input, int32_t kind, int32_t speed);
// The input's push over `speed` clock units, then the friction of crouching, of water and of a shrunk body.
void push_and_slow(Motion m, const playerrec& player, const inputrec& input, int32_t speed, bool crouch, int32_t kind,
                   bool shrunk);

// The tilt of the view along a slope wears off.
void ease_slope_tilt(Motion m);
// Standing on a sloped floor of `sector`, the view tilts to the floor ahead along `angle` (not under water nor
// with mouse aiming); then the tilt wears off.
void look_along_slope(Motion m, int16_t angle, bool mouseaim, int16_t sector, int32_t floorunder, int32_t kind);
// The horizon drifts back to level unless `looking`, dips after a landing, follows the mouse's `pitch`, and keeps
// to its limits; the dip comes after the mouse's part when `dip_last` is set. Returns the new horizon.
int32_t steady_horizon(Motion m, int32_t horizon, bool looking, bool mouseaim, int8_t pitch, bool dip_last = false);

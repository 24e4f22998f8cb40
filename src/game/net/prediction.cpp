// The own player's movement run ahead of the game ticks on a private copy, so that in a network game the view
// answers the controls at once; after each real tick the copy restarts from the real player when they differ.
// The rules are those of the player's movement step, cut down to what moves the eye.
#include <algorithm>
#include <array>

#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/spawn.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_movement.h"
#include "game/players/player_record.h"
#include "game/players/typed_toggles.h"
#include "transport/player_list.h"

namespace {

// What one step knows besides the prediction state.
struct Step {
  const playerrec& p;
  const spriterec& s;
  predictionrec& m;
  const inputrec& in;
  int16_t sector = 0;  // the sector the step reads: the predicted one, or 0 outside the map
  HeightProbe probe{};
  int32_t floorunder = 0;
  bool on_sprite = false;
  bool shrunk = false;
  int32_t tics = 0;

  bool held(uint32_t bits) const { return (in.actions & bits) != 0; }
};

Motion motion_of(predictionrec& m) {
  return {m.x,        m.y,         m.z,        m.velx,    m.vely,     m.velz,
          m.jumptime, m.jumplatch, m.grounded, m.landdip, m.recentre, m.horizonadj};
}

void probe_around(Step& t) {
  predictionrec& m = t.m;
  t.floorunder = floorheightat(t.sector, m.x, m.y);
  take_height_probes(motion_of(m), t.sector, t.floorunder, t.probe);
}

void slope_look(Step& t) {
  look_along_slope(motion_of(t.m), t.m.angle, t.p.mouseaim != 0, t.sector, t.floorunder, t.probe.kind);
}

void stand_on_sprites(Step& t) {
  predictionrec& m = t.m;
  t.on_sprite = sprites_above_and_below(motion_of(m), t.s.z, ceilheightat(t.sector, m.x, m.y), t.probe);
}

void dead(Step& t) {
  predictionrec& m = t.m;
  if (t.probe.kind == sector_kind::under_water) {
    if (t.p.onteleporter == 0 && intabs(m.z - t.floorunder) > 0x1300) m.z += 348;
    moveclipped(&m.x, &m.y, &m.z, &m.sector, 0, 0, player_clip_distance, 1024, 1024, clipmask::movement);
  }
  findsector(m.x, m.y, &m.sector);
  pushoutofwalls(&m.x, &m.y, &m.z, &m.sector, 128, 1024, 5120, 1);
  m.horizon = 100;
  m.horizonadj = 0;
}

void swim(Step& t) { swim_vertically(motion_of(t.m), t.held(action::jump), t.held(action::crouch), t.probe); }

void fly(Step& t) {
  predictionrec& m = t.m;
  if (t.p.jetlift < 11) m.z -= t.p.jetlift * 128;
  const int32_t margin =
      (!t.shrunk && (t.probe.kind == sector_kind::plain || t.probe.kind == sector_kind::under_water)) ? 32 : 16;
  jet(motion_of(m), t.held(action::jump), t.held(action::crouch), t.shrunk, t.probe.floorz, margin);
  m.z = std::max(m.z, t.probe.ceilz + 4608);
}

// Unlike the player's tick, a jump under way leaves a wading eye where it is, and letting go of Jump on the
// floor ends the jump.
void stand(Step& t, int32_t eye) {
  predictionrec& m = t.m;
  land_on_floor(motion_of(m), t.probe, eye, !t.p.onteleporter && m.jumptime == 0);
  if (t.held(action::crouch)) m.z += 2816;
  latch_jump(motion_of(m), t.held(action::jump), t.probe);
  if (!t.held(action::jump)) m.jumptime = 0;
}

// Unlike the player's tick, the prediction never falls under open sky.
void walk_or_fall(Step& t) {
  predictionrec& m = t.m;
  int32_t eye = standing_eye;
  if (t.probe.kind == sector_kind::shallow_water && !t.p.onsprite) eye = t.shrunk ? 12 : 34;
  const int32_t standz = t.probe.floorz - eye * 256;
  const bool open_sky = ifinouterspace(t.sector) || ifinspace(t.sector);
  if (m.z < standz && !open_sky) {
    const bool sloped = sectors[t.sector].floorflags & plane_flag::sloped;
    fall_or_slide(motion_of(m), t.held(action::jump), t.held(action::crouch), sloped, standz);
  } else {
    stand(t, eye);
  }
  jump_and_ceiling(motion_of(m), t.probe);
}

void turn_and_accelerate(Step& t) {
  predictionrec& m = t.m;
  if (held_still(t.p, m.landdip)) {
    t.tics = 0;
    m.velx = m.vely = 0;
  } else if (t.in.turn != 0) {
    m.angle = static_cast<int16_t>((m.angle + turn_rate(t.in.turn, t.probe.kind, t.tics)) & angle_mask);
  }
  if (m.velx == 0 && m.vely == 0 && t.in.movex == 0 && t.in.movey == 0) return;
  // Steroids double the pace under the jetpack too.
  int32_t tics = t.tics;
  if (t.p.steroidcharge > 0 && t.p.steroidcharge < 400) tics *= 2;
  push_and_slow(motion_of(m), t.p, t.in, tics, t.held(action::crouch), t.probe.kind, t.shrunk);
}

// Unlike the player's tick, the look keys move the horizon by half as much, and a landing dip comes after the
// snap to level.
void look(Step& t) {
  predictionrec& m = t.m;
  const bool running = t.held(action::run);
  const bool look_up = t.held(action::look_up);
  const bool look_down = t.held(action::look_down);
  int32_t horizon = m.horizon;
  if (t.held(action::center_view) || m.landdip) m.recentre = recentre_ticks;
  if (look_up || look_down || t.held(action::aim_up) || t.held(action::aim_down)) {
    if (look_up || look_down) m.recentre = recentre_ticks;
    const int32_t rate = running ? 12 : 6;
    horizon += (look_up || (!look_down && t.held(action::aim_up))) ? rate : -rate;
  }
  horizon = steady_horizon(motion_of(m), horizon, look_up || look_down, t.p.mouseaim, t.in.pitch, true);
  if (t.p.kickanim > 0) {
    horizon -= 48;
    m.recentre = recentre_ticks;
  }
  m.horizon = static_cast<int16_t>(horizon);
}

void store(int32_t tick, const predictionrec& m) {
  const int32_t i = tick & 255;
  predictedeyes.x[i] = m.x;
  predictedeyes.y[i] = m.y;
  predictedeyes.z[i] = m.z;
  predictedeyes.horizon[i] = m.horizon;
  predictedeyes.angle[i] = m.angle;
}

// The prediction starts again from the real player, its movement state included.
void copy_real_player() {
  const playerrec& p = local_player();
  predictstate = {.x = p.eyex,
                  .y = p.eyey,
                  .z = p.eyez,
                  .prevx = p.preveyex,
                  .prevy = p.preveyey,
                  .prevz = p.preveyez,
                  .velx = p.velx,
                  .vely = p.vely,
                  .velz = p.velz,
                  .angle = p.angle,
                  .prevangle = p.prevangle,
                  .horizon = static_cast<int16_t>(p.horizon),
                  .prevhorizon = static_cast<int16_t>(p.prevhorizon),
                  .horizonadj = p.horizonadj,
                  .prevhorizonadj = static_cast<int16_t>(p.prevhorizonadj),
                  .sector = p.sector,
                  .jumptime = p.jumptime,
                  .jumplatch = p.jumplatch,
                  .grounded = p.grounded,
                  .landdip = p.landdip,
                  .recentre = p.recentre};
}

}  // namespace

void predictmovement() {
  const playerrec& p = local_player();
  spriterec& s = sprites[p.sprite];
  const int16_t flags = s.cstat;
  s.cstat = static_cast<int16_t>(s.cstat & ~0x0101);
  Step t{.p = p, .s = s, .m = predictstate, .in = inputring[predicttick & 255][myconnectindex]};
  predictionrec& m = predictstate;
  t.shrunk = s.scaley < 32;

  if (!passwalls && (!valid_sector(m.sector) || sectors[m.sector].floortile == tile::mirror)) {
    m.x = m.prevx;
    m.y = m.prevy;
  }
  m.prevhorizon = m.horizon;
  m.prevhorizonadj = m.horizonadj;
  m.prevz = m.z;
  m.prevangle = m.angle;
  m.prevy = m.y;
  m.prevx = m.x;
  t.sector = valid_sector(m.sector) ? m.sector : 0;
  t.probe.kind = sectors[t.sector].lotag;
  probe_around(t);
  slope_look(t);
  stand_on_sprites(t);
  if (s.aux < 1) {
    dead(t);
  } else {
    t.tics = tick_units();
    if (p.cranesprite < 0) {
      if (p.spinturn < 0) m.angle = static_cast<int16_t>((m.angle + 128) & angle_mask);
      if (t.probe.kind == sector_kind::under_water)
        swim(t);
      else if (p.jetlift)
        fly(t);
      else
        walk_or_fall(t);
      turn_and_accelerate(t);
    }
    const int32_t floor_distance = (t.probe.kind == sector_kind::shallow_water || t.on_sprite) ? 1024 : 5120;
    moveclipped(&m.x, &m.y, &m.z, &m.sector, m.velx, m.vely, player_clip_distance, 1024, floor_distance,
                clipmask::movement);
    pushoutofwalls(&m.x, &m.y, &m.z, &m.sector, player_clip_distance, 1024, 1024, 1);
    if (t.shrunk && !p.jetlift && t.probe.kind != sector_kind::shallow_water &&
        t.probe.kind != sector_kind::under_water)
      m.z += 7680;
    look(t);
  }
  store(predicttick, m);
  ++predicttick;
  s.cstat = flags;
}

void checkprediction() {
  if (netplayercount <= 1) return;
  const int32_t i = (gametickcount - 1) & 255;
  const playerrec& p = local_player();
  if (p.eyex == predictedeyes.x[i] && p.eyey == predictedeyes.y[i] && p.eyez == predictedeyes.z[i] &&
      p.horizon == predictedeyes.horizon[i] && p.angle == predictedeyes.angle[i])
    return;
  copy_real_player();
  predicttick = gametickcount;
  while (predicttick < inputcount[myconnectindex]) predictmovement();
}

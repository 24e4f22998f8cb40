// The movement steps that a player's tick and the network prediction share.
#include "game/players/player_movement.h"

#include <algorithm>

#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/content/kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/weapons.h"
#include "game/script/tables.h"

// Motion holds references, so the steps take it by value and still write into this record; it must
// not outlive the record.
Motion motion_of(playerrec& p) {
  return {p.eyex,     p.eyey,      p.eyez,     p.velx,    p.vely,     p.velz,
          p.jumptime, p.jumplatch, p.grounded, p.landdip, p.recentre, p.horizonadj};
}

void take_height_probes(Motion m, int16_t sector, int32_t floorunder, HeightProbe& probe) {
  heightrangeat(m.x, m.y, m.z, sector, &probe.ceilz, &probe.ceilhit, &probe.floorz, &probe.floorhit, 163,
                clipmask::movement);
  // The caller sets probe.kind beforehand; this only withdraws shallow water when the eye is more
  // than 54 units of 256 over the floor.
  if ((probe.floorhit & hit::kind_mask) == hit::sector && probe.kind == sector_kind::shallow_water &&
      intabs(m.z - floorunder) > high_above_water)
    probe.kind = 0;
}

// Reads the hits left by take_height_probes, so it must run after it.
bool sprites_above_and_below(Motion m, int32_t bodyz, int32_t ceiling_over, HeightProbe& probe) {
  if ((probe.ceilhit & hit::kind_mask) == hit::sprite) {
    const spriterec& above = sprites[probe.ceilhit & hit::index_mask];
    if (above.status == status::actors && above.aux >= 0) probe.ceilz = ceiling_over;
  }
  if ((probe.floorhit & hit::kind_mask) != hit::sprite) return false;
  const spriterec& below = sprites[probe.floorhit & hit::index_mask];
  constexpr int16_t solid_floor = sprite_flag::floor_aligned | sprite_flag::blocks_move;
  // Both flags are needed: a floor sprite that doesn't block is no ground. Standing on a solid one
  // hides any water beneath it.
  if ((below.cstat & solid_floor) == solid_floor) {
    probe.kind = sector_kind::plain;
    return true;
  }
  if (isenemysprite(&below) && below.scalex > 24 && intabs(bodyz - below.z) < 0x5400) {
    // The angle points from the body to the enemy, so subtracting along it pushes the body away.
    const int32_t a = vectorangle(below.x - m.x, below.y - m.y);
    m.velx -= cosine(a) * 16;
    m.vely -= sine(a) * 16;
  }
  return false;
}

void swim_vertically(Motion m, bool up, bool down, const HeightProbe& probe) {
  m.jumptime = 0;
  if (up)
    m.velz = std::max(std::min(m.velz, 0) - 348, -1536);
  else if (down)
    m.velz = std::min(std::max(m.velz, 0) + 348, 1536);
  else if (m.velz < 0)
    m.velz = std::min(m.velz + 256, 0);
  else
    m.velz = std::max(m.velz - 256, 0);
  // Both strokes are capped at 1536, so this catches only a fast plunge: 3000 drifts to 2744 and
  // is halved to 1372.
  if (m.velz > 2048) m.velz >>= 1;
  m.z += m.velz;
  // z grows downwards. An eye too near the floor is lifted by half the excess each tick, while the
  // ceiling below is a hard limit and, coming last, wins in a tight space.
  if (m.z > probe.floorz - 3840) m.z += (probe.floorz - 3840 - m.z) >> 1;
  if (m.z < probe.ceilz + 1024) {
    m.z = probe.ceilz + 1024;
    m.velz = 0;
  }
}

void jet(Motion m, bool up, bool down, bool shrunk, int32_t floorz, int32_t margin) {
  m.grounded = 0;
  m.jumptime = 0;
  m.landdip = 0;
  const int32_t step = shrunk ? 512 : 2048;
  if (up) m.z -= step;
  if (down) m.z += step;
  if (m.z > floorz - margin * 256) m.z += (floorz - margin * 256 - m.z) >> 1;
}

// A body within 4096 of its standing height is put straight onto the slope. Otherwise walking
// downhill would count as a fall at each step.
bool fall_or_slide(Motion m, bool jump, bool crouch, bool sloped, int32_t standz) {
  if (!jump && !crouch && m.grounded && sloped && m.z >= standz - 4096) {
    m.z = standz;
    return false;
  }
  m.grounded = 0;
  m.velz = std::min(m.velz + gravity + 80, fall_speed_limit);
  return true;
}

void land_on_floor(Motion m, const HeightProbe& probe, int32_t eye, bool keep_above_floor) {
  // Must come before grounded is set, since only the tick of touching down counts. A speed of 5000
  // gives a dip of 4, and water gives none.
  if (probe.dry() && !m.grounded && m.velz > 3072) m.landdip = static_cast<uint8_t>(m.velz >> 10);
  m.grounded = 1;
  if (eye == standing_eye) {
    int32_t d = (probe.floorz - 10240 - m.z) / 2;
    // Half the distance is covered per tick, and offsets under 256 are ignored so that the eye
    // comes to rest.
    if (intabs(d) < 256) d = 0;
    m.z += d;
    m.velz = std::max(m.velz - 768, 0);
  } else {
    if (m.jumptime == 0) m.z += (probe.floorz - eye * 128 - m.z) >> 1;
    if (keep_above_floor && m.z > probe.floorz - 4096) {
      m.z = probe.floorz - 4096;
      m.velz >>= 1;
    }
  }
}

void latch_jump(Motion m, bool jump, const HeightProbe& probe) {
  if (!jump) {
    // The latch opens only when the key is let go, so holding it doesn't start a new jump on
    // landing.
    m.jumplatch = 0;
  } else if (!m.jumplatch && m.jumptime == 0 && probe.floorz - probe.ceilz > jump_room) {
    m.jumptime = 1;
    m.jumplatch = 1;
  }
}

void jump_and_ceiling(Motion m, const HeightProbe& probe) {
  if (m.jumptime != 0) {
    // The counter goes 1, 181 and so on to 1261, eight pushes in all, and at 1441 the rise is cut
    // off. In shallow water it ends earlier, at 901, with a small upward speed left.
    if (m.jumptime > 1279) {
      m.jumptime = 0;
      m.velz = 0;
    } else if (probe.kind == sector_kind::shallow_water && m.jumptime > 768) {
      m.jumptime = 0;
      m.velz = -512;
    } else {
      m.velz -= sine(m.jumptime + 1920) / 12;
      m.jumptime = static_cast<int16_t>(m.jumptime + 180);
      m.grounded = 0;
    }
  }
  m.z += m.velz;
  if (m.z < probe.ceilz + 1024) {
    m.jumptime = 0;
    // Sideways motion stops only when the head hits while rising; a low ceiling met on the way
    // down doesn't stop a walk.
    if (m.velz < 0) m.velx = m.vely = 0;
    m.velz = 128;
    m.z = probe.ceilz + 1024;
  }
}

// The dip is passed in separately so that a caller can give one kept outside the player record.
bool held_still(const playerrec& p, uint8_t landdip) {
  return p.punchanim || p.teleporthold > 2 || landdip || p.cardanim > 0 || p.kickanim > 0 ||
         (p.weapon == weapon::wall_mine && (p.weaponanim == 2 || p.weaponanim == 3));
}

// Only the sign of speed counts, so 0 means no turn. An input of 10 gives 20, or 18 under water.
int32_t turn_rate(int32_t input, int32_t kind, int32_t speed) {
  int32_t rate = 2 * input;
  if (kind == sector_kind::under_water) rate -= rate >> 3;
  return rate * intsign(speed);
}

void push_and_slow(Motion m, const playerrec& p, const inputrec& input, int32_t speed, bool crouch, int32_t kind,
                   bool shrunk) {
  m.velx += input.movex * speed * 64;
  m.vely += input.movey * speed * 64;
  // This is the share of speed kept, in 1/65536, so taking from it slows the body more. Crouching
  // on the ground comes before water, and the two don't add up.
  int32_t friction = player_friction;
  if (m.grounded && (crouch || (p.weapon == weapon::kick && p.weaponanim > 10)))
    friction -= 8192;
  else if (kind == sector_kind::under_water)
    friction -= 5120;
  m.velx = mulshift(m.velx, friction, 16);
  m.vely = mulshift(m.vely, friction, 16);
  // Stops the last creeping, but only when both axes are slow, so that a shallow diagonal keeps
  // its direction.
  if (intabs(m.velx) < 2048 && intabs(m.vely) < 2048) m.velx = m.vely = 0;
  if (shrunk) {
    const int32_t f = player_friction;
    // About three quarters of the normal factor, applied on top of the first slowing.
    const int32_t small = f + f / 4 - f / 2;
    m.velx = mulshift(m.velx, small, 16);
    m.vely = mulshift(m.vely, small, 16);
  }
}

void ease_slope_tilt(Motion m) {
  // The added 1 brings small tilts to 0 as well: 16 goes to 13, then 11, and 1 goes to 0.
  if (m.horizonadj > 0)
    m.horizonadj = static_cast<int16_t>(m.horizonadj - ((m.horizonadj >> 3) + 1));
  else if (m.horizonadj < 0)
    m.horizonadj = static_cast<int16_t>(m.horizonadj + ((-m.horizonadj >> 3) + 1));
}

void look_along_slope(Motion m, int16_t angle, bool mouseaim, int16_t sector, int32_t floorunder, int32_t kind) {
  // This return also skips the wearing off, so in these cases the tilt stays until ease_slope_tilt
  // is called separately.
  if (mouseaim || !m.grounded || kind == sector_kind::under_water || !(sectors[sector].floorflags & plane_flag::sloped))
    return;
  const int32_t x = m.x + (cosine(angle) >> 5);
  const int32_t y = m.y + (sine(angle) >> 5);
  int16_t ahead = sector;
  findsector(x, y, &ahead);
  if (ahead >= 0) {
    const int32_t h = floorheightat(sector, x, y);
    // A step of more than 1024 between two sectors is a ledge and not a slope, so it adds no tilt.
    // A floor 4096 higher ahead adds 10.
    if (ahead == sector || intabs(floorheightat(ahead, x, y) - h) <= 1024)
      m.horizonadj = static_cast<int16_t>(m.horizonadj + ((floorunder - h) * 160 >> 16));
  }
  ease_slope_tilt(m);
}

int32_t steady_horizon(Motion m, int32_t horizon, bool looking, bool mouseaim, int8_t pitch, bool dip_last) {
  if (m.recentre > 0 && !looking) {
    --m.recentre;
    // Pulls the view towards level by about a third of the distance: 164 goes to 143, 129, 119 and
    // on to 104, which the snap below turns into 100.
    horizon += 33 - horizon / 3;
  }
  auto dip = [&] {
    if (m.landdip > 0) {
      // Counted down before use, so a dip of 4 lowers the view by 48, 32, 16 and then 0.
      --m.landdip;
      horizon -= m.landdip * 16;
    }
  };
  if (!dip_last) dip();
  if (mouseaim) {
    horizon += pitch >> 1;
  } else {
    // Without mouse aiming, values near level snap to it, since the rounded drift above can stop
    // just short. A mouse user keeps fine aim.
    if (horizon > 95 && horizon < 105) horizon = 100;
    if (m.horizonadj >= -4 && m.horizonadj <= 4) m.horizonadj = 0;
  }
  if (dip_last) dip();
  return std::clamp(horizon, -99, 299);
}

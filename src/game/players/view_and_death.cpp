// The view of a player (slope look, glance, roll, horizon), the end of a kick and the dying player.
#include "game/players/view_and_death.h"

#include <cstdio>

#include "audio/fx.h"
#include "base/fixed.h"
#include "engine/world/clipping.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/spawn.h"
#include "game/content/kinds.h"
#include "game/content/palettes.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_counters.h"
#include "game/players/player_identity.h"
#include "game/players/player_movement.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/actor_movement.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "platform/controls.h"
#include "transport/player_list.h"

namespace {

// Steers a player's view tick by tick and carries a kick and a death through to their end. The
// functions change the player record in place: roll_and_glance and update_horizon turn keys into
// tilt, glance and horizon, while tick_kick pulls the view towards its target until the blow
// lands. A kicked player gets the kicker as killerplayer, which the death code reads when it
// counts the frag. tick_dead_player starts the death while isdead is 0, then holds the dead view.
constexpr int32_t kick_reach = 1400;
constexpr int16_t quote_killed_by = quote::kill_messages;
constexpr int16_t quote_killed = quote::kill_messages + 1;

// A kick that destroys one of these sets off the respawn points of its `vely` channel.
bool respawns_when_kicked(int16_t tile) { return tile::one_of(tile::channel_targets, tile); }

// The local glance keys work only in a running game with nothing else taking the keys.
bool local_glance_allowed(const playerrec& p) {
  // These keys are read from this machine's keyboard, so they can apply to its own player only,
  // and not to a demo being played back.
  return player_index(&p) == myconnectindex && (p.mode & player_mode::in_game) &&
         !(p.mode & (player_mode::menu | player_mode::typing)) && pausemode == pause_mode::running && !consoleopen &&
         demomode != demo_mode::playing_back;
}

void count_frag(playerrec& p, int16_t victim) {
  const int16_t killer = p.killerplayer;
  // Three outcomes: another player gains a frag, the victim's own number counts as a suicide, and
  // an invalid killer counts as neither.
  if (valid_player(killer) && killer != victim) {
    ++players[killer].fragcount;
    ++fragmatrix[killer][victim];
    const char* killer_name = playernames[killer].data();
    const char* victim_name = playernames[victim].data();
    if (victim == viewedplayer) {
      if (killer_name[0])
        std::snprintf(quotetable[quote_killed_by].data(), quote_length, "KILLED BY %s", killer_name);
      else
        std::snprintf(quotetable[quote_killed_by].data(), quote_length, "KILLED BY PLAYER %d", killer + 1);
      showquote(quote_killed_by, &p, 1);
    }
    if (killer == viewedplayer) {
      if (victim_name[0])
        std::snprintf(quotetable[quote_killed].data(), quote_length, "KILLED %s", victim_name);
      else
        std::snprintf(quotetable[quote_killed].data(), quote_length, "KILLED PLAYER %d", victim + 1);
      showquote(quote_killed, &players[killer], 1);
    }
  } else if (killer == victim) {
    ++p.suicides;
  }
  // Only the machine whose player heads the list sends the line, so it goes out once and not once
  // per machine.
  if (myconnectindex == playerlisthead) {
    char line[32];
    std::snprintf(line, sizeof line, "frag %d killed %d\n", killer + 1, victim + 1);
    sendtexttoall(line);
  }
  // Makes the victim its own killer by default: a later death that names nobody else counts as a
  // suicide.
  p.killerplayer = victim;
  redrawstatusbar = 1;
}

// The first tick of a death: the flash, the fall of the view, the roll chosen, the frag counted.
void begin_death(playerrec& p) {
  spriterec& s = sprites[p.sprite];
  const bool frozen = s.spritepal == palette::frozen;
  if (!frozen) {
    p.flashrgb = {63, 0, 0};
    p.flashtime = 63;
    // Since z grows downward, this raises eye and body alike by 4096.
    p.eyez -= 4096;
    s.z -= 4096;
  }
  if (demomode == demo_mode::recording && gameplayers < 2) end_demo_recording();
  if (!frozen) {
    const int32_t side = enginerand();
    const int32_t roll = enginerand();
    // The low bit of side picks the half of the circle and the byte is the amount: side 1 with a
    // byte of 5 gives -1019, which wraps to 1029.
    p.isdead = static_cast<int16_t>(((roll & 255) - 1024 * (side & 1)) & angle_mask);
  }
  p.jetlift = 0;
  p.decoysprite = -1;
  killsound(sound::thruster_loop);
  // Stopping the voice runs the sound's end bookkeeping; a start that was refused left no voice.
  if (p.fallvoice > 0) FX_StopHandle(p.fallvoice);
  p.fallvoice = 0;
  // Clearing the flags drops all the body's sprite flags at once; an invisible or frozen body
  // keeps its own.
  if (!frozen && !(s.cstat & sprite_flag::invisible)) s.cstat = 0;
  if (gameplayers > 1 && (!frozen || (s.cstat & sprite_flag::invisible))) count_frag(p, player_index(&p));
}

// A body under water rises on a teleporter and otherwise sinks to near the floor.
void drift_under_water(playerrec& p) {
  spriterec& s = sprites[p.sprite];
  if (p.onteleporter) {
    s.z -= 512;
    s.velz = -348;
  } else if (p.floorunder - p.eyez > 4864) {
    p.eyez += 348;
  }
  moveclipped(&p.eyex, &p.eyey, &p.eyez, &p.sector, 0, 0, player_clip_distance, 1024, 1024, clipmask::movement);
}

}  // namespace

void slope_look(playerrec& p, int32_t kind) {
  look_along_slope(motion_of(p), p.angle, p.mouseaim != 0, player_read_sector(p), p.floorunder, kind);
}

void roll_and_glance(playerrec& p, uint32_t actions) {
  // Halves the tilt and takes one more off, so that it reaches exactly 0 from either side: 24, 11,
  // 5, 2, 0 and -24, -11, -5, -2, 0.
  if (p.screentilt > 0)
    p.screentilt = static_cast<int16_t>(p.screentilt - ((p.screentilt >> 1) + 1));
  else if (p.screentilt < 0)
    p.screentilt = static_cast<int16_t>((p.screentilt >> 1) + 1);
  // Sheds a quarter per tick, as in 152, 114, 86. A held key adds 152 each tick, so the glance
  // levels off near 608.
  p.sideglance = static_cast<int16_t>(p.sideglance - (p.sideglance >> 2));

  const bool old = old_version_game();
  const bool local = !old && local_glance_allowed(p);
  // Older versions of play take the glance from two action bits of the tick's input, whatever the
  // names of those bits say.
  const bool left = old ? (actions & action::autoaim_all) : local && ctl_function_active(gamefunc::look_left);
  const bool right = old ? (actions & action::autoswitch) : local && ctl_function_active(gamefunc::look_right);
  if (left) {
    p.sideglance = static_cast<int16_t>(p.sideglance - 152);
    p.screentilt = static_cast<int16_t>(p.screentilt + 24);
  }
  if (right) {
    p.sideglance = static_cast<int16_t>(p.sideglance + 152);
    p.screentilt = static_cast<int16_t>(p.screentilt - 24);
  }
}

void update_horizon(playerrec& p, uint32_t actions, int8_t pitch) {
  const bool running = actions & action::run;
  const bool look_up = actions & action::look_up;
  const bool look_down = actions & action::look_down;
  // The look keys start the recentring count as the centre key does; the aim keys leave it alone.
  // Up beats down, and looking beats aiming, so one step at most is taken per tick.
  if ((actions & action::center_view) || p.landdip) p.recentre = recentre_ticks;
  if (look_up) {
    p.recentre = recentre_ticks;
    p.horizon += running ? 24 : 12;
  } else if (look_down) {
    p.recentre = recentre_ticks;
    p.horizon -= running ? 24 : 12;
  } else if (actions & action::aim_up) {
    p.horizon += running ? 12 : 6;
  } else if (actions & action::aim_down) {
    p.horizon -= running ? 12 : 6;
  }
  p.horizon = steady_horizon(motion_of(p), p.horizon, look_up || look_down, p.mouseaim, pitch);
}

void tick_kick(playerrec& p) {
  if (p.kickanim <= 0) return;
  ++p.kickanim;
  p.horizon -= 48;
  p.recentre = recentre_ticks;
  const int16_t target = p.kicktarget;
  // A kick begun at 1 strikes on its 15th tick here, when the count reaches 16.
  if (p.kickanim > 15) {
    p.kickanim = 0;
    p.holstered = 0;
    // A negative gunraise is turned positive, keeping its size.
    if (p.gunraise < 0) p.gunraise = static_cast<int16_t>(-p.gunraise);
    p.kicktarget = -1;
    // The target may have gone during the kick; then there is nothing left to hit.
    if (!sprite_in_use(target) || spritedist3d(&sprites[target], &sprites[p.sprite]) >= kick_reach) return;
    spriterec& t = sprites[target];
    guts(target, tile::gibs, 7, player_index(&p));
    spawn(target, tile::blood_pool);
    soundfromsprite(sound::body_thud, target);
    if (respawns_when_kicked(t.tile) && t.vely != 0) triggerrespawns(t.vely);
    // A player's sprite is not freed, because its vely names the player to kill. Any other target
    // is freed last, after its tile, channel and kind have been read.
    if (t.tile == tile::player) {
      if (valid_player(t.vely)) {
        killplayernow(&players[t.vely]);
        // Set after the kill, so the kicker stands as killer whatever killplayernow leaves there.
        players[t.vely].killerplayer = player_index(&p);
      }
    } else {
      if (isenemysprite(&t)) ++p.enemieskilled;
      freesprite(target);
    }
    return;
  }
  if (sprite_in_use(target)) {
    const int32_t toward = vectorangle(sprites[target].x - p.eyex, sprites[target].y - p.eyey);
    // Turns a quarter of the way each tick: a target 400 off brings a turn of 100 and leaves 300.
    p.angle = static_cast<int16_t>((p.angle + (angle_delta(p.angle, toward) >> 2)) & angle_mask);
  }
}

void tick_dead_player(playerrec& p, int32_t kind, int32_t floorz, int32_t ceilz) {
  if (p.isdead == 0) begin_death(p);
  if (kind == sector_kind::under_water) drift_under_water(p);

  // Earlier and current view are made equal after the drift, so the drawn eye does not glide from
  // the last tick's place.
  p.preveyex = p.eyex;
  p.preveyey = p.eyey;
  p.preveyez = p.eyez;
  p.prevangle = p.angle;
  p.prevgunbob = p.gunbob;
  p.horizon = 100;
  p.horizonadj = 0;
  findsector(p.eyex, p.eyey, &p.sector);
  pushoutofwalls(&p.eyex, &p.eyey, &p.eyez, &p.sector, 128, 1024, 5120, 1);
  // The roll follows the eye's height, one angle unit per 128 of z, so it turns as the eye sinks.
  // Low rooms and frozen bodies keep their tilt.
  if (floorz - ceilz > 4096 && sprites[p.sprite].spritepal != palette::frozen)
    p.screentilt = static_cast<int16_t>((p.isdead + ((floorz + p.eyez) >> 7)) & angle_mask);
  // Cleared after drift_under_water has read it, so the body rises only in ticks for which it was
  // set anew.
  p.onteleporter = 0;
}

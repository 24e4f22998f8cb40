// Gathers the local devices into `localinput`: the action bits, the turn and pitch, and the movement turned
// into world axes. Three interface toggles (mouse aiming, aim assistance, weapon hiding) act at once here.
#include "game/net/local_input.h"

#include <algorithm>
#include <cstdio>

#include "base/fixed.h"
#include "engine/engine_hooks.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/spawn.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/content/quotes.h"
#include "game/hud/hud_layout.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/script/tables.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Nonzero sets the leave bit in the sampled actions, even while a menu, typing or a pause blocks
// the other input.
uint8_t quitrequested;
// While the map scrolls by itself, gatherlocalinput puts the forward motion and the turn here
// instead of into localinput, so the player does not move with the map.
int32_t mapscrollvel;
int32_t mapscrollturn;

namespace {

constexpr int32_t quote_aiming_off = quote::mouse_aiming_off;  // then on

// Carried between samples so that slow motion of the mouse or the look axis is not lost.
int32_t turn_remainder;    // below 64 in magnitude
int32_t strafe_remainder;  // below 8
int32_t look_remainder;    // below 186
int32_t last_sample_clock;
int32_t turn_held_time;  // clock units a turn key has been held
int32_t aiming_key_was_down;

bool active(int32_t function) { return ctl_function_active(function) != 0; }
uint32_t bit_if(bool on, uint32_t bit) { return on ? bit : 0; }

// The pause key gets through a pause; otherwise its action bit could not be sampled while the game
// is paused.
bool input_blocked(const playerrec& p) {
  return (p.mode & (player_mode::menu | player_mode::typing)) || (pausemode && !kbd_state[key::pause]) ||
         CONSOLE_IsOpen();
}

// With MouseAiming set, aiming lasts as long as the key is held. Otherwise each press toggles it:
// the key's state at the last sample is kept so that holding it down toggles once, not at every
// sample.
void mouse_aiming_key(int16_t player) {
  const int32_t down = ctl_function_active(gamefunc::mouse_aiming);
  if (MouseAiming) {
    AimingFlag = down;
  } else {
    if (down && !aiming_key_was_down) {
      AimingFlag = !AimingFlag;
      showquote(quote_aiming_off + AimingFlag, &players[player], 0);
    }
    aiming_key_was_down = down;
  }
}

void auto_aim_key() {
  // A nonzero answer about auto aim locks the setting, so the key does nothing then.
  if (!active(gamefunc::auto_aim) || autoaimoffanswer != 0) return;
  AutoAim = AutoAim == 1 ? 2 : 1;
  std::snprintf(quotetable[quote::game_line].data(), quote_length, "AUTOAIM %s",
                AutoAim == 1 ? "BULLET ONLY" : "NORMAL (FULL)");
  requestviewwindow();
  showquote(quote::game_line, &players[viewedplayer], 1);
  // Released so that one press does not switch again at the next sample.
  ctl_function_release(gamefunc::auto_aim);
}

// The last active key wins.
uint32_t weapon_request() {
  constexpr struct {
    int32_t function;
    uint32_t request;
  } keys[] = {{gamefunc::weapon_1, 1},         {gamefunc::weapon_2, 2},     {gamefunc::weapon_3, 3},
              {gamefunc::weapon_4, 4},         {gamefunc::weapon_5, 5},     {gamefunc::weapon_6, 6},
              {gamefunc::previous_weapon, 11}, {gamefunc::next_weapon, 12}, {gamefunc::weapon_7, 7},
              {gamefunc::weapon_8, 8},         {gamefunc::weapon_9, 9},     {gamefunc::weapon_10, 10}};
  // 0 means no request. As the table's order decides, weapon 3 held with next weapon gives 12, but
  // weapon 7 held with next weapon gives 7.
  uint32_t request = 0;
  for (const auto& key : keys)
    if (active(key.function)) request = key.request;
  return request;
}

// With MedKitWhenHurt at 0 the key always counts. Otherwise it is dropped at full health or with
// an empty kit.
bool medkit_wanted() {
  if (!active(gamefunc::medkit)) return false;
  if (MedKitWhenHurt == 0) return true;
  const playerrec& own = local_player();
  return sprites[own.sprite].aux < full_health && own.firstaidcharge != 0;
}

// Besides the keys, the settings AutoAim, WeaponAutoSwitch and AimingFlag travel as bits, because
// the tick's input is what the other machines receive of this player. It must run after
// mouse_aiming_key and auto_aim_key so that a switch made in this sample is already included.
uint32_t action_bits() {
  return bit_if(active(gamefunc::jump), action::jump) | bit_if(active(gamefunc::crouch), action::crouch) |
         bit_if(active(gamefunc::fire), action::fire) | bit_if(active(gamefunc::aim_up), action::aim_up) |
         bit_if(active(gamefunc::aim_down), action::aim_down) | bit_if(active(gamefunc::run), action::run) |
         bit_if(AutoAim == 2, action::autoaim_all) | bit_if(WeaponAutoSwitch != 0, action::autoswitch) |
         weapon_request() << action::weapon_shift | bit_if(active(gamefunc::steroids), action::steroids) |
         bit_if(active(gamefunc::look_up), action::look_up) | bit_if(active(gamefunc::look_down), action::look_down) |
         bit_if(active(gamefunc::nightvision), action::nightvision) | bit_if(medkit_wanted(), action::medkit) |
         bit_if(active(gamefunc::center_view), action::center_view) |
         bit_if(active(gamefunc::holster_weapon), action::holster) |
         bit_if(active(gamefunc::inventory_left), action::inventory_left) |
         bit_if(kbd_state[key::pause] != 0, action::pause) | bit_if(active(gamefunc::quick_kick), action::quick_kick) |
         bit_if(AimingFlag != 0, action::mouse_aiming) | bit_if(active(gamefunc::holo_brax), action::holo) |
         bit_if(active(gamefunc::jetpack), action::jetpack) | bit_if(quitrequested != 0, action::leave) |
         bit_if(active(gamefunc::inventory_right), action::inventory_right) |
         bit_if(active(gamefunc::turnaround), action::turn_around) | bit_if(active(gamefunc::open), action::open) |
         bit_if(active(gamefunc::inventory), action::inventory) | bit_if(kbd_state[key::escape] != 0, action::escape);
}

struct Motion {
  int32_t turn = 0, pitch = 0, forward = 0, sideways = 0;
};

// Scales the device counts down and carries what the division leaves. Two samples of 40 give a
// turn of 0 with 40 left, then 80 / 64 = 1 with 16 left. Division and remainder both follow the
// sign, so slow motion adds up alike to the left and to the right.
void mouse_and_axes(Motion& m, const deviceinputrec& device) {
  if (active(gamefunc::strafe))
    m.sideways = -((device.turn + strafe_remainder) / 8);
  else
    m.turn = (device.turn + turn_remainder) / 64;
  // Both remainders are kept up to date, whichever of turning and strafing uses the motion now.
  turn_remainder = (turn_remainder + device.turn) % 64;
  strafe_remainder = (strafe_remainder + device.turn) % 8;

  // Added, not assigned: the strafe key may already have turned the mouse's motion into sideways
  // motion.
  m.sideways += -device.strafe >> 6;
  m.forward = -device.forward >> 6;

  const bool look_axis = joystick_in_use() ? ctl_joystick_enabled != 0 : AimingFlag != 0;
  if (look_axis) {
    const int32_t sum = device.look + look_remainder;
    // A sum of 400 gives 2, raised to 3 below, and leaves 28. Flipped it gives -2, which is not
    // raised. The remainder is kept unflipped, so the setting can change between samples.
    m.pitch = (MouseAimingFlipped ? -sum : sum) / 186;
    if (m.pitch >= 0) ++m.pitch;  // halved by the player's tick, so that both directions round alike
    look_remainder = (look_remainder + device.look) % 186;
  }
}

// Adds the keys to what the mouse and axes gave; the caller limits the sums afterwards.
void keys(Motion& m, int32_t elapsed, bool running) {
  const int32_t turn_step = running ? 30 : 15;
  const int32_t move_step = running ? 80 : 40;
  const bool left = active(gamefunc::turn_left);
  const bool right = active(gamefunc::turn_right);
  if (active(gamefunc::strafe)) {
    if (left) m.sideways += move_step;
    if (right) m.sideways -= move_step;
  } else {
    // The first eighth of a second turns slowly. Each key held adds to the time, so two keys count it twice.
    const auto held_step = [&] {
      turn_held_time += elapsed;
      // The slow step is 5 whether running or not; running changes just the full step, from 15 to
      // 30.
      return turn_held_time >= tickrate / 8 ? turn_step : 5;
    };
    if (left) m.turn -= held_step();
    if (right) m.turn += held_step();
    // The held time starts anew only when both turn keys are up. While the strafe key is down it
    // is neither counted nor cleared.
    if (!left && !right) turn_held_time = 0;
  }
  if (active(gamefunc::strafe_left)) m.sideways += move_step;
  if (active(gamefunc::strafe_right)) m.sideways -= move_step;
  if (active(gamefunc::move_forward)) m.forward += move_step;
  if (active(gamefunc::move_backward)) m.forward -= move_step;
}

// Leaves the action bits alone, so each caller decides what becomes of them.
void clear_motion() {
  localinput.turn = 0;
  localinput.pitch = 0;
  localinput.movex = 0;
  localinput.movey = 0;
}

}  // namespace

// Fills localinput, which sampleandsendinput adds to its sum for the tick. Blocked input and a
// scrolling map clear the motion, while a save request replaces the action bits and leaves the
// motion of the sample before.
void gatherlocalinput(int16_t player) {
  deviceinputrec device{};
  ctl_read_devices(&device);
  const playerrec& p = players[player];
  if (input_blocked(p)) {
    clear_motion();
    // With the console open the last action bits repeat.
    if (!CONSOLE_IsOpen()) localinput.actions = bit_if(quitrequested != 0, action::leave);
    return;
  }
  // A level's start sets the clock back to 0: that sample counts no time, and a turn key held across it does
  // not then turn slowly for as long as the level before lasted.
  const int32_t elapsed = std::max(timerclock - last_sample_clock, 0);
  last_sample_clock = timerclock;

  mouse_aiming_key(player);
  auto_aim_key();
  if (netsaverequest[0] == 1) {
    // The request takes the whole action word of one sample: entries {1, 1, 0} set bit 18 beside
    // the request bit, and {1, 0, 1} set bit 19. Clearing entry 0 keeps it from being sent again.
    localinput.actions =
        action::net_save_request | uint32_t{netsaverequest[1]} << 18 | uint32_t{netsaverequest[2]} << 19;
    netsaverequest[0] = 0;
    return;
  }
  localinput.actions = action_bits();
  if (active(gamefunc::hide_weapon)) {
    // This toggle acts on this machine alone; no action bit carries it.
    HideWeapon = !HideWeapon;
    requestviewwindow();
    ctl_function_release(gamefunc::hide_weapon);
  }

  const bool running = active(gamefunc::run) || RunMode != 0;
  // Doubled before mouse_and_axes scales it down, so the limit of 80 below still holds.
  if (ctl_joystick_enabled && running) device.forward *= 2;
  Motion m;
  mouse_and_axes(m, device);
  keys(m, elapsed, running);
  // Movement is held to the running key's step: 80 from the key and 50 from the mouse give 80, not
  // 130. Turn and pitch are held to 127 so that they fit the signed bytes they are stored in.
  m.forward = std::clamp(m.forward, -80, 80);
  m.sideways = std::clamp(m.sideways, -80, 80);
  m.turn = std::clamp(m.turn, -127, 127);
  m.pitch = std::clamp(m.pitch, -127, 127);

  if (mapscroll && mapmode) {
    mapscrollvel = m.forward;
    mapscrollturn = m.turn;
    clear_motion();
    return;
  }
  // In a network game the player's record trails the sampled input by the ticks not yet executed,
  // so the direction comes from the predicted angle instead.
  const int32_t a = netplayercount < 2 ? p.angle : predictstate.angle;
  const int32_t c = cosine(a);
  const int32_t s = sine(a);
  // Turns the motion into world axes: forward runs along cosine and sine, sideways at right angles
  // to it. The floor's push is added after the rotation because it does not depend on where the
  // player looks.
  localinput.movex = static_cast<int16_t>(mulshift9(m.forward, c) + mulshift9(m.sideways, s) + floorpushx);
  localinput.movey = static_cast<int16_t>(mulshift9(m.forward, s) +
                                          mulshift9(m.sideways, sinelookup[(a + 1536) & angle_mask]) + floorpushy);
  localinput.turn = static_cast<int8_t>(m.turn);
  localinput.pitch = static_cast<int8_t>(m.pitch);
}

// The player's set-up screens: the options list, sound, mouse and the game options. Each change takes effect at
// once; the configuration file keeps it at an orderly exit.
#include <algorithm>

#include "audio/fx.h"
#include "audio/music.h"
#include "game/config/config.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/menus/menu_screens.h"
#include "game/menus/menus.h"
#include "game/players/running_game.h"
#include "game/script/tables.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "platform/controls.h"
#include "platform/mouse.h"
#include "transport/player_list.h"

namespace {

// Runs the options, sound, mouse and game option screens, one call per frame. A screen lets
// menuselect read the player's move, acts on the returned row, then draws its rows from the
// settings just changed, so a new value shows in the same frame. A result of -1 goes back, and the
// sound and mouse screens then put the cursor on the row that had opened them. The slider screens
// set menurowadjust before menuselect, and the sliders work on 16-bit copies that are written back
// afterwards.
void restart_music() {
  start_current_song();
  MUSIC_Resume();
}

// A volume of 0..256 moved on a slider of 0..64 in steps of 4; a changed volume goes to `apply`.
void volumeslider(int32_t y, int32_t& volume, bool active, uint8_t palette, void (*apply)(int32_t)) {
  // The two low bits are dropped here, so a volume that is no multiple of 4 is rounded down: 130
  // becomes 32 on the slider and is stored and applied as 128 even when the slider is not moved.
  auto value = static_cast<int16_t>(volume >> 2);
  menuslider(247, y, &value, 4, active ? 1 : 0, 0, palette);
  if (value * 4 != volume) {
    volume = value * 4;
    apply(volume);
  }
}

}  // namespace

// The menu song plays outside a level and also during demo playback. In a level an index past the
// end of levelmusicfiles starts nothing, so the table is not read out of range.
void start_current_song() {
  if (inlevel() && demomode != demo_mode::playing_back) {
    if (currentmusic < levelmusicfiles.size()) startsong(levelmusicfiles[currentmusic].data());
  } else {
    startsong(menumusicfiles[0].data());
  }
}

bool optionsscreen() {
  drawmenutitle("OPTIONS");
  const int16_t r = menuselect(46, 43, 16, 6);
  switch (r) {
    case -1:
      backtomainmenus();
      break;
    case 0:
      setmenu(menu_screen::game_options);
      break;
    case 1:
      setmenu(menu_screen::keyboard_setup);
      menucursor = 7;  // the first fifteen functions fill the list
      break;
    case 2:
      setmenu(menu_screen::mouse_setup);
      break;
    case 3:
      setmenu(menu_screen::sound_setup);
      break;
    case 4:
      entervideosetup();
      break;
    case 5:
      // In a level this row can only end a recording. Outside one it flips menudemomode between 0
      // and 1, which sets whether recording is wanted.
      if (inlevel()) {
        end_demo_recording();
      } else {
        menudemomode = 1 - menudemomode;
      }
      break;
    default:
      break;
  }
  drawoptionrow(0, "GAME OPTIONS", nullptr);
  drawoptionrow(1, "SETUP KEYBOARD", nullptr);
  drawoptionrow(2, "SETUP MOUSE", nullptr);
  drawoptionrow(3, "SETUP SOUND", nullptr);
  drawoptionrow(4, "SETUP VIDEO", nullptr);
  // The row is grey in a level when nothing is being recorded, since there is then nothing for it
  // to end.
  drawoptionrow(5, "RECORD", menudemomode == 1 ? "ON" : "OFF", greyif(inlevel() && menudemomode != 1));
  return false;
}

bool soundscreen() {
  drawmenutitle("SETUP SOUNDS");
  // Rows 2 and 3 are the volume sliders. They count as adjustable only while their own toggle is
  // on, and the flag must be set before menuselect runs.
  menurowadjust = (menucursor == 2 && SoundToggle) || (menucursor == 3 && MusicToggle) ? 1 : 0;
  const int16_t r = menuselect(46, 43, 16, 8);
  const bool fx_present = FXDevice != no_sound_device;
  const bool music_present = MusicDevice != no_sound_device;
  switch (r) {
    case -1:
      setmenu(menu_screen::options);
      menucursor = 3;
      return false;
    case 0:
      if (!fx_present) break;
      if (SoundToggle) {
        SoundToggle = 0;
        // The playing voices are stopped before their sounds are released, so nothing is still
        // playing from a sound that is let go.
        FX_StopAll();
        releaseallsounds();
      } else {
        SoundToggle = 1;
      }
      break;
    case 1:
      // Blocked music leaves the toggle as it is. The row then reads OFF whatever MusicToggle
      // holds, and the player's choice is kept.
      if (music_blocked()) break;
      if (MusicToggle) {
        MusicToggle = 0;
        MUSIC_Stop();
      } else {
        MusicToggle = 1;
        restart_music();
      }
      break;
    case 4:
      if (sound_effects_on()) VoiceToggle = flipped(VoiceToggle);
      break;
    case 5:
      if (sound_effects_on()) AmbienceToggle = flipped(AmbienceToggle);
      break;
    case 6:
      if (sound_effects_on()) {
        ReverseStereo = flipped(ReverseStereo);
        // The mixer is told at once; the setting alone would change only the text of the row.
        FX_SetSwapStereo(ReverseStereo);
      }
      break;
    case 7:
      if (sound_effects_on()) OpponentSoundToggle = flipped(OpponentSoundToggle);
      break;
    default:
      break;
  }

  // Asked again after the switch, because row 0 may just have turned the sound on or off and the
  // rows below depend on it.
  const bool usable = sound_effects_on();
  const uint8_t fx_palette = greyif(!fx_present);
  const uint8_t music_palette = greyif(!music_present);
  // The volume row is greyed for more reasons than the MUSIC row: a present device with the music
  // switched off greys only the volume.
  const uint8_t volume_palette = greyif(!music_present || music_blocked() || !MusicToggle);
  const uint8_t sound_palette = greyif(!usable);
  drawoptionrow(0, "SOUND", usable ? "ON" : "OFF", fx_palette);
  drawbigfonttext(option_label_x, option_row_y(1), 0, music_palette, "MUSIC");
  drawbigfonttext(option_value_x, option_row_y(1), 0, music_palette, !MusicToggle || music_blocked() ? "OFF" : "ON");
  drawoptionrow(2, "SOUND VOLUME", nullptr, sound_palette);
  // The slider's height must match its row in menuselect: the list starts at 43 with steps of 16,
  // so row 2 lies at 75 and row 3 at 91.
  volumeslider(75, FXVolume, fx_present && r == 2, sound_palette, FX_SetMasterVolume);
  drawoptionrow(3, "MUSIC VOLUME", nullptr, volume_palette);
  volumeslider(91, MusicVolume, !music_blocked() && r == 3, volume_palette, MUSIC_SetLevel);
  drawoptionrow(4, "BRAX TALK", onoff(VoiceToggle), sound_palette);
  drawoptionrow(5, "AMBIENCE", onoff(AmbienceToggle), sound_palette);
  drawoptionrow(6, "FLIP STEREO", onoff(ReverseStereo), sound_palette);
  drawoptionrow(7, "OPPONENT SOUND", onoff(OpponentSoundToggle), sound_palette);
  return false;
}

bool mousescreen() {
  drawmenutitle("SETUP MOUSE");
  // The two sensitivity rows are sliders; the flag tells menuselect so before it reads the keys.
  menurowadjust = menucursor == 0 || menucursor == 1 ? 1 : 0;
  const int16_t r = menuselect(46, 43, 16, 8);
  switch (r) {
    case -1:
      setmenu(menu_screen::options);
      menucursor = 2;
      return false;
    case 2:
      if (!mouse_in_use()) break;
      MouseAiming = flipped(MouseAiming);
      // With the HELD type the aiming flag may not stay on from an earlier toggle, so it is
      // cleared here, and row 3 refuses to set it until the type is TOGGLE again.
      if (MouseAiming == 1) AimingFlag = 0;
      break;
    case 3:
      if (mouse_in_use() && MouseAiming == 0) AimingFlag = flipped(AimingFlag);
      break;
    case 4:
      if (mouse_in_use()) MouseAimingFlipped = flipped(MouseAimingFlipped);
      break;
    case 5:
      mouse_toggle_grab();
      break;
    case 6:
      setmenu(menu_screen::mouse_buttons);
      break;
    case 7:
      setmenu(menu_screen::digital_axes);
      break;
    default:
      break;
  }

  drawoptionrow(0, "X SENSITIVITY", nullptr);
  // The sensitivity is read, offered to the slider and written back on every frame, moved or not.
  // One variable serves both axes, so the X value must be stored before the Y value is read.
  auto sensitivity = static_cast<int16_t>(ctl_mouse_sens_x());
  menuslider(247, option_row_y(0), &sensitivity, 1, r == 0 ? 1 : 0, 0, 0);
  ctl_mouse_sens_x_set(sensitivity);
  drawoptionrow(1, "Y SENSITIVITY", nullptr);
  sensitivity = static_cast<int16_t>(ctl_mouse_sens_y());
  menuslider(247, option_row_y(1), &sensitivity, 1, r == 1 ? 1 : 0, 0, 0);
  ctl_mouse_sens_y_set(sensitivity);
  drawoptionrow(2, "MOUSE AIM TYPE", MouseAiming == 1 ? "HELD" : "TOGGLE");
  drawoptionrow(3, "MOUSE AIMING", onoff(AimingFlag), greyif(MouseAiming == 1));
  drawoptionrow(4, "MOUSE AIMING FLIP", onoff(MouseAimingFlipped));
  drawoptionrow(5, "MOUSE CURSOR", mouse_grabbed() ? "TAKEN" : "FREE'D");
  drawoptionrow(6, "BUTTON SETUP...", nullptr);
  drawoptionrow(7, "DIGITAL AXES SETUP...", nullptr);
  if (menucursor == 5) drawmenutext(160, 158, "*** SHORTCUT: ALT-M ***");
  return false;
}

bool gameoptionsscreen() {
  drawmenutitle("GAME OPTIONS");
  // No row here is a slider, so a value left by another screen must not reach menuselect.
  menurowadjust = 0;
  const int16_t r = menuselect(46, 43, 16, 7);
  switch (r) {
    case -1:
      setmenu(menu_screen::options);
      return false;
    case 0:
      Shadows = flipped(Shadows);
      break;
    case 1:
      // From full tilting (2) the view goes back to none.
      Tilt = std::max(0, 1 - Tilt);
      break;
    case 2:
      ShowCinematics = flipped(ShowCinematics);
      break;
    case 3:
      HideWeapon = flipped(HideWeapon);
      setviewwindow();
      break;
    case 4:
      WeaponAutoSwitch = flipped(WeaponAutoSwitch);
      break;
    case 5:
      // A nonzero autoaimoffanswer locks the row. Otherwise 1 becomes 2 and every other value, 0
      // included, becomes 1, so the row never sets 0 itself.
      if (!autoaimoffanswer) AutoAim = AutoAim == 1 ? 2 : 1;
      break;
    case 6:
      setmenu(menu_screen::parental_lock);
      break;
    default:
      break;
  }

  static constexpr const char* tilts[] = {"OFF", "ON", "FULL"};
  drawoptionrow(0, "SHADOWS", onoff(Shadows));
  // The range is tested before the table is indexed; a value outside 0 to 2 draws the row without
  // a value.
  drawoptionrow(1, "SCREEN TILTING", Tilt >= 0 && Tilt <= 2 ? tilts[Tilt] : nullptr);
  drawoptionrow(2, "CINEMATICS", onoff(ShowCinematics));
  drawoptionrow(3, "WEAPON MODEL", HideWeapon ? "OFF" : "ON");
  // Set means the weapon picked up is not taken in hand.
  drawoptionrow(4, "WEAPON SWITCH", WeaponAutoSwitch ? "OFF" : "ON");
  if (AutoAim == 0) {
    drawoptionrow(5, "AUTOAIM DISABLED BY HOST", nullptr, greyif(autoaimoffanswer != 0));
  } else if (AutoAim == 1) {
    drawoptionrow(5, "AUTOAIM BULLET ONLY", nullptr);
  } else if (AutoAim == 2) {
    drawoptionrow(5, "AUTOAIM REGULAR FULL", nullptr);
  }
  drawoptionrow(6, "PARENTAL LOCK", nullptr);
  return false;
}

// The player's settings: what the configuration file holds and the setup menus change, read by every part of
// the game that they steer.
#pragma once

#include <array>
#include <cstdint>

#include "audio/fx.h"

// "Screen Setup" ("Fullscreen" belongs to the display driver).
extern int32_t ScreenWidth, ScreenHeight, ScreenGamma, ScreenSize, ExtScreenSize, ShowFPS, ResolutionControl,
    HUDBackground, Shadows, FragBarLayout, Messages, Out;
// "Misc".
extern int32_t Crosshairs, HideWeapon, ShowWeapon, RunMode, ShowCinematics, AutoAim;
// "Controls": how mouse aiming works, the look axis turned over, switching to a weapon picked up, and the
// first-aid key used only when hurt.
extern int32_t MouseAiming, MouseAimingFlipped, WeaponAutoSwitch, MedKitWhenHurt;
// "Sound Setup".
extern int32_t FXDevice, MusicDevice, SoundToggle, MusicToggle, VoiceToggle, AmbienceToggle, OpponentSoundToggle;
// The device number of "FXDevice" and "MusicDevice" that means no device: that half of the sound stays off.
inline constexpr int32_t no_sound_device = 13;
extern int32_t FXVolume, MusicVolume, NumVoices, NumChannels, NumBits, MixRate, ReverseStereo, MaxMidiReverb, MidiPort;
// The "Blaster" card settings; the music start adds the MIDI port.
extern blastersetuprec blastersetup;
// "Comm Setup".
extern char RTSName[128];
extern char PlayerName[33];  // "XBRAX" unless set; the first 10 characters travel in network games
extern std::array<std::array<char, 41>, 10> chatmacros;
extern std::array<std::array<char, 22>, 10> savetitles;

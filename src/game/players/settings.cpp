// The player's settings, with the program's defaults.
#include "game/players/settings.h"

// Defines the settings as plain globals; those with no value given, such as AutoAim and Out, start
// at zero or empty.
int32_t ScreenWidth = 640, ScreenHeight = 480, ScreenGamma, ScreenSize, ExtScreenSize, ShowFPS, ResolutionControl,
        HUDBackground = 1, Shadows = 1, FragBarLayout, Messages = 1, Out;
int32_t Crosshairs, HideWeapon, ShowWeapon, RunMode, ShowCinematics, AutoAim;
int32_t MouseAiming, MouseAimingFlipped, WeaponAutoSwitch, MedKitWhenHurt;
int32_t FXDevice, MusicDevice, SoundToggle = 1, MusicToggle = 1, VoiceToggle = 1, AmbienceToggle = 1,
                               OpponentSoundToggle = 1;
int32_t FXVolume = 256, MusicVolume = 256, NumVoices = 32, NumChannels = 2, NumBits = 16, MixRate = 44100,
        ReverseStereo, MaxMidiReverb = 1, MidiPort;
blastersetuprec blastersetup;
char RTSName[128];
// Room for 32 characters and the closing zero.
char PlayerName[33] = "XBRAX";
// Ten macros of up to 40 characters each, with the closing zero.
std::array<std::array<char, 41>, 10> chatmacros;
std::array<std::array<char, 22>, 10> savetitles;

// The configuration's values, with the program's defaults.
#include "game/config/config.h"

// Holds plain globals that other code reads and writes directly; whatever has no initializer here
// starts at zero, and the text arrays start as empty strings.
int32_t ScreenWidth = 640, ScreenHeight = 480, ScreenGamma, ScreenSize, ExtScreenSize, ShowFPS, ResolutionControl,
        HUDBackground = 1, Shadows = 1, FragBarLayout, Messages = 1, Out;
int32_t Crosshairs, HideWeapon, ShowWeapon, RunMode, ShowCinematics, AutoAim;
int32_t FXDevice, MusicDevice, SoundToggle, MusicToggle, VoiceToggle;
char RTSName[128];
std::array<std::array<char, 41>, 10> chatmacros;
std::array<std::array<char, 22>, 10> slottitles;

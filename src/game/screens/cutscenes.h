// Cut-scenes and palette fades.
#pragma once

#include <cstdint>

// The kinds of film. Each has its own pace, its own sounds and its own work tile; those that follow another
// film at once do not clear the keys, so that a key that stopped the first skips them too.
namespace film {

inline constexpr uint8_t second_episode_end = 1;
inline constexpr uint8_t third_episode_end = 2;
inline constexpr uint8_t third_episode_title = 3;  // after the third episode's end
inline constexpr uint8_t closing = 4;              // after the end of an episode, in the full data sets
inline constexpr uint8_t logo = 5;                 // the first thing the program shows
inline constexpr uint8_t fourth_episode_opening = 6;
inline constexpr uint8_t fourth_episode_opening_2 = 7;
inline constexpr uint8_t fourth_episode_end = 8;
inline constexpr uint8_t fourth_episode_opening_3 = 9;
inline constexpr uint8_t fourth_episode_end_2 = 10;
inline constexpr uint8_t fourth_episode_end_3 = 11;

}  // namespace film

// Fades the view palette towards the colour: step 0 is the palette itself, 63 nearly the colour.
void fadepalette(uint8_t red, uint8_t green, uint8_t blue, uint8_t step);
void playcutscene(const char* name, uint8_t kind);

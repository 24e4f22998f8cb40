// Palette numbers by what they mean in this game. A sprite, wall or sector drawn with palette n goes through
// that palette's colour remap; map makers also mark sprites with a palette that some kinds read as a setting.
#pragma once

#include <cstdint>

// Colour remaps, by what they show.
namespace palette {
inline constexpr uint8_t base = 0;      // the colours as painted
inline constexpr uint8_t frozen = 1;    // ice blue: a frozen body, its ice shards and sparkles; greyed text
inline constexpr uint8_t blood = 2;     // red: drips, pools and what settles in them, gore that is not lit
inline constexpr uint8_t shadow = 4;    // the dark copy laid on the floor under a sprite
inline constexpr uint8_t glowing = 6;   // green: what night vision shows, and gore of the creatures that glow
inline constexpr uint8_t stain = 7;     // splashes in a toxic sector, pools of a stain source
inline constexpr uint8_t murky = 8;     // seen under water; chain links, fixture flames, footprints out of sludge
inline constexpr uint8_t trooper = 22;  // the uniform of troopers placed without a palette of their own
// Players' bodies take the palettes from the first to the last in turn, so that each can be told apart.
inline constexpr uint8_t first_player = 9;
inline constexpr uint8_t last_player = 16;
}  // namespace palette

// The palettes of the three key cards and of the slots that take them.
namespace card_palette {
inline constexpr int32_t blue = 0;
inline constexpr int32_t red = 21;
inline constexpr int32_t yellow = 23;
}  // namespace card_palette

// Palettes a map maker gives a sprite as a setting rather than as a colour.
namespace palette_mark {
inline constexpr uint8_t none = 0;
// Most kinds read any mark as "only in a game of two or more players". Some read one mark in particular:
inline constexpr uint8_t variant = 1;           // a large enemy of the smaller kind, which cries in another voice
inline constexpr uint8_t multiplayer_only = 1;  // an ambient sound heard only with two or more players
inline constexpr uint8_t fast_ball = 12;        // a ball that rolls off faster when pushed
}  // namespace palette_mark

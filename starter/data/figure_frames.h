// Where a figure's pictures lie from its first tile. The scripts' actions start their frames at these offsets,
// and a figure seen all round has five views at each frame, one after the other.
#pragma once

#include <cstdint>

namespace starter {

// The scripts' own actors, which the game knows only through the scripts.
namespace script_tile {
inline constexpr int16_t mite = 5000;
inline constexpr int16_t beacon = 5010;
}  // namespace script_tile

// Brax, from the player's tile.
namespace player_frame {
inline constexpr int32_t standing = 0;
inline constexpr int32_t walking = 15;  // four frames, where the game's own walking pictures start
inline constexpr int32_t crouching = 35;
inline constexpr int32_t crouch_walking = 40;
inline constexpr int32_t half_step = 45;
inline constexpr int32_t rising = 50;  // the rise and the top of a jump
inline constexpr int32_t jumping = 60;
inline constexpr int32_t falling = 65;
inline constexpr int32_t treading_water = 70;
inline constexpr int32_t swimming = 75;  // two strokes
inline constexpr int32_t toppling = 85;  // four frames of the fall to the floor
inline constexpr int32_t dying = 105;    // five frames seen from one side, the last where he lies dead
inline constexpr int32_t lying = 110;
}  // namespace player_frame

// The scrapper, from the trooper's tile; its standing and flinching frames have the game's own names.
namespace scrapper_frame {
inline constexpr int32_t waiting_back = 3;  // before its first action, seen from behind and from its right
inline constexpr int32_t waiting_right = 4;
inline constexpr int32_t walking = 5;  // four frames
inline constexpr int32_t aiming = 25;
inline constexpr int32_t firing = 30;
inline constexpr int32_t dying = 40;  // four frames seen from one side, the last where it lies
inline constexpr int32_t heap = 44;
inline constexpr int32_t crouch_walking = 50;  // three frames
inline constexpr int32_t crouched_firing = 65;
inline constexpr int32_t sentry_wreck = 70;  // the sentry post's two heaps, smoking and gone cold
}  // namespace scrapper_frame

// The warden, from the gun pilot's tile.
namespace warden_frame {
inline constexpr int32_t hurt = 10;
}  // namespace warden_frame

// The husk, from the crawler's tile.
namespace husk_frame {
inline constexpr int32_t walking = 5;  // four frames
inline constexpr int32_t down = 25;
}  // namespace husk_frame

// The colossus, from the large walker's tile.
namespace colossus_frame {
inline constexpr int32_t walking = 5;   // four frames
inline constexpr int32_t falling = 25;  // four frames seen from one side, the last where it lies
}  // namespace colossus_frame

// A sprite drawn from seven views over half a turn, mirrored for the other half.
inline constexpr int32_t seven_views = 7;

}  // namespace starter

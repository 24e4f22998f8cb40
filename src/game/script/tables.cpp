// The script's text tables and tuning values.
#include "game/script/tables.h"

#include <cstddef>

// Holds the storage and starting values of the text tables and tuning numbers, which stay in force
// until the script's table keywords overwrite them.
std::array<std::array<char, quote_length>, max_quotes> quotetable;
std::array<std::array<char, 128>, level_slots> levelmapfiles;
std::array<std::array<char, 33>, level_slots> leveltitles;
std::array<int32_t, level_slots> levelparticks;
std::array<int32_t, level_slots> levelauthorticks;
std::array<std::array<char, 13>, level_slots> levelmusicfiles;
std::array<std::array<char, 13>, 4> menumusicfiles;
namespace {

// N counts the literal's terminator, so 33 allows 32 characters; a longer title fails to compile.
template <size_t N>
constexpr std::array<char, 33> title(const char (&text)[N]) {
  static_assert(N <= 33, "titles hold 32 characters");
  std::array<char, 33> stored{};
  // Stops before the literal's terminator; the zeroed array already supplies it, along with the
  // padding.
  for (size_t i = 0; i + 1 < N; ++i) stored[i] = text[i];
  return stored;
}

}  // namespace

// Until the script names them: three episodes and four skills.
std::array<std::array<char, 33>, 4> episodetitles = {title("FIRST EPISODE"), title("SECOND EPISODE"),
                                                     title("THIRD EPISODE"), title("")};
std::array<std::array<char, 33>, 5> skilltitles = {title("GENTLE"), title("STEADY"), title("TOUGH"),
                                                   title("RELENTLESS"), title("")};

std::array<char, 80> betaname_text;

int32_t default_visibility;
int32_t collision_damage;
int32_t full_health;
int32_t reset_armor;
int32_t actor_respawn_time;
int32_t item_respawn_time;
int32_t player_friction;
// The same value that the short form of the startup keyword assigns.
int32_t gravity = 176;
int32_t blast_radius_2605, blast_radius_26, blast_radius_1646, blast_radius_2566, blast_radius_1650, blast_radius_940,
    blast_radius_916;
// Index 11 alone starts above zero, so the other weapons have a limit of 0 until the script gives
// one.
std::array<int32_t, weapon::count> ammo_limit = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50};
uint8_t cameras_shootable;
int32_t bounces_1641;
uint8_t hurts_owner_1641;
int32_t debris_queue_size = 64;

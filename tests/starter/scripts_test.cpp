// The starter scripts compile with the game's own compiler and define what the game reads by number.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/script/compiled.h"
#include "game/script/compiler.h"
#include "game/script/tables.h"
#include "game/sound/sound_layer.h"
#include "starter/data/data_set.h"
#include "starter/data/figure_frames.h"
#include "starter/data/scripts.h"

namespace {

// Copies the starter scripts into one map, compiles them once for the whole suite, and checks the
// result from two sides. The text side goes through definitions(), which picks the define lines
// out of the scripts and lets names be compared with the game's constants. The compiled side reads
// the tables that the compiler fills, such as actor_code, sound_files and levelmapfiles. The
// compiler fetches each script by name from the same map through read_starter_script, so the map
// must be filled before the compile, and both must be done before a test looks at anything.
std::map<std::string, std::string>& files() {
  static std::map<std::string, std::string> by_name;
  return by_name;
}

// The lookup ignores the case of the name asked for: "game.con" is raised to "GAME.CON" by taking
// 32 off each letter from a to z ('g' is 103, 'G' is 71), and other characters stay as they are.
// The keys are not raised, so a script must be stored under an upper-case name to be found. An
// unknown name gives nullopt, which keeps a script that does not exist apart from one that is
// empty. The number that the compiler passes is not used.
std::optional<std::string> read_starter_script(const char* name, int32_t) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  const auto found = files().find(upper);
  if (found == files().end()) return std::nullopt;
  return found->second;
}

// The names that the scripts define, with their numbers.
std::map<std::string, int32_t> definitions() {
  std::map<std::string, int32_t> defined;
  for (const auto& [file, text] : files()) {
    std::istringstream defs(text);
    // Takes the text line by line, so a define is found only when its keyword, name and number
    // stand on one line. The '\r' left at the end of each line is white space to the word stream
    // and does no harm.
    for (std::string line; std::getline(defs, line);) {
      std::istringstream words(line);
      std::string keyword, name;
      int32_t value = 0;
      // All three reads must succeed before the keyword is compared, so a line with fewer words,
      // or with a third word that is no number, is passed over. "define ABC 12 more" gives ABC the
      // value 12, and the rest of the line is ignored. When a name is defined twice, the later one
      // wins, going by the map's order of file names and not by the order in which the compiler
      // reads the files.
      if (words >> keyword >> name >> value && keyword == "define") defined[name] = value;
    }
  }
  return defined;
}

using named_number = std::pair<const char*, int16_t>;

// Each name is defined by the scripts, as the number beside it.
void expect_defined_as(std::span<const named_number> named) {
  // Parses the scripts' text afresh on each call, so the check does not depend on what the
  // compiler made of the names.
  const std::map<std::string, int32_t> defined = definitions();
  for (const auto& [name, number] : named) {
    // Looks up with find, so that a name the scripts lack is reported as missing and not compared
    // as if it were 0. Neither kind of failure stops the loop, so one run reports every wrong name
    // in the table.
    const auto found = defined.find(name);
    if (found == defined.end())
      ADD_FAILURE() << name << " is not defined";
    else
      EXPECT_EQ(found->second, number) << name;
  }
}

// Holds no data of its own: what the tests share lives in files() and in the compiler's global
// tables. The tests only read these, which is what lets one compile serve them all in any order.
class StarterScripts : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, and not before each test, so
  // the scripts are compiled a single time.
  static void SetUpTestSuite() {
    for (const auto& file : starter::script_files())
      files()[file.name] = std::string(file.bytes.begin(), file.bytes.end());
    // Must come after the loop: the compiler asks read_starter_script for GAME.CON and for
    // whatever else it needs, and that finds only what is already in the map.
    compile_script_with("GAME.CON", 0, read_starter_script);
  }
};

TEST_F(StarterScripts, LinesEndInCrLf) {
  for (const auto& [name, text] : files()) {
    // Stops here for a text shorter than two characters, since size() - 2 would wrap round to a
    // huge position below and substr would throw.
    ASSERT_GE(text.size(), 2u) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    // The check above covers only the last line end; this one goes through every '\n' in the text
    // and wants a '\r' right before it.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        ASSERT_EQ(text[i - 1], '\r') << name << " at " << i;
      }
    }
  }
}

TEST_F(StarterScripts, ThirtyValueStartupAndEveryLevelSlotNamesAMap) {
  EXPECT_EQ(con_version, 15);
  // A slot counts as named when its first character is not the terminating zero, so each of the 44
  // slots from 0 to 43 must have been given a map by the scripts.
  for (int slot = 0; slot < 44; ++slot) EXPECT_NE(levelmapfiles[slot][0], '\0') << slot;
  EXPECT_STREQ(levelmapfiles[0].data(), "E1L1.MAP");
  std::set<std::string> archived;
  // The names go into a set and are matched exactly, case included: the scripts must write
  // "E1L1.MAP" just as the archive does, or the slot counts as having no map.
  for (const auto& entry : starter::archive_entries()) archived.insert(entry.name);
  for (int slot = 0; slot < 44; ++slot)
    EXPECT_TRUE(archived.count(levelmapfiles[slot].data())) << levelmapfiles[slot].data();
  EXPECT_STREQ(leveltitles[0].data(), "INTAKE HALL");
  EXPECT_EQ(levelparticks[0], 90 * 26);
}

TEST_F(StarterScripts, ActorsTheGameNeedsAreDefined) {
  std::map<std::string, int32_t> defined = definitions();
  // at() throws when the scripts do not define the name, so the test fails at this point and does
  // not go on to check tile 0 in its place.
  const int32_t mite = defined.at("MITE"), beacon = defined.at("BEACON");
  using namespace tile;
  for (const int32_t number : {player,
                               bullet,
                               smoke,
                               bubble,
                               sparkle,
                               shard_splash,
                               force_field_spark,
                               explosion,
                               small_explosion_ring,
                               fire,
                               thrown_bomb,
                               rocket,
                               arc_bolt,
                               wall_mine,
                               pistol_pickup,
                               medpatch,
                               double_health,
                               decoy_puppet,
                               trooper,
                               trooper_on_post,
                               gun_pilot,
                               crawler,
                               large_walker})
    EXPECT_NE(actor_code[number], 0) << number;
  // These two come from the scripts' own numbers, not from the game's tile constants, so they are
  // read out of the text first and then used as indexes into the compiled table.
  EXPECT_NE(actor_code[mite], 0);
  EXPECT_NE(actor_code[beacon], 0);
  // The scripts' own actors are painted, and placed in the levels, on the tiles the scripts give them.
  EXPECT_EQ(mite, starter::script_tile::mite);
  EXPECT_EQ(beacon, starter::script_tile::beacon);
  // The game moves these itself.
  for (const int32_t number :
       {machine, machine_2, camera, flying_gun, clinging_creature, falling_wreck, falling_wreck_2})
    EXPECT_EQ(actor_code[number], 0) << number;
  // Having actor code and having a kind are separate matters: the mite has code, as checked above,
  // and yet its kind is 0, while the two troopers must differ from each other with 1 and 2.
  EXPECT_EQ(useractor_kind[trooper], 1);
  EXPECT_EQ(useractor_kind[trooper_on_post], 2);
  EXPECT_EQ(useractor_kind[mite], 0);
}

// A shot or an effect that the scripts name is the thing the game makes of its number: a name of the scripts' own
// on one of these numbers would have the player see one thing spawned or shot for another.
TEST_F(StarterScripts, TileNamesAreTheGames) {
  // The pairs go by meaning, not by spelling: KICK_PUFF is the game's smoke, ARC_SPLASH its
  // sparkle and HUSK_GOB its spit. Renaming either side needs the pair changed here, while the
  // number must stay the same.
  const named_number named[] = {{"BRAX", tile::player},
                                {"KICK_HIT", tile::kick_shot},
                                {"BULLET_HIT", tile::bullet},
                                {"PELLET_HIT", tile::pellet},
                                {"NAIL_HIT", tile::nail},
                                {"HOWLER_ROCKET", tile::rocket},
                                {"THROWN_BOMB", tile::thrown_bomb},
                                {"ARC_BOLT", tile::arc_bolt},
                                {"WALL_MINE", tile::wall_mine},
                                {"SHARD_BURST", tile::shard_burst},
                                {"TRACER", tile::tracer},
                                {"GOO", tile::goo},
                                {"HUSK_GOB", tile::spit},
                                {"CONTACT_BOMB", tile::stuck_bomb},
                                {"ROLLING_BOMB", tile::rolling_bomb},
                                {"BUBBLE", tile::bubble},
                                {"TELEPORT_FLASH", tile::teleport_flash},
                                {"BLOOD_SPURT", tile::blood_spurt},
                                {"ARC_SPLASH", tile::sparkle},
                                {"SHARD_SPLASH", tile::shard_splash},
                                {"FORCE_FIELD_SPARK", tile::force_field_spark},
                                {"FIREBALL", tile::explosion},
                                {"STAIN_SOURCE", tile::stain_source},
                                {"SMALL_FIREBALL", tile::small_explosion_ring},
                                {"FIRE", tile::fire},
                                {"FIRE_2", tile::fire_2},
                                {"KICK_PUFF", tile::smoke},
                                {"TELEPORT_FLARE", tile::teleport_flare},
                                {"BLOOD_POOL", tile::blood_pool},
                                {"GIBS", tile::gibs}};
  expect_defined_as(named);
}

// The program plays some sounds by number for one event each; their files must be of that event alone.
TEST_F(StarterScripts, SoundsPlayedByNumberHaveFilesOfTheirOwn) {
  // Makes a string of the fixed character array, so that the comparisons below are of the names'
  // text and not of addresses.
  auto file = [](int16_t sound) { return std::string(sound_files[sound].data()); };
  for (const int16_t sound : {sound::underwater, sound::fall_scream}) {
    SCOPED_TRACE(sound);
    // An empty name has to be ruled out first, for it would equal the name of any other number
    // without a file.
    EXPECT_FALSE(file(sound).empty());
    for (int16_t other = 0; other < max_sounds; ++other) {
      // The two watched sounds are left out of each other's comparison. That their files differ is
      // held by the table in TheGamesSoundsHaveFilesMadeForTheirEvents, which expects DEEP.VOC for
      // one and SCREAM.VOC for the other.
      if (other != sound && other != sound::underwater && other != sound::fall_scream) {
        EXPECT_NE(file(other), file(sound)) << "shared with " << other;
      }
    }
  }
}

// "addweapon" and "addammo" name a weapon by the game's own number: a pickup whose number in the scripts is off
// hands out another weapon.
TEST_F(StarterScripts, WeaponNumbersAreTheGames) {
  using namespace weapon;
  // The weapon's number and the tile's number of one thing are separate constants:
  // WALL_MINE_WEAPON must equal weapon::wall_mine, while WALL_MINE in the tile test must equal
  // tile::wall_mine.
  const named_number weapons[] = {{"KICK_WEAPON", kick},
                                  {"PISTOL_WEAPON", pistol},
                                  {"SCATTERGUN_WEAPON", scattergun},
                                  {"NAILER_WEAPON", nailer},
                                  {"HOWLER_WEAPON", howler},
                                  {"BOMB_WEAPON", bomb},
                                  {"SHARD_CANNON_WEAPON", shard_cannon},
                                  {"TWIN_HOWLER_WEAPON", twin_howler},
                                  {"WALL_MINE_WEAPON", wall_mine},
                                  {"ARC_LANCE_WEAPON", arc_lance},
                                  {"SHARD_SPREAD_WEAPON", shard_spread}};
  expect_defined_as(weapons);
}

// A sound that the scripts play under the game's name must be the number the game plays for that event, and the
// scripts' own sounds must keep off every number the game plays, or the player hears one event's sound on another.
TEST_F(StarterScripts, SoundNamesAreTheGames) {
  // This table serves twice: its names must be defined with these numbers, and its numbers are
  // then barred to the scripts' own sounds. A row added here therefore tightens both checks.
  const named_number sounds[] = {{"KICK_SWING", sound::kick_swing},
                                 {"RICOCHET", sound::ricochet},
                                 {"PISTOL_FIRE", sound::pistol_fire},
                                 {"PISTOL_RELOAD", sound::pistol_reload},
                                 {"PISTOL_COCK", sound::pistol_cock},
                                 {"NAILER_FIRE", sound::nailer_fire},
                                 {"ROCKET_FIRE", sound::rocket_fire},
                                 {"BALL_KNOCK", sound::ball_knock},
                                 {"EXPLOSION", sound::explosion},
                                 {"ARC_LANCE_FIRE", sound::arc_lance_fire},
                                 {"SHARD_CANNON_FIRE", sound::shard_cannon_fire},
                                 {"BLAST", sound::blast},
                                 {"WALL_MINE_SET", sound::wall_mine_set},
                                 {"BODY_THUD", sound::body_thud},
                                 {"SCATTERGUN_FIRE", sound::scattergun_fire},
                                 {"SCATTERGUN_PUMP", sound::scattergun_pump},
                                 {"LANDING", sound::landing},
                                 {"PLAYER_HURT", sound::player_hurt},
                                 {"PLAYER_DIES", sound::player_dies},
                                 {"PICKUP_CHIME", sound::pickup_chime},
                                 {"HEALTH_RESTORED", sound::health_restored}};
  expect_defined_as(sounds);
  std::set<int32_t> games;
  for (const auto& [name, number] : sounds) games.insert(number);
  // Among them the numbers the scripts' enemies took before they had numbers of their own.
  for (const int16_t taken :
       {sound::crane_grab, sound::bomb_pickup, sound::pain, sound::monitor_on, sound::night_goggles,
        sound::knuckle_crack, sound::use_item, sound::adrenal_rush, sound::relief_sigh})
    games.insert(taken);
  std::map<std::string, int32_t> defined = definitions();
  // These names have no constant in the game to be compared with, so each is held only to a number
  // outside the barred set and to a file of some name.
  for (const char* own : {"SCRAPPER_HURT", "SCRAPPER_DIE", "WARDEN_HUM", "HUSK_GROAN", "HUSK_DIE", "COLOSSUS_ROAR",
                          "COLOSSUS_DIE", "WEAPON_TAKEN", "MITE_SPLAT"}) {
    // Must stay ahead of the lookups below: defined[own] on a missing name would quietly insert it
    // with 0, and the checks would then judge sound 0.
    ASSERT_TRUE(defined.count(own)) << own;
    EXPECT_FALSE(games.count(defined[own])) << own << " takes a number the game plays";
    EXPECT_FALSE(std::string(sound_files[defined[own]].data()).empty()) << own;
  }
}

// What the player hears on an event the game plays by number: a file made for that event.
TEST_F(StarterScripts, TheGamesSoundsHaveFilesMadeForTheirEvents) {
  // Sharing a file is allowed here: BLAST.WAV serves explosion, blast and big_explosion alike.
  // DEEP.VOC and SCREAM.VOC are the exceptions, since SoundsPlayedByNumberHaveFilesOfTheirOwn
  // fails as soon as another number uses either of them.
  const std::pair<int16_t, const char*> heard[] = {
      {sound::kick_swing, "BOOT.VOC"},
      {sound::ricochet, "RICOCHET.VOC"},
      {sound::click, "CLICK.VOC"},
      {sound::pistol_fire, "PISTOL.WAV"},
      {sound::pistol_reload, "RELOAD.VOC"},
      {sound::pistol_cock, "CLICK.VOC"},
      {sound::nailer_fire, "NAILER.WAV"},
      {sound::rocket_fire, "HOWLER.WAV"},
      {sound::ball_knock, "CLICK.VOC"},
      {sound::explosion, "BLAST.WAV"},
      {sound::blast, "BLAST.WAV"},
      {sound::big_explosion, "BLAST.WAV"},
      {sound::arc_lance_fire, "ARC.VOC"},
      {sound::shard_cannon_fire, "SHARD.VOC"},
      {sound::shard_spread_fire, "SHARD.VOC"},
      {sound::small_splash, "SPLASH.WAV"},
      {sound::splash, "SPLASH.WAV"},
      {sound::surfacing, "SPLASH.WAV"},
      {sound::crane_grab, "DOORHIT.VOC"},
      {sound::landing, "LAND.VOC"},
      {sound::body_thud, "LAND.VOC"},
      {sound::scattergun_fire, "PISTOL.WAV"},
      {sound::scattergun_pump, "RELOAD.VOC"},
      {sound::player_hurt, "HURT.VOC"},
      {sound::player_dies, "DIE.VOC"},
      {sound::pain, "HURT.VOC"},
      {sound::bomb_pickup, "PICKUP.VOC"},
      {sound::monitor_on, "SWITCH.VOC"},
      {sound::knuckle_crack, "CLICK.VOC"},
      {sound::fall_scream, "SCREAM.VOC"},
      {sound::underwater, "DEEP.VOC"},
      {sound::machine_hum, "HUM.VOC"},
      {sound::wind_loop, "WIND.VOC"},
      {sound::hard_landing, "LAND.VOC"},
      {sound::switch_click, "SWITCH.VOC"},
      {sound::elevator_start, "DOORRUN.VOC"},
      {sound::subway, "DOORRUN.VOC"},
      {sound::drip, "DRIP.VOC"},
      {sound::glass_shatter, "GLASS.VOC"},
      {sound::crack_quip, "QUIP.VOC"},
      {sound::creature_bite, "BITE.VOC"},
      {sound::drink, "DRINK.VOC"},
      {sound::creaky_step, "CREAK.VOC"},
      {sound::relief_done, "FLUSH.VOC"},
      {sound::quake_rumble, "QUAKE.VOC"},
      // The cries of the game's own kinds that the starter's enemies stand on, as they wake.
      {sound::trooper_sighting, "SEE.VOC"},
      {sound::crawler_sighting, "GROWL.VOC"},
      {sound::large_walker_sighting, "ROAR.WAV"},
      {sound::gun_pilot_sighting, "CHIME16.VOC"}};
  // Compares the characters, case included, and goes on after a mismatch, naming the sound by its
  // number.
  for (const auto& [sound, file] : heard) EXPECT_STREQ(sound_files[sound].data(), file) << sound;
  // The lines spoken over the third episode's ending, each a voice of its own.
  for (int16_t line = sound::third_episode_voice_first; line <= sound::third_episode_voice_last; ++line)
    EXPECT_EQ(std::string(sound_files[line].data()),
              "VOICE" + std::to_string(line - sound::third_episode_voice_first + 1) + ".VOC");
}

}  // namespace

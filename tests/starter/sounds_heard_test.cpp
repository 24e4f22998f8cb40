// What a player of the starter data set hears on an event: the game plays a sound by its number, and the
// sample that number loads must be the one the generator made for that event.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/content/sounds.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/sound/sound_layer.h"
#include "platform/keyboard.h"
#include "starter/data/sounds.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// The sample that the generator made under this file name.
std::vector<uint8_t> made_sample(const std::string& name) {
  for (const auto& file : starter::sound_files())
    if (file.name == name) return file.bytes;
  ADD_FAILURE() << "no sample " << name;
  return {};
}

bool plays_sample(int16_t sound, const std::vector<uint8_t>& sample) {
  return soundslot[sound].cached != nullptr && sound_bytes[sound] == static_cast<int32_t>(sample.size()) &&
         std::memcmp(soundslot[sound].cached, sample.data(), sample.size()) == 0;
}

}  // namespace

// The twelfth round of a clip is followed by the reload: the magazine goes in, then the slide is cocked with a
// click. A ricochet there is the sound of another event.
TEST(SoundsHeard, ThePistolsReloadEndsWithTheCocksClick) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  const int16_t watched[] = {sound::pistol_fire, sound::pistol_reload, sound::pistol_cock};
  std::vector<int16_t> started;
  bool seen[3] = {};
  int32_t since = -1;
  game.run({"/v1", "/l1", "/m"}, [&] {
    if (!levelrunning || !GameRun::frame_shown()) return false;
    playerrec& me = local_player();
    if (since < 0) {
      // The start weapons handed out and raised, and the pistol's sound on being chosen played out.
      if (gametickcount < 15 || me.weaponanim != 0 || sound_instances(sound::pistol_cock) > 0) return false;
      since = gametickcount;
      me.weapon = weapon::pistol;
      me.ammo[weapon::pistol] = 13;  // the shot leaves twelve: a whole clip fired
    }
    GameRun::hold(key::lctrl, gametickcount - since < 4);
    for (int32_t k = 0; k < 3; ++k) {
      if (seen[k] || sound_instances(watched[k]) == 0) continue;
      started.push_back(watched[k]);
      seen[k] = true;
    }
    if (sound_instances(sound::pistol_reload) > 0) {
      EXPECT_TRUE(plays_sample(sound::pistol_reload, made_sample("RELOAD.VOC")));
    }
    if (sound_instances(sound::pistol_cock) > 0) {
      EXPECT_TRUE(plays_sample(sound::pistol_cock, made_sample("CLICK.VOC")));
      EXPECT_FALSE(plays_sample(sound::pistol_cock, made_sample("RICOCHET.VOC")));
    }
    return gametickcount - since > 60;
  });
  EXPECT_EQ(started, (std::vector<int16_t>{sound::pistol_fire, sound::pistol_reload, sound::pistol_cock}));
}

// Saved games of the shipped program's first level: the loaded world is the saved one, in a later run too,
// and a damaged file or a failed write leaves both the game and the earlier file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/packed.h"
#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/config/config.h"
#include "game/hud/line_editor.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "platform/keyboard.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "support/world_hash.h"
#include "transport/player_list.h"

namespace {

// Runs the first level and calls `act` with the number of ticks played, until it returns true.
void in_first_level(const std::function<bool(int32_t)>& act) {
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  // The flag is global and may still be set from an earlier run in the same process. Cleared here,
  // it keeps the callback from acting until this run has started its own level.
  levelrunning = 0;
  int32_t last = -1;
  const GameRunResult result = game.run({"/v1", "/l1"}, [&] {
    // The callback can come several times within one tick, so a tick count equal to the last one
    // is passed over. The test is for a different count, not a higher one, so a count set back by
    // a load is still handed to `act`.
    if (!levelrunning || gametickcount == last) return false;
    last = gametickcount;
    return act(gametickcount);
  });
  // A status of -1 is what a run ended by the callback is expected to give; the captured output
  // goes into the failure message.
  EXPECT_EQ(result.status, -1) << output.text();
}

}  // namespace

TEST(SavedGames, ALoadedGameIsTheSavedWorldAndGoesOn) {
  TestFolder folder;
  // The two results start at 1, a value that the checks reject, so a callback that never reaches
  // its tick cannot pass.
  uint32_t at_save = 0, later = 0, loaded = 0, loaded_later = 0;
  int32_t written = 1, result = 1, load_tick = -1;
  in_first_level([&](int32_t tick) {
    if (tick == 60) {
      // The quote that tells of the save is no part of the saved world.
      playerrec& me = local_player();
      // Put back after the write, so that the quote alone cannot make the hash of tick 61 differ
      // from that of tick 60.
      const int16_t quote = me.quotenum, time = me.quotetime;
      at_save = world_hash();
      written = writesavegame(0);
      me.quotenum = quote, me.quotetime = time;
    }
    // One more tick of play has to change the hash. Otherwise the equality checked after the load
    // would prove nothing.
    if (tick == 61) later = world_hash();
    return tick >= 120;
  });
  // The second run has nothing to load without this file, so the test ends here if the write
  // failed.
  ASSERT_EQ(written, 0);
  ASSERT_TRUE(folder.exists("game0.sav"));
  EXPECT_NE(at_save, later);
  // A later run of the program, in its own first level.
  in_first_level([&](int32_t tick) {
    // A negative `load_tick` also means that nothing has been loaded yet, which limits the load to
    // one. It is read after the load, so the 30 ticks further down are counted from whatever tick
    // count the load left behind.
    if (load_tick < 0 && tick == 60) {  // the clocks that the file leaves out stand as they stood
      result = loadsavegame(0);
      loaded = world_hash();
      load_tick = gametickcount;
      return false;
    }
    if (load_tick >= 0 && gametickcount == load_tick + 30) {
      loaded_later = world_hash();
      return true;
    }
    return false;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(loaded, at_save);
  EXPECT_NE(loaded_later, loaded);  // the loaded level runs on
}

// A saved game's blocks changed by a test and written as a file.
std::vector<uint8_t> file_of(const std::vector<saveblock>& blocks) {
  // Blocks are packed one after another in the order of the vector, with nothing written between
  // them, so the result has the layout of a save file only if the caller keeps the order that
  // saveblocks() gave.
  std::FILE* file = std::tmpfile();
  for (const saveblock& block : blocks) writepacked(block.bytes.data(), block.element, block.count, file);
  // After the last write the position in the file is also its length.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
  // Besides going back to the start, this is the repositioning that C requires between writing to
  // a stream and reading from it.
  std::rewind(file);
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes.resize(read);
  return bytes;
}

// `nth` counts from 1 among blocks of the same name and goes down only on a match: with 2, the
// first match leaves 1 and the second reaches 0 and is returned. An unknown name throws, so a
// misspelt one cannot pass for damage that was done.
saveblock& block(std::vector<saveblock>& blocks, const std::string& name, int nth = 1) {
  for (saveblock& b : blocks)
    if (name == b.name && --nth == 0) return b;
  throw std::runtime_error("no block " + name);
}

// Entry `index` of the block's array, seen as records of type T.
template <typename T>
T& entry(std::vector<saveblock>& blocks, const std::string& name, size_t index = 0) {
  saveblock& b = block(blocks, name);
  // The whole record has to fit: entry 5 of an int32_t array needs (5 + 1) * 4 = 24 bytes. The
  // type itself is not checked, so T must be what the block really holds.
  if ((index + 1) * sizeof(T) > b.bytes.size()) throw std::runtime_error("past the block " + name);
  return reinterpret_cast<T*>(b.bytes.data())[index];
}

// Its `sprite` field serves as an index into the sprite, status and actor blocks, so those cases
// damage a sprite that is in use and not an empty slot.
playerrec& first_player(std::vector<saveblock>& blocks) { return entry<playerrec>(blocks, "players"); }

// Each damaged file is loaded into the running level. It has to give 1, leave the world hash as it
// was and keep the level running.
TEST(SavedGames, ADamagedOrForeignFileIsRefusedWithTheGameUntouched) {
  TestFolder folder;
  using Damage = std::function<void(std::vector<saveblock>&)>;
  struct Case {
    const char* what;
    Damage damage;
  };
  // Each entry spoils one thing in an otherwise good set of blocks. Indices count from 0, so the
  // fifth episode is 4, the sixth skill 5 and the thirteenth weapon 12; a portal to wall number
  // `wall count` is likewise the first one past the end.
  const std::vector<Case> cases{
      {"a user map name without its end", [](auto& b) { std::memset(block(b, "usermapname").bytes.data(), 'M', 128); }},
      {"a fifth episode", [](auto& b) { entry<int32_t>(b, "curvolume") = 4; }},
      {"a level past the episode", [](auto& b) { entry<int32_t>(b, "curlevel") = 11; }},
      {"a sixth skill", [](auto& b) { entry<int32_t>(b, "curskill") = 5; }},
      {"more walls than there are", [](auto& b) { entry<int16_t>(b, "wall count") = 8193; }},
      {"a portal past the walls",
       [](auto& b) { entry<wallrec>(b, "walls", 0).otherwall = entry<int16_t>(b, "wall count"); }},
      {"a sector's walls past the walls", [](auto& b) { entry<sectorrec>(b, "sectors", 0).firstwall = 8000; }},
      {"a wall of a tile past the art", [](auto& b) { entry<wallrec>(b, "walls", 1).tile = max_tiles; }},
      {"a sprite in a sector past the map",
       [](auto& b) { entry<spriterec>(b, "sprites", first_player(b).sprite).sector = 1000; }},
      {"a sprite of a tile past the art",
       [](auto& b) { entry<spriterec>(b, "sprites", first_player(b).sprite).tile = -2; }},
      {"a status list that runs in a circle",
       [](auto& b) {
         // The sprite becomes its own successor, so a walk along the list would never come to an
         // end.
         const int16_t me = first_player(b).sprite;
         entry<int16_t>(b, "status next", static_cast<size_t>(me)) = me;
       }},
      {"a player without a body", [](auto& b) { first_player(b).sprite = 4095; }},
      {"a player in a sector past the map", [](auto& b) { first_player(b).sector = 1023; }},
      {"a thirteenth weapon", [](auto& b) { first_player(b).weapon = 12; }},
      {"a queued weapon past the slots", [](auto& b) { first_player(b).queuedweapon = 14; }},
      {"a kick aimed past the sprites", [](auto& b) { first_player(b).kicktarget = 4096; }},
      {"seventeen pickups taken", [](auto& b) { first_player(b).takenpickupcount = 17; }},
      {"sixty-five splats", [](auto& b) { first_player(b).splatcount = 65; }},
      {"a player list that runs in a circle", [](auto& b) { entry<int16_t>(b, "playerlistnext", 0) = 0; }},
      {"a debris queue longer than its room", [](auto& b) { entry<int16_t>(b, "debris_queue_size") = 2000; }},
      {"a mirror past the walls",
       [](auto& b) {
         // The count is raised along with the entry, so that entry 0 is in use and its bad wall
         // matters. The height animation cases below do the same.
         entry<int16_t>(b, "mirrorcount") = 1;
         entry<int16_t>(b, "mirrorwall", 0) = 8191;
       }},
      {"sixty-four height animations", [](auto& b) { entry<int32_t>(b, "heightanimcount") = 64; }},
      {"a height animation of no height",
       [](auto& b) {
         entry<int32_t>(b, "heightanimcount") = 1;
         entry<int32_t>(b, "heightanimtarget", 0) = 9;
       }},
      {"a height animation of a wall past the map",
       [](auto& b) {
         entry<int32_t>(b, "heightanimcount") = 1;
         entry<int32_t>(b, "heightanimtarget", 0) = 40960 + 32 * 8000;
       }},
      {"a script address inside no word",
       [](auto& b) {
         // Flag 5 belongs to word 5 and marks it as an address. The address 2 lies between the
         // word starts at 0 and 4.
         entry<uint8_t>(b, "script address flags", 5) = 1;
         entry<int32_t>(b, "con_code", 5) = 2;
       }},
      {"an actor entry past the script", [](auto& b) { entry<int32_t>(b, "actor_code", 1680) = 4 * 20460; }},
      {"an actor's code position past the script",
       [](auto& b) {
         // The flag marks this actor's entry as holding an address. -4 is a multiple of the word
         // size, so only its range is wrong.
         const int16_t me = first_player(b).sprite;
         entry<uint8_t>(b, "actor address flags", static_cast<size_t>(me)) = 1;
         entry<actorrec>(b, "actors", static_cast<size_t>(me)).work[1] = -4;
       }},
  };
  // Results are gathered during the run and checked after it, since a fatal gtest assertion cannot
  // stand in a callback that returns a value.
  struct Seen {
    std::string what;
    int32_t result;
    bool untouched;
  };
  std::vector<Seen> seen;
  in_first_level([&](int32_t tick) {
    // Ticks before 30 return false and play on. If the write fails at tick 30, the result is true
    // and the run ends with `seen` empty, which the size check reports.
    if (tick != 30 || writesavegame(0) != 0) return tick >= 30;
    const std::vector<uint8_t> whole = folder.read("game0.sav");
    std::vector<uint8_t> other_version = whole;
    // Flipping a bit changes the byte whatever it held, so this needs no knowledge of the current
    // version number.
    other_version[4] ^= 0x01;  // the version's first packed byte
    // These four are damaged as raw bytes; the cases from the table are added behind them, damaged
    // as blocks and packed afresh.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files{
        {"cut in half", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
        {"cut after the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 40)},
        {"another version", other_version},
        {"empty", {}},
    };
    const std::vector<saveblock> blocks = saveblocks();
    for (const Case& c : cases) {
      // A new copy for each case keeps one case's damage out of the next.
      std::vector<saveblock> damaged = blocks;
      c.damage(damaged);
      files.emplace_back(c.what, file_of(damaged));
    }
    for (const auto& [what, bytes] : files) {
      folder.write("game1.sav", bytes);
      // Hashed anew before each load, so a load that changes the world is reported under its own
      // name and not under those that follow.
      const uint32_t before = world_hash();
      const int32_t result = loadsavegame(1);
      seen.push_back({what, result, before == world_hash() && levelrunning == 1});
    }
    // The same blocks undamaged load.
    folder.write("game2.sav", file_of(blocks));
    // A successful load is turned into 1, so that the loop below can expect the same result of
    // every entry. It shows that the refusals come from the damage and not from the way file_of()
    // packs, and it comes last because it replaces the world.
    seen.push_back({"undamaged", loadsavegame(2) == 0 ? 1 : -2, true});
    return true;
  });
  // Four raw files and the undamaged one come on top of the table.
  ASSERT_EQ(seen.size(), cases.size() + 5);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.result, 1) << s.what;
    EXPECT_TRUE(s.untouched) << s.what;
  }
}

TEST(SavedGames, ATitleOfNineteenCharactersIsKeptWhole) {
  TestFolder folder;
  constexpr char title[] = "NINETEEN CHARACTERS";
  // Nineteen characters and the terminator make 20 bytes.
  static_assert(sizeof title == 20);
  int32_t written = -1, read = -1, loaded = -1;
  std::string header_title, slot_title;
  int32_t volume = -1, level = -1, skill = -1, count = -1;
  in_first_level([&](int32_t tick) {
    if (tick < 10) return false;
    std::snprintf(savetitles[4].data(), savetitles[4].size(), "%s", title);
    written = writesavegame(4);
    savetitles[4].fill('X');  // a reader that does not end the title would run on into this
    read = readsaveheader(4, &volume, &level, &skill, &count);
    // Copied at once, before the load can use the shared buffer for something else.
    header_title = scratchtext;
    loaded = loadsavegame(4);
    // The slot was filled with X before, so the title found here can only have come back from the
    // file.
    slot_title = savetitles[4].data();
    return true;
  });
  ASSERT_EQ(written, 0);
  const std::vector<uint8_t> file = folder.read("game4.sav");
  // The search leaves out the terminator, hence 19 and not the array's size.
  EXPECT_NE(std::search(file.begin(), file.end(), title, title + 19), file.end());  // the block is stored as is
  EXPECT_EQ(read, 0);
  EXPECT_EQ(header_title, title);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(slot_title, title);
}

TEST(SavedGames, AFailedWriteKeepsTheEarlierSave) {
  TestFolder folder;
  // The first save has to succeed although this leftover already stands under the name of its
  // temporary file.
  folder.write("game3.sav.new", std::string("the half of a write that was killed"));
  int32_t first = 1, full = 0, blocked = 0, outside = 0, loaded = 1;
  std::vector<uint8_t> saved;
  in_first_level([&](int32_t tick) {
    if (tick == 10) {
      first = writesavegame(3);
      saved = folder.read("game3.sav");
    }
    if (tick == 20) {
      // Creating the link would throw if the name were still taken; removing a name that does not
      // exist is no error.
      std::filesystem::remove("game3.sav.new");
      std::filesystem::create_symlink("/dev/full", "game3.sav.new");  // a disk with no room left
      // The device opens normally and refuses the data, so with buffered output the failure may
      // not show before the flush or close.
      full = writesavegame(3);
      std::filesystem::remove("game3.sav.new");
      std::filesystem::create_directory("game3.sav.new");  // nothing can be written in its place
      // A directory cannot be opened for writing, so this attempt fails at an earlier point than
      // the full disk.
      blocked = writesavegame(3);
      outside = writesavegame(12);
      std::filesystem::remove("game3.sav.new");
      folder.write("game3.sav.new", std::vector<uint8_t>(saved.begin(), saved.begin() + 100));
      loaded = loadsavegame(3);  // a write killed half way leaves the earlier save to load
    }
    return tick >= 20;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(full, -1);
  EXPECT_EQ(blocked, -1);
  EXPECT_EQ(outside, -1);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(loadsavegame(17), -1);
  // Neither failed write may have changed a byte of the first save.
  EXPECT_EQ(folder.read("game3.sav"), saved);
  EXPECT_FALSE(folder.exists("game12.sav"));
}

TEST(SavedGames, TheSaveScreenTellsOfAWriteThatFailed) {
  TestFolder folder;
  std::filesystem::create_directory("game0.sav.new");  // nothing can be written in its place
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  // These are scancodes; a key's release is the same code with the top bit set, so 0x2D is
  // released by 0xAD.
  constexpr uint8_t escape = 0x01, down = 0x50, enter = 0x1C, key_x = 0x2D;
  struct Step {
    int32_t screen;  // -1: the level with the menus closed
    uint8_t key;
  };
  // Each step waits for its screen and then sends its key: Escape opens the menu from the level,
  // Down and Enter lead to 351, Enter leads to 360, where X is typed as the title and Enter saves.
  // The last step sends no key; it waits for the level to return and reads the quote.
  const std::vector<Step> steps{{-1, escape}, {50, down},   {50, enter}, {351, enter},
                                {360, key_x}, {360, enter}, {-1, 0}};
  size_t next = 0;
  ScreenWait wait;
  int32_t release_at = -1;
  std::string quote;
  game.run({"/v1", "/l1"}, [&] {
    if (next == steps.size()) return true;
    // The Down key is let go here, four clock units after its press; -1 means that no release is
    // due.
    if (release_at >= 0 && timerclock >= release_at) kbd_state[down] = 0, release_at = -1;
    const Step& step = steps[next];
    // If the screen never comes, stuck() can end the run early. `next` then falls short of the
    // number of steps, and the message below names the step.
    if (!wait.settled(step.screen, 30)) return wait.stuck();
    if (next == steps.size() - 1)
      if (next == steps.size() - 1) {
        const int16_t shown = local_player().quotenum;
        quote = shown >= 0 ? quotetable[shown].data() : "";
      }
    if (step.key == key_x) {  // the text entry reads typed characters
      kbd_feed_byte(key_x);
      kbd_feed_byte(static_cast<uint8_t>(key_x | 0x80));
    } else if (step.key != 0) {
      GameRun::press(step.key);
    }
    if (step.key == down) release_at = timerclock + 4;
    wait.next();
    ++next;
    return false;
  });
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  EXPECT_EQ(quote, "CAN'T WRITE FILE!");
  EXPECT_EQ(lastsaveslot, -1);
  EXPECT_FALSE(folder.exists("game0.sav"));
  // The picture captured for the save is kept for the player alone.
  ASSERT_TRUE(folder.exists("brax3d.tmp"));
  EXPECT_EQ(folder.read("brax3d.tmp").size(), 16000u);
  using std::filesystem::perms;
  // The owner's bits are masked out, so mode 0600 gives none while 0644 would leave the read bits
  // of group and others.
  EXPECT_EQ(std::filesystem::status("brax3d.tmp").permissions() & (perms::group_all | perms::others_all), perms::none);
}

TEST(SavedGames, TheLocalViewPaletteIsChosenAgainAndAnUnknownOneRefused) {
  TestFolder folder;
  int32_t unknown = -1, known = -1;
  // Both start at a palette that neither check accepts, so the expected one must have been read
  // from the player.
  viewpalette_id refused_kept = viewpalette_id::ending, after = viewpalette_id::ending;
  in_first_level([&](int32_t tick) {
    if (tick < 10) return false;
    std::vector<saveblock> blocks = saveblocks();
    // A reference into `blocks`, so each change to it below goes into the next file made from
    // them.
    playerrec& stored = entry<playerrec>(blocks, "players", static_cast<size_t>(myconnectindex));
    stored.viewpalette = static_cast<viewpalette_id>(77);
    folder.write("game6.sav", file_of(blocks));
    unknown = loadsavegame(6);
    refused_kept = local_player().viewpalette;
    stored.viewpalette = viewpalette_id::nightvision;
    folder.write("game6.sav", file_of(blocks));
    known = loadsavegame(6);
    after = local_player().viewpalette;
    return true;
  });
  EXPECT_EQ(unknown, 1);
  EXPECT_EQ(refused_kept, viewpalette_id::base);
  EXPECT_EQ(known, 0);
  EXPECT_EQ(after, viewpalette_id::base);  // the player stands in the dry, lit hall, without night vision
}

// The every-second-tick work keeps its rhythm through a load, also after the console changed the tick's length.
TEST(SavedGames, TheTickParityComesBackAfterATickRateChange) {
  TestFolder folder;
  // The tick rate is global and outlives the run. It is put back right after the run, before an
  // assertion can leave the test.
  const int32_t rate = tickrate;
  std::vector<std::pair<int32_t, int32_t>> parities;  // (tick, parity) as the frames see them
  int32_t saved = -1, loaded = -1, written = 1, result = 1;
  in_first_level([&](int32_t tick) {
    if (tick == 11) tickrate = 60;  // four clock units a tick become two, an odd number of ticks in
    if (tick >= 12) parities.emplace_back(tick, tickparity);
    if (tick < 20) return false;
    // Saving and loading happen within one tick, so any difference in parity comes from the load
    // and not from play.
    saved = tickparity;
    written = writesavegame(3);
    result = loadsavegame(3);
    loaded = tickparity;
    return true;
  });
  tickrate = rate;
  EXPECT_EQ(written, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(loaded, saved);
  // With one pair alone, the loop would only compare it with itself.
  ASSERT_GE(parities.size(), 2u);
  // Only the rhythm is checked, not which ticks are even: if the first pair is from tick 12, tick
  // 14 must have the same parity and tick 15 the other one.
  for (const auto& [tick, parity] : parities)
    EXPECT_EQ((parity - parities[0].second) & 1, (tick - parities[0].first) & 1) << tick;
}

// Whether every value that the interpolation list holds for the effectors has its saved value equal to itself;
// a running height animation's value is listed after that copy and left out.
bool saved_as_they_stand() {
  for (int32_t i = 0; i < interp_count; ++i) {
    const worldvalue value = interp_ptrs[i];
    // Only the first `heightanimcount` targets are in use; what lies behind them must not exempt a
    // value.
    if (std::find(heightanimtarget.begin(), heightanimtarget.begin() + heightanimcount, value) !=
        heightanimtarget.begin() + heightanimcount)
      continue;
    if (interp_saved[i] != world_value_ref(value)) return false;
  }
  return true;
}

TEST(SavedGames, EveryStarterLevelSavesAndLoadsBack) {
  struct Seen {
    std::string level;
    // These defaults fail the checks, so a level that never reaches its save is reported.
    int32_t written = -1, loaded = -1;
    bool same = false, saved_as_they_stand = false;
  };
  std::vector<Seen> seen;
  for (const std::vector<std::string>& level : std::vector<std::vector<std::string>>{{"/v1", "/l2"},
                                                                                     {"/v1", "/l3"},
                                                                                     {"/v2", "/l1"},
                                                                                     {"/v3", "/l1"},
                                                                                     {"/v1", "/l1", "/s3"},
                                                                                     {"/v1", "/l2", "/s4"}}) {
    // A new folder for each level, so a failed write cannot be hidden by the save of the level
    // before.
    TestFolder folder;
    link_starter_archive();
    // The reference holds until the next emplace_back, which comes only after this level's run is
    // over.
    Seen& s = seen.emplace_back();
    for (const std::string& word : level) s.level += word;
    OutputCapture output;
    GameRun game;
    levelrunning = 0;
    game.run(level, [&] {
      if (!levelrunning || !GameRun::frame_shown() || gametickcount < 60) return false;
      const uint32_t before = world_hash();  // the message that tells of the save comes after
      s.written = writesavegame(0);
      // The load has to write these values itself; without the filler, correct ones left from
      // before the save would pass.
      interp_saved.fill(0x5A5A5A5A);
      s.loaded = loadsavegame(0);
      s.same = world_hash() == before;
      s.saved_as_they_stand = saved_as_they_stand();
      return true;
    });
  }
  for (const Seen& s : seen) {
    EXPECT_EQ(s.written, 0) << s.level;
    EXPECT_EQ(s.loaded, 0) << s.level;
    EXPECT_TRUE(s.same) << s.level;
    EXPECT_TRUE(s.saved_as_they_stand) << s.level;
  }
}

// Records the title loop's demo with the game itself: the program runs the first level under a virtual
// clock while a fixed route steers the keys, and the recording it makes is kept. The same route gives the
// same file on every run, and the file plays back exactly, since it is the game's own record of its inputs.
// It runs after the archive is made, whose checksum the demo's header carries.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/world/trig.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/shell/demos.h"
#include "game/shell/startup.h"
#include "os/clock.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

// The walk: points to make for, in turn, firing on the way where the leg says so. The player turns
// toward the next point and runs once it faces it, and gives a point up when it cannot get there.
struct Leg {
  int32_t x, y;
  bool firing;
};
constexpr Leg route[] = {
    {1536, 400, false},  {1536, -500, false}, {1100, -1300, true}, {1400, -2200, true}, {700, -2900, true},
    {400, -1600, true},  {1000, -700, false}, {1536, -300, false}, {1536, 800, false},  {2600, 1024, false},
    {3600, 1024, false}, {4600, 1024, true},  {4600, 400, true},
};
constexpr int32_t demo_ticks = 1500;
constexpr int32_t leg_ticks = 240;  // time to reach a point before it is given up
constexpr int32_t close_enough = 320;

size_t leg = 0;
int32_t leg_started = 0;

void hold(const char* key, bool down) { kbd_state[kbd_code_from_name(key) & 127] = down ? 1 : 0; }

// Sets the keys for this moment of the walk; false once the walk is over.
bool steer() {
  const playerrec& me = local_player();
  while (leg < std::size(route)) {
    const Leg& l = route[leg];
    const int32_t dx = l.x - me.eyex, dy = l.y - me.eyey;
    if (std::abs(dx) + std::abs(dy) > close_enough && gametickcount - leg_started < leg_ticks) break;
    ++leg;
    leg_started = gametickcount;
  }
  const bool walking = leg < std::size(route) && gametickcount < demo_ticks;
  int32_t turn = 0;
  if (walking) {
    const Leg& l = route[leg];
    turn = ((vectorangle(l.x - me.eyex, l.y - me.eyey) - me.angle + 1024) & angle_mask) - 1024;
  }
  // Turning speeds up while a key is held: far turns hold it, near ones tap it every other tick.
  const bool turning = std::abs(turn) > 300 || (std::abs(turn) > 40 && gametickcount % 2 == 0);
  hold("Right", walking && turning && turn > 0);
  hold("Left", walking && turning && turn < 0);
  hold("Up", walking && std::abs(turn) < 128);
  hold("LCtrl", walking && route[leg].firing && gametickcount % 24 < 6);
  return walking;
}

struct Stop {};

uint64_t now = 0;
std::thread::id main_thread;
bool finished = false;

uint64_t read_clock() {
  if (std::this_thread::get_id() != main_thread) return now;
  now += 2000;
  if (demomode == 1 && levelrunning && !steer()) {
    finishdemorecording();
    finished = true;
    throw Stop{};
  }
  return now;
}
void sleep_virtual(int milliseconds) {
  if (milliseconds > 0) now += static_cast<uint64_t>(milliseconds) * 1000;
}

// The data-set question is answered yes: the starter archive is not among the known ones.
void answer_yes() {
  char name[] = "/tmp/brax3d-demo-answer-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return;
  (void)!write(fd, "y", 1);
  lseek(fd, 0, SEEK_SET);
  dup2(fd, 0);
  close(fd);
  unlink(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STARTER_FOLDER\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = fs::absolute(argv[1]);
  const fs::path work = folder / "demo-recording";
  std::error_code error;
  fs::remove_all(work, error);
  fs::create_directories(work);
  fs::copy_file(folder / "brax3d.grp", work / "brax3d.grp", fs::copy_options::overwrite_existing);
  fs::current_path(work);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  answer_yes();
  std::freopen("/dev/null", "w", stdout);

  main_thread = std::this_thread::get_id();
  os_set_clock_source({read_clock, sleep_virtual});
  std::vector<std::string> words = {"brax3d", "/r", "/v1", "/l1", "/s2", "/m", "/ns"};
  std::vector<char*> args;
  args.reserve(words.size() + 1);
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  try {
    brax_main(static_cast<int>(words.size()), args.data());
  } catch (const Stop&) {
  }
  if (!finished || !fs::exists(work / "demo1.dmo")) {
    std::fprintf(stderr, "The demo was not recorded.\n");
    std::_Exit(1);
  }
  fs::rename(work / "demo1.dmo", folder / "demo1.dmo");
  fs::remove_all(work, error);
  std::_Exit(0);
}

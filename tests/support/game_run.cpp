// The program run in the test's process: standard input answers the prompts, the clock is virtual and each
// reading of it gives the test its turn.
#include "support/game_run.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio/fx.h"
#include "audio/music.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "engine/render/engine_start.h"
#include "engine/render/screen.h"
#include "engine/world/trig.h"
#include "game/menus/menus.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/shell/startup.h"
#include "os/clock.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "support/picture.h"
#include "support/program_exit.h"
#include "transport/player_list.h"

namespace {

struct StopRun {};

uint64_t now = 0;
unsigned step = 2000;
std::function<bool()>* current_driver = nullptr;
std::thread::id main_thread;
bool stopping = false;
bool presented = false;  // a frame went to the display since the last clock reading
bool just_presented = false;
void (*drivers_present)() = nullptr;

// Each frame the program presents is kept for pictures; the display then shows it as usual.
void present_and_keep() {
  keep_shown_frame();
  presented = true;
  if (drivers_present) drivers_present();
}

// The display driver installs its calls when it starts, and again on a new mode.
void watch_presentation() {
  DisplayCalls calls = display_calls();
  if (calls.present == present_and_keep) return;
  drivers_present = calls.present;
  calls.present = present_and_keep;
  set_display_calls(calls);
}

uint64_t read_and_drive() {
  if (std::this_thread::get_id() != main_thread) return now;
  now += step;
  watch_presentation();
  // A change of mode right after a frame was shown reads the clock while there is no screen: the frame counts as
  // shown at the first reading that finds the new one.
  just_presented = presented && framebuffer;
  if (framebuffer) presented = false;
  if (current_driver && !stopping && (*current_driver)()) {
    stopping = true;
    throw StopRun{};
  }
  return now;
}

void sleep_virtual(int milliseconds) {
  if (milliseconds > 0) now += static_cast<uint64_t>(milliseconds) * 1000;
}

// Standard input reads from a file of the given text for the scope's life.
class ConsoleInput {
 public:
  explicit ConsoleInput(const std::string& text) {
    char name[] = "/tmp/brax3d-console-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
      (void)!write(fd, text.data(), text.size());
      lseek(fd, 0, SEEK_SET);
      saved_ = dup(0);
      dup2(fd, 0);
      close(fd);
      unlink(name);
    }
  }
  ~ConsoleInput() {
    if (saved_ >= 0) {
      dup2(saved_, 0);
      close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

}  // namespace

GameRun::GameRun(std::string console, unsigned step_us) : console_(std::move(console)), step_us_(step_us) {}

GameRun::~GameRun() {
  FX_StopAll();
  FX_Teardown();
  MUSIC_Stop();
  grpunmountall();
  engineshutdown();
  display_close();
}

GameRunResult GameRun::run(const std::vector<std::string>& arguments, std::function<bool()> driver) {
  std::vector<std::string> words = {"brax3d"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  ConsoleInput input(console_);
  ExitCatcher catcher;
  now = 0;
  step = step_us_;
  stopping = false;
  presented = just_presented = false;
  forget_shown_frame();
  main_thread = std::this_thread::get_id();
  current_driver = &driver;
  os_set_clock_source({read_and_drive, sleep_virtual});
  GameRunResult result{-1};
  // A run that the test ended never reached the orderly exit that silences its sounds, closes its archives
  // and frees the engine's tables and tile cache, in which the sounds lie; the program makes its own again,
  // and there is room for only four archives.
  FX_StopAll();
  MUSIC_Stop();
  grpunmountall();
  engineshutdown();
  try {
    brax_main(static_cast<int>(words.size()), argv.data());
  } catch (const ProgramExit& exited) {
    result.status = exited.status;
  } catch (const StopRun&) {
  }
  current_driver = nullptr;
  os_set_clock_source({nullptr, nullptr});
  forget_shown_frame();
  if (display_calls().present == present_and_keep) {
    DisplayCalls calls = display_calls();
    calls.present = drivers_present;
    set_display_calls(calls);
  }
  std::fflush(stdout);
  return result;
}

bool GameRun::frame_shown() { return just_presented; }

int32_t GameRun::screen_showing() {
  const uint8_t mode = local_player().mode;
  if (mode & player_mode::menu) return menuscreen;
  return levelrunning && (mode & player_mode::in_game) ? in_level : elsewhere;
}

bool ScreenWait::settled(int32_t screen, int32_t ticks) {
  showing_ = GameRun::screen_showing() == screen;
  arrived_ = showing_ && since_ < 0;
  if (!showing_) since_ = -1;
  if (arrived_) since_ = timerclock;
  return showing_ && timerclock - since_ >= ticks;
}

bool ScreenWait::stuck(int32_t limit) const { return !showing_ && timerclock > limit; }

int32_t ScreenWait::shown_for() const { return since_ < 0 ? 0 : timerclock - since_; }

void GameRun::press(int key) {
  kbd_state[key & 127] = 1;
  kbd_latest_key = static_cast<uint8_t>(key & 127);
  kbd_hit = 1;
}

void GameRun::press_alt_enter() {
  for (const uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
  }
}

void GameRun::hold(int key, bool down) {
  if (down && !kbd_state[key & 127]) press(key);
  if (!down) kbd_state[key & 127] = 0;
}

uint8_t GameRun::function_key(int32_t function) {
  return static_cast<uint8_t>(ctl_key_assignments[function].key1 & 127);
}

int16_t GameRun::turn_to(int16_t angle) {
  return static_cast<int16_t>(((angle - local_player().angle + 1024) & angle_mask) - 1024);
}

std::string starter_folder() {
  const char* folder = std::getenv("BRAX_STARTER");
  return folder ? folder : "";
}

void link_starter_archive() { link_starter_file("brax3d.grp"); }

void link_starter_file(const std::string& name) {
  std::error_code ignored;
  std::filesystem::create_symlink(starter_folder() + "/" + name, name, ignored);
}

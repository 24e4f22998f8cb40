// The platform tests' fixture.
#include "platform_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/log.h"
#include "platform/display.h"
#include "platform/sdl_state.h"

namespace {

// The sink is a plain function with no object to write to, so the lines live here and are shared:
// a new LoggedLines empties them, even for a reference that lines() handed out earlier.
std::vector<std::string> logged;
void keep_line(const char* text) { logged.emplace_back(text); }

// The driver is handed raw pointers into these strings, so both vectors outlive the call; the next
// start_display replaces them and ends the old pointers.
std::vector<std::string> kept_arguments;
std::vector<char*> argument_pointers;

}  // namespace

LoggedLines::LoggedLines() : keeping_(log_sink, keep_line) { logged.clear(); }

bool LoggedLines::contains(const std::string& part) const {
  for (const std::string& line : logged)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

const std::vector<std::string>& LoggedLines::lines() const { return logged; }

void start_display(int32_t width, int32_t height, bool fullscreen, std::vector<std::string> arguments) {
  kept_arguments = std::move(arguments);
  argument_pointers.clear();
  for (std::string& argument : kept_arguments) argument_pointers.push_back(argument.data());
  // The null closes the list as in main's argv and is not counted: {"brax3d"} gives a count of 1
  // and two pointers.
  argument_pointers.push_back(nullptr);
  Fullscreen = fullscreen ? 1 : 0;
  driver_startup(static_cast<int32_t>(kept_arguments.size()), argument_pointers.data(), "Brax Tovar 3D", "Brax3D");
  display_enter_mode(0, width, height);
}

// Only queues the event, which SDL copies; it takes effect when the queue is next pumped.
void push_key(SDLKey sym, bool down, int mod) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.type = event.type;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = static_cast<SDLMod>(mod);
  SDL_PushEvent(&event);
}

void press_key(SDLKey sym, int mod) {
  push_key(sym, true, mod);
  push_key(sym, false, mod);
}

void push_mouse_button(uint8_t button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.type = event.type;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string read_file(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

KeptEnvironment::KeptEnvironment() {
  for (const char* name : {"QUARN_SDLDEBUG", "QUARN_MAXSCREENRES", "QUARN_USERSCREENRES", "QUARN_HALLOFMIRRORS",
                           "QUARN_RENDERER", "QUARN_SDLJOYSTICK", "QUARN_NOPENTIUM", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    // Copies the text, since a later setenv may overwrite what getenv points to; nullopt keeps
    // unset apart from set but empty, so the destructor knows which to unset.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
}

KeptEnvironment::~KeptEnvironment() {
  for (const auto& [name, value] : saved_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

bool StandInGrab::held_elsewhere = false;
bool StandInGrab::grabbed = false;
int StandInGrab::takes = 0;

StandInGrab::StandInGrab() {
  held_elsewhere = false;
  grabbed = false;
  takes = 0;
  input_grab_calls = {
      [](int) {
        ++takes;
        // A grab once had stays until released, even if held_elsewhere turns true later. Failed
        // tries count too: one refused and one granted leave takes at 2.
        grabbed = grabbed || !held_elsewhere;
        return grabbed;
      },
      [] { grabbed = false; },
      [] { return grabbed; },
      [] { return !held_elsewhere; },
  };
}

StandInGrab::~StandInGrab() { input_grab_calls = window_system_grab; }

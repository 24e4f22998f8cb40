// The display driver: SDL video start-up, the video modes the screen can show, opening the 8-bit surface and
// publishing the screen globals that everything draws with.
#include "platform/display.h"

#include <X11/Xlib.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "base/fatal.h"
#include "base/log.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "os/clock.h"
#include "platform/driver_log.h"
#include "platform/events.h"
#include "platform/mode_list.h"
#include "platform/mode_tables.h"
#include "platform/mouse.h"
#include "platform/sdl_state.h"
#include "platform/transport_choice.h"

std::array<screenmoderec, screen_mode_count> screenmode_table = screen_modes;
std::array<rendersizerec, max_render_sizes> rendersize_list{};
int32_t rendersize_count = 0;
int32_t Fullscreen = 1;
int32_t startup_argc = 0;
char** startup_argv = nullptr;
SDL_Surface* display_surface = nullptr;

namespace {

constexpr const char* renderer_names[] = {"RENDERER_SOFTWARE", "RENDERER_OPENGL3D"};
constexpr int software_renderer = 0;

std::string window_title;
std::string icon_title;
uint32_t display_flags = 0;  // what the next surface is opened with; without full screen when it cannot be had
bool modelist_made = false;
bool fullscreen_offered = true;  // the screen lists full-screen modes; learnt with the mode list
int32_t desktop_width = 0;
int32_t desktop_height = 0;
HudHooks hud_hooks{};

bool asks_fullscreen() { return (display_flags & SDL_FULLSCREEN) != 0; }

bool equals_ignoring_case(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

void choose_transport(int32_t argc, char** argv) {
  netmode_stable_off();
  for (int32_t i = 0; i < argc; ++i)
    if (argv[i] && argv[i][0] == '-' && equals_ignoring_case(argv[i], "-netmode_stable")) netmode_stable_on();
}

// Shuts SDL down on the way out of the process, fatal or orderly.
void shut_sdl() {
  detach_frame_buffer();
  display_surface = nullptr;
  SDL_Quit();
}

void refuse_other_renderers() {
  const char* wanted = std::getenv("QUARN_RENDERER");
  if (wanted && std::strcmp(wanted, "software") != 0) {
    std::fprintf(stderr, "QUARNSDL: \"%s\" in the %s environment var is not available.\n", wanted, "QUARN_RENDERER");
    std::exit(1);
  }
}

// An X server started without -noreset starts afresh each time its last client leaves, and drops the
// connections that reach it in that moment. SDL opens the display twice as it starts, closing the first
// before it opens the second, so on a server with no other client the second can fall into that reset and
// SDL gives up. The driver holds a connection of its own while SDL starts, so the server keeps a client;
// that connection is tried a few times, as it may itself arrive as another program leaves.
class XServerHold {
 public:
  XServerHold() {
    const char* server = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!server || !*server || (driver && std::strcmp(driver, "x11") != 0)) return;
    for (int attempt = 0; attempt < tries && !display_; ++attempt) {
      if (attempt > 0) SDL_Delay(pause_ms);
      display_ = XOpenDisplay(nullptr);
    }
  }
  ~XServerHold() {
    if (display_) XCloseDisplay(display_);
  }
  XServerHold(const XServerHold&) = delete;
  XServerHold& operator=(const XServerHold&) = delete;

 private:
  static constexpr int tries = 5;
  static constexpr Uint32 pause_ms = 100;
  ::Display* display_ = nullptr;
};

void start_sdl_video() {
  const XServerHold hold;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
    FatalExit(1, "QUARNSDL: SDL_Init() failed!\nQUARNSDL: SDL_GetError() says \"%s\".\n", SDL_GetError());
}

void install_engine_calls() {
  set_display_calls(
      {display_present, display_set_palette, display_refresh_area, mouse_take_motion, mouse_take_buttons});
  fatal_hook.set(shut_sdl);
}

// The table's sizes that the hardware can show: those that fit in a mode it lists, or all of them when it
// answers that any size will do (or lists none at all).
void add_physical_modes(const SDL_VideoInfo* info) {
  SDL_PixelFormat* format = info ? info->vfmt : nullptr;
  SDL_Rect** modes = SDL_ListModes(format, display_flags | SDL_FULLSCREEN);
  fullscreen_offered = modes != nullptr;
  if (!modes) modes = SDL_ListModes(format, display_flags & ~SDL_FULLSCREEN);
  // SDL answers -1 in place of a list when any size will do.
  const bool any_size = !modes || modes == reinterpret_cast<SDL_Rect**>(-1);  // NOLINT(performance-no-int-to-ptr)
  if (any_size) {
    driver_log("Couldn't get any physical resolutions.");
    mode_list_add_within("physical", INT32_MAX, INT32_MAX);
    return;
  }
  driver_log("Highest physical resolution is (%dx%d).", modes[0]->w, modes[0]->h);
  for (int i = 0; modes[i] && i < max_valid_modes; ++i) mode_list_add_within("physical", modes[i]->w, modes[i]->h);
}

void add_user_mode() {
  const char* text = std::getenv("QUARN_USERSCREENRES");
  if (!text) return;
  int32_t width = 0, height = 0;
  if (parse_size_text(text, &width, &height))
    mode_list_add("user defined", width, height);
  else
    driver_log("User defined resolution [%s] is bogus!", text);
}

void modes_collect() {
  if (!modelist_made) {
    modelist_made = true;
    videokind = 1;
    mode_list_clear();
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    desktop_width = info ? info->current_w : 0;
    desktop_height = info ? info->current_h : 0;
    add_physical_modes(info);
    add_user_mode();
    mode_list_tidy();
  }
  // A screen that offers no full screen shows every mode in a window, whatever the setting asks.
  if (!fullscreen_offered) display_flags &= ~SDL_FULLSCREEN;
  mark_available_modes(asks_fullscreen(), desktop_width, desktop_height);
}

// Full screen takes the pointer, and SDL waits for it without end: while another program holds it, the mode
// opens in a window, with the sizes a window can have.
void give_up_fullscreen_while_pointer_held() {
  if (!asks_fullscreen() || input_grab_calls.screen_free()) return;
  driver_log("Another window holds the mouse: the mode opens in a window, not full screen.");
  display_flags &= ~SDL_FULLSCREEN;
  modes_collect();
}

void set_window_icon() {
  SDL_RWops* source = SDL_RWFromConstMem(window_icon_bmp(), window_icon_bmp_size());
  SDL_Surface* picture = source ? SDL_LoadBMP_RW(source, 1) : nullptr;
  if (!picture) return;
  SDL_SetColorKey(picture, SDL_SRCCOLORKEY, 0);
  SDL_WM_SetIcon(picture, nullptr);
  SDL_FreeSurface(picture);
}

bool available(int32_t width, int32_t height) {
  const int row = find_screen_mode(width, height);
  return row >= 0 && screenmode_table[row].available;
}

// Replaces a size the display cannot show: full screen by 640 x 480, windowed by the largest it can.
void choose_shown_size(int32_t& width, int32_t& height) {
  if (available(width, height)) return;
  if (asks_fullscreen()) {
    CONSOLE_Log("%d x %d unsupported. Changed to 640 x 480\n", width, height);
    width = 640;
    height = 480;
    return;
  }
  for (int row = screen_mode_count - 1; row >= 0; --row) {
    if (screenmode_table[row].available) {
      width = screenmode_table[row].width;
      height = screenmode_table[row].height;
      return;
    }
  }
}

void init_new_res_vars() {
  mouse_grab();
  SDL_WM_SetCaption(window_title.c_str(), icon_title.c_str());
  screenwidth = display_surface->w;
  screenheight = display_surface->h;
  CONSOLE_Log("init_new_res_vars %d %d\n", screenwidth, screenheight);
  // Only a game mode counts as 200, which the caller sets next; no table height other than 200 is 200 here.
  graphicsmode = static_cast<uint8_t>(std::min(screenheight, 255));
  setframebuffer(attach_frame_buffer(display_surface), screenwidth, screenheight);
  applybrightness(brightnesslevel, basepalette.data());
}

void display_open_surface(int32_t width, int32_t height) {
  modes_collect();
  SDL_ClearError();
  SDL_Surface* surface = SDL_SetVideoMode(width, height, 8, display_flags);
  if (!surface)
    FatalExit(1, "QUARNSDL: Failed to set %dx%d video mode!\nQUARNSDL: SDL_Error() says [%s].\n", width, height,
              SDL_GetError());
  display_surface = surface;
  driver_log_surface_flags(surface);
  init_new_res_vars();
}

bool hud_indices_set() {
  return std::all_of(hud_hooks.rendersize.begin(), hud_hooks.rendersize.end(),
                     [](const int32_t* index) { return index && *index >= 0 && *index < max_render_sizes; });
}

// The entry of the new list, among those that fit on the screen, nearest to the size an element had.
int32_t nearest_render_size(const rendersizerec& before) {
  int32_t best = 0;
  int32_t best_distance = 4160;
  for (int32_t i = 0; i < rendersize_count; ++i) {
    const rendersizerec& entry = rendersize_list[i];
    if (entry.width > screenwidth || entry.height > screenheight) continue;
    const int32_t distance = std::abs(before.width - entry.width) + std::abs(before.height - entry.height);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

// Copies the render sizes of the new screen's class, carrying each HUD element over to its nearest size.
void take_render_sizes() {
  const bool carry = hud_indices_set();
  std::array<rendersizerec, 5> before{};
  if (carry)
    for (size_t e = 0; e < before.size(); ++e) before[e] = rendersize_list[*hud_hooks.rendersize[e]];

  const int row = find_screen_mode(screenwidth, screenheight);
  const auto sizes = render_sizes_of_class(row >= 0 ? screen_modes[row].aspect : aspect_4_3);
  std::copy(sizes.begin(), sizes.end(), rendersize_list.begin());
  rendersize_count = static_cast<int32_t>(sizes.size());

  if (carry)
    for (size_t e = 0; e < before.size(); ++e) *hud_hooks.rendersize[e] = nearest_render_size(before[e]);
  if (hud_hooks.relayout) hud_hooks.relayout();
}

}  // namespace

void display_close() {
  detach_frame_buffer();
  display_surface = nullptr;
  graphicsmode = 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void driver_startup(int32_t argc, char** argv, const char* title, const char* icon) {
  if (argc != 0) {
    startup_argc = argc;
    startup_argv = argv;
    // A start of the program, not the full-screen toggle's restart: its first mode lists the sizes again, as
    // the screen and the user's size may not be those of an earlier run in the process.
    modelist_made = false;
  }
  std::srand(static_cast<unsigned>(os_clock_us()));
  if (argc != 0) choose_transport(argc, argv);

  // On this system SDL picks its own video back-end; the user's SDL_VIDEODRIVER stands.
  setenv("SDL_VIDEO_CENTERED", "1", 1);
  // Caps Lock then reports a press and a release per stroke, like every other key.
  setenv("SDL_DISABLE_LOCK_KEYS", "1", 1);

  driver_open_log();
  window_title = title ? title : "QUARN";
  icon_title = icon ? icon : "QUARN";
  display_flags = SDL_HWPALETTE | (Fullscreen ? SDL_FULLSCREEN : 0);
  events_fill_key_table();

  refuse_other_renderers();
  start_sdl_video();
  install_engine_calls();

  driver_log_banner();
  driver_log_renderer(renderer_names[software_renderer]);
  char driver_name[20] = "";
  SDL_VideoDriverName(driver_name, sizeof driver_name);
  CONSOLE_Log("Using the \"%s\" video driver\n", driver_name);
}

int32_t display_enter_mode(int32_t, int32_t width, int32_t height) {
  set_window_icon();
  if (width > max_screen_width || height > max_screen_height) {
    CONSOLE_Log("%d x %d is too big. Changed to %d x %d\n", width, height, max_screen_width, max_screen_height);
    width = max_screen_width;
    height = max_screen_height;
  }
  modes_collect();
  give_up_fullscreen_while_pointer_held();
  choose_shown_size(width, height);
  // A new size keeps the colours that stood (a level's own palette, the brightness); the picture comes back
  // with the next frame.
  ShownScreen shown = keep_shown_screen();
  display_open_surface(width, height);
  take_render_sizes();
  show_again(std::move(shown));
  graphicsmode = graphics_mode_on;
  return 0;
}

bool display_is_fullscreen() { return display_surface && (display_surface->flags & SDL_FULLSCREEN); }

void display_flip_fullscreen() {
  const int32_t width = display_surface ? display_surface->w : screenwidth;
  const int32_t height = display_surface ? display_surface->h : screenheight;
  ShownScreen shown = keep_shown_screen();
  // The other of what the screen shows: a full screen that fell back to a window is asked for again.
  Fullscreen = (display_surface ? display_is_fullscreen() : Fullscreen != 0) ? 0 : 1;
  display_close();
  driver_startup(0, nullptr, "Brax Tovar 3D", "Brax3D");
  display_enter_mode(0, width, height);
  if (hud_hooks.setviewwindow) hud_hooks.setviewwindow();
  show_again(std::move(shown));
}

void setvmode(int32_t mode) {
  if (mode == 3)
    display_close();
  else
    CONSOLE_Log("setvmode(0x%x) is unsupported in SDL driver.\n", static_cast<unsigned>(mode));
}

int32_t parse_size_text(const char* text, int32_t* width, int32_t* height) {
  if (!text) return 0;
  const char* x = std::strchr(text, 'x');
  if (!x || x[1] == '\0') return 0;
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end != x) return 0;
  const long h = std::strtol(x + 1, &end, 10);
  if (*end != '\0' || end == x + 1) return 0;
  if (w <= 1 || h <= 1 || w > INT32_MAX || h > INT32_MAX) return 0;
  if (width) *width = static_cast<int32_t>(w);
  if (height) *height = static_cast<int32_t>(h);
  return 1;
}

void set_hud_hooks(const HudHooks& hooks) { hud_hooks = hooks; }

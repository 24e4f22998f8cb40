// The display driver's diagnostic log and the descriptive lines it writes about SDL and the surface.
#include "platform/driver_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "base/log.h"

// Keeps an optional text log of the display driver, chosen by an environment variable at each
// driver start. Opening sets the one shared stream, and the other functions write through
// driver_log, which does nothing while that stream is null. Opening must therefore come before the
// banner, renderer and surface reports, or their lines are lost. The same opening step also
// refreshes mirror_fill, whether or not a log is wanted.
bool mirror_fill = false;

namespace {

// Null while logging is off. A file opened here is owned and closed at the next opening; stdout is
// only borrowed.
std::FILE* log_stream = nullptr;

constexpr size_t max_flag_text = 255;

struct SurfaceFlag {
  const char* name;
  uint32_t mask;
};

// Each name carries its own leading space, so the names can be joined as they are; table order is
// print order.
constexpr SurfaceFlag surface_flags[] = {
    {" SDL_HWSURFACE", 0x1},        {" SDL_ASYNCBLIT", 0x4},        {" SDL_ANYFORMAT", 0x10000000},
    {" SDL_HWPALETTE", 0x20000000}, {" SDL_DOUBLEBUF", 0x40000000}, {" SDL_FULLSCREEN", 0x80000000},
    {" SDL_OPENGL", 0x2},           {" SDL_OPENGLBLIT", 0xA},       {" SDL_RESIZABLE", 0x10},
    {" SDL_NOFRAME", 0x20},         {" SDL_HWACCEL", 0x100},        {" SDL_SRCCOLORKEY", 0x1000},
    {" SDL_RLEACCELOK", 0x2000},    {" SDL_RLEACCEL", 0x4000},      {" SDL_SRCALPHA", 0x10000},
    {" SDL_PREALLOC", 0x1000000},
};

// The build's date in the compiler's "Mmm dd yyyy" form, from the reproducible build time.
std::string compile_date() {
  const time_t when = BRAX_BUILD_EPOCH;
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  // %e pads a one-digit day with a space, as in "Mar  5 2024", and gmtime_r keeps the date
  // independent of the local time zone.
  std::strftime(text, sizeof text, "%b %e %Y", &parts);
  return text;
}

const char* truth(uint32_t bit) { return bit ? "true" : "false"; }

}  // namespace

void driver_open_log() {
  const char* path = std::getenv("QUARN_SDLDEBUG");
  mirror_fill = std::getenv("QUARN_HALLOFMIRRORS") != nullptr;
  // The full-screen toggle starts the driver again, so a file from the earlier start is closed
  // first. Closing stdout would silence the rest of the program.
  if (log_stream && log_stream != stdout) std::fclose(log_stream);
  log_stream = nullptr;
  if (!path) return;
  if (std::string(path) == "-") {
    log_stream = stdout;
    return;
  }
  // Mode "w" empties the file, so after a restart it holds only the lines since then.
  log_stream = std::fopen(path, "w");
  if (!log_stream) {
    CONSOLE_Log("QUARNSDL: -WARNING- Could not open debug file!\n");
    return;
  }
  // Must precede any output on the stream. Unbuffered, the lines already written survive an abrupt
  // end.
  std::setvbuf(log_stream, nullptr, _IONBF, 0);
}

void driver_log(const char* format, ...) {
  if (!log_stream) return;
  std::fputs("QUARNSDL: ", log_stream);
  va_list args;
  va_start(args, format);
  std::vfprintf(log_stream, format, args);
  va_end(args);
  std::fputc('\n', log_stream);
  std::fflush(log_stream);
}

void driver_log_banner() {
  driver_log("SDL display driver for the QUARN engine initializing.");
  driver_log("Written by the QUARN team.");
  driver_log("Compiled %s against SDL version %d.%d.%d ...", compile_date().c_str(), SDL_MAJOR_VERSION,
             SDL_MINOR_VERSION, SDL_PATCHLEVEL);
  const SDL_version* linked = SDL_Linked_Version();
  driver_log("Linked SDL version is %d.%d.%d ...", linked->major, linked->minor, linked->patch);
}

void driver_log_renderer(const char* renderer_name) {
  // Saves asking SDL for the driver name when nothing would be logged.
  if (!log_stream) return;
  driver_log("Using QUARN renderer \"%s\".", renderer_name);
  char name[256];
  if (SDL_VideoDriverName(name, sizeof name))
    driver_log("Using SDL video driver \"%s\".", name);
  else
    driver_log("-WARNING- SDL_VideoDriverName() returned NULL!");
}

void driver_log_surface_flags(const SDL_Surface* surface) {
  if (!log_stream) return;
  if (!surface) {
    driver_log("-WARNING- You've got a NULL screen surface!");
    return;
  }
  driver_log("screen surface is (%dx%dx%dbpp).", surface->w, surface->h, surface->format->BitsPerPixel);

  std::string text;
  for (const SurfaceFlag& flag : surface_flags) {
    if (!(surface->flags & flag.mask)) continue;
    // Stops before the text reaches 255 characters; the names listed now total 219, so all of them
    // fit.
    if (text.size() + std::char_traits<char>::length(flag.name) < max_flag_text) {
      text += flag.name;
    } else {
      text += " ...";
      break;
    }
  }
  driver_log("New vidmode flags:%s", text.empty() ? " (none)" : text.c_str());

  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info) return;
  driver_log("%s: {%s}", "hardware surface available", truth(info->hw_available));
  driver_log("%s: {%s}", "window manager available", truth(info->wm_available));
  driver_log("%s: {%s}", "accelerated hardware->hardware blits", truth(info->blit_hw));
  driver_log("%s: {%s}", "accelerated hardware->hardware colorkey blits", truth(info->blit_hw_CC));
  driver_log("%s: {%s}", "accelerated hardware->hardware alpha blits", truth(info->blit_hw_A));
  driver_log("%s: {%s}", "accelerated software->hardware blits", truth(info->blit_sw));
  driver_log("%s: {%s}", "accelerated software->hardware colorkey blits", truth(info->blit_sw_CC));
  driver_log("%s: {%s}", "accelerated software->hardware alpha blits", truth(info->blit_sw_A));
  driver_log("%s: {%s}", "accelerated color fills", truth(info->blit_fill));
  // video_mem is unsigned, and a variadic call does not convert it to the int that %d expects.
  driver_log("video memory: (%d)", static_cast<int>(info->video_mem));
}

// The display driver's diagnostic log: only to the file named by QUARN_SDLDEBUG ("-" for standard output),
// each line prefixed "QUARNSDL: ". Without the variable nothing is written anywhere.
#pragma once

#include <SDL.h>

// (Re)opens the log (a named file restarts empty) and reads QUARN_HALLOFMIRRORS.
void driver_open_log();
void driver_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

void driver_log_banner();
void driver_log_renderer(const char* renderer_name);
void driver_log_surface_flags(const SDL_Surface* surface);

// Set when QUARN_HALLOFMIRRORS was present at the last opening: each presented frame is then overwritten with
// a colour that changes every frame, so that what the next frame leaves undrawn shows.
extern bool mirror_fill;

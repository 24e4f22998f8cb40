// The log call: print, then hand the same text to the console.
#include "base/log.h"

#include <cstdarg>
#include <cstdio>

constinit upward_call<void(const char*)> log_sink;

void CONSOLE_Log(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  std::vfprintf(stdout, format, args);
  std::fflush(stdout);
  std::vsnprintf(text, sizeof text, format, again);
  va_end(again);
  va_end(args);
  log_sink(text);
}

// The log call: print, then hand the same text to the console.
#include "base/log.h"

#include <cstdarg>
#include <cstdio>

namespace {
LogSink log_sink = nullptr;
}

void set_log_sink(LogSink sink) { log_sink = sink; }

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
  if (log_sink) log_sink(text);
}

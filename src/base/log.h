// The program-wide log. Every line goes to standard output at once and, once the in-game console has
// installed its sink, into the console's list of lines as well.
#pragma once

#include "base/upward_call.h"

// printf-style; each call is one console line, whether or not the text ends with a newline.
void CONSOLE_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The console's copy of each line (the formatted text, at most 511 characters).
extern upward_call<void(const char* text)> log_sink;

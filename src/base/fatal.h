// The end of the program. `FatalExit` is the one way out of the process; the orderly exit of the game
// shell finishes through it with code 0 and an empty message.
#pragma once

#include "base/upward_call.h"

// Shuts the platform down (through the hook below), prints the support line, the message and
// "Press any key to continue...", waits for a key when a terminal is attached, and ends the process.
// Code 1 asks the user to copy the screen. The process status is 1 for code 1 or after
// `mark_exit_as_failure`, else 0 (any other non-zero code is the status itself).
[[noreturn]] void FatalExit(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A refusal that ends through the orderly exit with a text meant for a successful end (a missing map, a
// full table, a refused data set) still fails: callers mark it first, and the process status becomes 1.
void mark_exit_as_failure();
bool exit_is_failure();

// Run first by `FatalExit`: the platform layer stops SDL here.
extern upward_call<void()> fatal_hook;

// Tests replace the final process exit, so that an exit can be observed; the replacement must not return
// (it may throw). Without one the process ends.
extern upward_call<void(int status)> process_exit;

// The exit-callback slot: the shell's shutdown routine, run once by the orderly exit.
void SetExitCallback(void (*callback)(int));
void RunExitCallback();

// The maintainers' support address printed by every exit.
inline constexpr const char* support_site = "https://braxtovar3d.example.org/support";

// Exits that become exceptions.
#include "support/program_exit.h"

#include "base/fatal.h"

namespace {
[[noreturn]] void throw_exit(int status) { throw ProgramExit{status}; }
}  // namespace

ExitCatcher::ExitCatcher() : throwing_(process_exit, throw_exit) {}

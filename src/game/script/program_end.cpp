// Ending the program from inside the game.
#include "game/script/program_end.h"

#include "base/fatal.h"

namespace {

program_end ending = nullptr;
program_end failing = nullptr;

}  // namespace

void set_program_end(program_end end, program_end end_failure) {
  ending = end;
  failing = end_failure;
}

// Without the shell (a program built of the game alone) the end is the fatal exit's.
void endprogram(const char* message) {
  if (ending != nullptr) ending(message);
  FatalExit(0, "%s", message != nullptr ? message : "");
}

void endprogram_failure(const char* message) {
  if (failing != nullptr) failing(message);
  mark_exit_as_failure();
  FatalExit(0, "%s", message != nullptr ? message : "");
}

// Ending the program from inside the game.
#include "game/script/program_end.h"

#include "base/fatal.h"

// Each exit calls its hook first and reaches `FatalExit` if that returns; a null message becomes
// empty text there.
constinit upward_call<void(const char*)> orderly_end, orderly_failure_end;

void endprogram(const char* message) {
  orderly_end(message);
  FatalExit(0, "%s", message != nullptr ? message : "");
}

void endprogram_failure(const char* message) {
  orderly_failure_end(message);
  mark_exit_as_failure();
  FatalExit(0, "%s", message != nullptr ? message : "");
}

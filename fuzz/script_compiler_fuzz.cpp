// The actor-script compiler on arbitrary text: it must compile it or end with its error, never crash or hang.
// The input is the main file; an include of "A.CON" finds the same text again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/fatal.h"
#include "game/script/compiler.h"

namespace {

struct ended {};

std::string input;

std::optional<std::string> read_input(const char*, int32_t) { return input; }

[[noreturn]] void throw_instead_of_exit(int) { throw ended{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  process_exit.set(throw_instead_of_exit);
  input.assign(reinterpret_cast<const char*>(data), size);
  try {
    compile_script_with("GAME.CON", 0, read_input);
  } catch (const ended&) {
  }
  return 0;
}

// The end of a call that nobody set.
#include "base/upward_call.h"

#include <cstdio>
#include <cstdlib>

void fail_unset_call(const char* name) {
  std::fprintf(stderr, "%s was called before it was set: the part of the program that sets it is not linked in\n",
               name);
  std::fflush(stderr);
  std::abort();
}

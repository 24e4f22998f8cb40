// System version and program file, from the kernel.
#include "os/system.h"

#include <sys/utsname.h>
#include <unistd.h>
#include <climits>

// Asks the kernel for the system's names and the program's path, leaving the strings empty when a
// call fails.
OsVersion os_version() {
  OsVersion version{"", "", "", sizeof(void*) == 8};
  utsname info{};
  if (uname(&info) == 0) {
    version.name = info.sysname;
    version.release = info.release;
    version.machine = info.machine;
  }
  return version;
}

std::string os_program_file() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the returned length bounds the string.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::string(path, static_cast<size_t>(length));
}

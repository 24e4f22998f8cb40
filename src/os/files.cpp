// Folder listing and path tests over POSIX calls.
#include "os/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace {

// Lists the regular files of one folder whose names fit a wildcard pattern, and answers what a
// path is through stat and access. The listing tests each directory entry by name before it asks
// the system about the path, then sorts the names that remain. Matching and sorting fold letters
// through one ASCII-only helper, so neither depends on the locale.
unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool match_from(const char* pattern, const char* name) {
  for (; *pattern; ++pattern, ++name) {
    if (*pattern == '*') {
      while (pattern[1] == '*') ++pattern;
      // Tries the rest of the pattern at each tail of the name, the empty one included: for "a*c"
      // and "abc" the tail "bc" fails and "c" matches.
      for (const char* rest = name;; ++rest) {
        if (match_from(pattern + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (!*name) return false;
    if (*pattern != '?' && lower(static_cast<unsigned char>(*pattern)) != lower(static_cast<unsigned char>(*name)))
      return false;
  }
  return *name == 0;
}

bool less_without_case(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool os_wildcard_match(const std::string& pattern, const std::string& name) {
  return match_from(pattern.c_str(), name.c_str());
}

bool os_is_regular_file(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts as one.
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool os_is_readable_file(const std::string& path) {
  return os_is_regular_file(path) && access(path.c_str(), R_OK) == 0;
}

bool os_path_exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::vector<std::string> os_find_files(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!os_wildcard_match(pattern, name)) continue;
    const std::string path = folder.empty() ? name : std::string(folder).append("/").append(name);
    if (os_is_regular_file(path)) names.push_back(name);
  }
  closedir(dir);
  // Names that differ only in case compare equal and keep the order the directory gave them.
  std::stable_sort(names.begin(), names.end(), less_without_case);
  return names;
}

// Path helpers over the system's file tests.
#include "base/paths.h"

#include <strings.h>

#include "os/files.h"

// Turns backslashes into slashes and builds joins, leaf names and the loose-file look-up on that
// form. The look-up asks for the exact joined path first and lists a folder only when that fails.
std::string normalize_path(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string path_join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return normalize_path(name);
  std::string joined = normalize_path(folder);
  // The folder is not empty here, so back() is valid; "maps/" and "a.map" give "maps/a.map"
  // without a doubled slash.
  if (joined.back() != '/') joined += '/';
  return joined + normalize_path(name);
}

std::string path_leaf(const std::string& path) {
  const std::string normal = normalize_path(path);
  const size_t slash = normal.rfind('/');
  return slash == std::string::npos ? normal : normal.substr(slash + 1);
}

std::optional<std::string> find_loose_file(const std::string& folder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string exact = path_join(folder, name);
  if (os_is_readable_file(exact)) return exact;

  // The name may carry folders of its own; only its last component is matched without regard to case.
  const std::string normal = normalize_path(name);
  const size_t slash = normal.rfind('/');
  const std::string subfolder = slash == std::string::npos ? "" : normal.substr(0, slash);
  const std::string leaf = slash == std::string::npos ? normal : normal.substr(slash + 1);
  // A name that ends in a separator, such as "maps/", leaves nothing to match.
  if (leaf.empty()) return std::nullopt;
  const std::string where = subfolder.empty() ? folder : path_join(folder, subfolder);
  for (const std::string& candidate : os_find_files(where, "*")) {
    if (strcasecmp(candidate.c_str(), leaf.c_str()) != 0) continue;
    const std::string path = path_join(where, candidate);
    // An unreadable match does not end the search, as another spelling may follow.
    if (os_is_readable_file(path)) return path;
  }
  return std::nullopt;
}

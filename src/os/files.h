// Files as the operating system sees them: searches by wildcard and tests of what a path is.
#pragma once

#include <string>
#include <vector>

// Names (not paths) of the regular files in a folder whose names match a pattern with '*' and '?',
// compared without regard to case and sorted the same way, so that numbered choices are stable.
std::vector<std::string> os_find_files(const std::string& folder, const std::string& pattern);

// Wildcard match of a name against a pattern, without regard to ASCII case.
bool os_wildcard_match(const std::string& pattern, const std::string& name);

bool os_is_regular_file(const std::string& path);
bool os_is_readable_file(const std::string& path);  // a regular file that may be opened for reading
bool os_path_exists(const std::string& path);

// Paths: one join, one normalisation, and the look-up of a loose file by name.
#pragma once

#include <optional>
#include <string>

// Backslashes become slashes.
std::string normalize_path(std::string path);

// folder + "/" + name, normalised; an empty folder gives the name alone.
std::string path_join(const std::string& folder, const std::string& name);

// The path of a readable regular file of that name in the folder (empty: the working folder): the exact name
// first, then the first name that equals it without regard to ASCII case. An empty name is never found.
std::optional<std::string> find_loose_file(const std::string& folder, const std::string& name);

// The last component of a path.
std::string path_leaf(const std::string& path);

// The script library. A value is a variant: a number (decimal or hexadecimal), a float, or one or two strings.
#include "game/config/scriplib.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"

namespace {

struct hexnumber {
  int32_t value;
};
struct stringpair {
  std::string first, second;
};
using entryvalue = std::variant<int32_t, hexnumber, float, std::string, stringpair>;

struct entry {
  std::string name;
  entryvalue value;
};

struct section {
  std::string name;
  std::vector<entry> entries;
};

using tree = std::vector<section>;

constexpr int max_files = 5;
std::unique_ptr<tree> roots[max_files];
int32_t next_handle = 0;
int32_t loaded = 0;

tree* root(int32_t handle) { return handle >= 0 && handle < max_files ? roots[handle].get() : nullptr; }

section* find_section(tree& t, const char* name) {
  for (section& s : t)
    if (s.name == name) return &s;
  return nullptr;
}

entry* find_entry(int32_t handle, const char* section_name, const char* key) {
  tree* t = root(handle);
  section* s = t ? find_section(*t, section_name) : nullptr;
  if (!s) return nullptr;
  for (entry& e : s->entries)
    if (e.name == key) return &e;
  return nullptr;
}

entry* make_entry(int32_t handle, const char* section_name, const char* key) {
  tree* t = root(handle);
  if (!t) return nullptr;
  section* s = find_section(*t, section_name);
  if (!s) {
    t->push_back({section_name, {}});
    s = &t->back();
  }
  for (entry& e : s->entries)
    if (e.name == key) return &e;
  s->entries.push_back({key, int32_t{0}});
  return &s->entries.back();
}

// A hexadecimal number saturating at the 32-bit range, as the file's "0x" values read; the conversion takes
// the "0x" itself, so that only hexadecimal digits follow it.
int32_t saturated_hex(const std::string& token) {
  errno = 0;
  const long long value = std::strtoll(token.c_str(), nullptr, 16);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t decimal_prefix(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float c_locale_float(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  return in.fail() ? 0.0f : value;
}

// The text between a quote at `at` and the next quote, or the line's end; `at` moves past it.
std::string quoted(const std::string& line, size_t& at) {
  const size_t close = line.find('"', at + 1);
  std::string text = line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
  at = close == std::string::npos ? line.size() : close + 1;
  // Runs of blanks inside the quotes read as one.
  std::string folded;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && !folded.empty() && folded.back() == ' ') continue;
    folded += blank ? ' ' : c;
  }
  return folded;
}

// One entry line "name = value"; false for a line that is dropped.
bool parse_entry(const std::string& line, entry& out) {
  std::istringstream words(line);
  std::string name, equals;
  if (!(words >> name >> equals) || equals != "=") return false;
  std::string rest;
  std::getline(words, rest);
  const size_t start = rest.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  rest = rest.substr(start);
  out.name = name;
  if (rest[0] == '"') {
    size_t at = 0;
    const std::string first = quoted(rest, at);
    const size_t next = rest.find_first_not_of(" \t", at);
    if (next != std::string::npos && rest[next] == '"') {
      size_t second_at = next;
      out.value = stringpair{first, quoted(rest, second_at)};
    } else {
      out.value = first;
    }
    return true;
  }
  std::string token = rest.substr(0, rest.find_first_of(" \t"));
  if (token.starts_with("0x")) {
    out.value = hexnumber{saturated_hex(token)};
  } else if (token.back() == 'f') {
    out.value = c_locale_float(token.substr(0, token.size() - 1));
  } else if (std::isdigit(static_cast<unsigned char>(token[0])) ||
             (token[0] == '-' && token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])))) {
    out.value = decimal_prefix(token);
  } else if (token[0] == '~') {
    out.value = int32_t{-1};
  } else {
    return false;
  }
  return true;
}

// A string as the file can hold it: the value ends at its closing quote and the entry at the line's end, so
// a quote is written as an apostrophe and a control character as a blank. Otherwise a text set from outside
// (a player name from the command line) could end its entry early or add lines of its own.
std::string quoted_text(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"')
      out += '\'';
    else if (static_cast<unsigned char>(c) < 32 || c == 127)
      out += ' ';
    else
      out += c;
  }
  return out + "\"";
}

std::string float_text(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  // Always with a decimal point, whatever the process's locale.
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = '.';
  return text;
}

}  // namespace

namespace {

// The tree of a file; null when it cannot be read.
std::unique_ptr<tree> read_tree(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto t = std::make_unique<tree>();
  section* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.rfind(']');
      t->push_back({close == std::string::npos || close == 0 ? "" : line.substr(1, close - 1), {}});
      current = &t->back();
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(line[0])) || !current) continue;
    entry e;
    if (parse_entry(line, e)) current->entries.push_back(std::move(e));
  }
  return t;
}

}  // namespace

int32_t SCRIPLIB_LoadFile(const char* path) {
  if (loaded >= max_files || next_handle >= max_files) return -1;
  std::unique_ptr<tree> t = read_tree(path);
  if (!t) return -1;
  const int32_t handle = next_handle++;
  roots[handle] = std::move(t);
  ++loaded;
  return handle;
}

bool SCRIPLIB_Reload(int32_t handle, const char* path) {
  if (!root(handle)) return false;
  std::unique_ptr<tree> t = read_tree(path);
  if (!t) return false;
  roots[handle] = std::move(t);
  return true;
}

void SCRIPLIB_Release(int32_t handle) {
  if (!root(handle)) return;
  roots[handle].reset();
  --loaded;
}

void SCRIPLIB_Reset() {
  for (std::unique_ptr<tree>& t : roots) t.reset();
  next_handle = loaded = 0;
}

bool SCRIPLIB_SaveFile(int32_t handle, const char* path) {
  const tree* t = root(handle);
  if (!t) return false;
  std::string out;
  for (const section& s : *t) {
    out += "\n[" + s.name + "]\n";
    for (const entry& e : s.entries) {
      out += e.name + " = ";
      if (const auto* n = std::get_if<int32_t>(&e.value)) {
        out += std::to_string(*n);
      } else if (const auto* h = std::get_if<hexnumber>(&e.value)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(h->value));
        out += hex;
      } else if (const auto* f = std::get_if<float>(&e.value)) {
        out += float_text(*f) + "f";
      } else if (const auto* text = std::get_if<std::string>(&e.value)) {
        out += quoted_text(*text);
      } else if (const auto* pair = std::get_if<stringpair>(&e.value)) {
        out += quoted_text(pair->first) + " " + quoted_text(pair->second);
      }
      out += "\n";
    }
  }
  // A file there that may not be written, or that is marked read-only, stays as it is, although a new one
  // could take its place.
  struct stat info {};
  if (stat(path, &info) == 0 && (access(path, W_OK) != 0 || (info.st_mode & 0222) == 0)) return false;
  return write_file_atomically(path, out.data(), out.size());
}

int32_t SCRIPLIB_ReadNumber(int32_t handle, const char* section_name, const char* key, int32_t* value) {
  const entry* e = find_entry(handle, section_name, key);
  if (!e) return 0;
  if (const auto* n = std::get_if<int32_t>(&e->value)) *value = *n;
  return 1;
}

int32_t SCRIPLIB_ReadFloat(int32_t handle, const char* section_name, const char* key, float* value) {
  const entry* e = find_entry(handle, section_name, key);
  if (!e) return 0;
  if (const auto* f = std::get_if<float>(&e->value)) *value = *f;
  return 1;
}

void SCRIPLIB_ReadString(int32_t handle, const char* section_name, const char* key, char* out, int32_t capacity) {
  const entry* e = find_entry(handle, section_name, key);
  if (!e || capacity <= 0) return;
  if (const auto* text = std::get_if<std::string>(&e->value))
    std::snprintf(out, static_cast<size_t>(capacity), "%s", text->c_str());
}

void SCRIPLIB_ReadStringPair(int32_t handle, const char* section_name, const char* key, char* out1, char* out2,
                             int32_t capacity) {
  const entry* e = find_entry(handle, section_name, key);
  if (!e || capacity <= 0) return;
  if (const auto* pair = std::get_if<stringpair>(&e->value)) {
    std::snprintf(out1, static_cast<size_t>(capacity), "%s", pair->first.c_str());
    std::snprintf(out2, static_cast<size_t>(capacity), "%s", pair->second.c_str());
  }
}

int32_t SCRIPLIB_CountEntries(int32_t handle, const char* section_name) {
  tree* t = root(handle);
  const section* s = t ? find_section(*t, section_name) : nullptr;
  return s ? static_cast<int32_t>(s->entries.size()) : 0;
}

const char* SCRIPLIB_EntryName(int32_t handle, const char* section_name, int32_t index) {
  tree* t = root(handle);
  const section* s = t ? find_section(*t, section_name) : nullptr;
  if (!s) return "";
  if (index < 0 || index >= static_cast<int32_t>(s->entries.size())) return nullptr;
  return s->entries[index].name.c_str();
}

void SCRIPLIB_WriteNumber(int32_t handle, const char* section_name, const char* key, int32_t value, int32_t hex,
                          int32_t) {
  if (entry* e = make_entry(handle, section_name, key)) {
    if (hex)
      e->value = hexnumber{value};
    else
      e->value = value;
  }
}

void SCRIPLIB_WriteString(int32_t handle, const char* section_name, const char* key, const char* text) {
  if (entry* e = make_entry(handle, section_name, key)) e->value = std::string(text);
}

void SCRIPLIB_WriteStringPair(int32_t handle, const char* section_name, const char* key, const char* text1,
                              const char* text2) {
  if (entry* e = make_entry(handle, section_name, key)) e->value = stringpair{text1, text2};
}

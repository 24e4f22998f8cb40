// Reading the network configuration file.
#include "transport/network_file.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "base/log.h"
#include "base/util.h"
#include "engine/files/group_files.h"

namespace {

// A decimal number of the whole text, at most `limit`.
std::optional<uint32_t> decimal(const std::string& text, uint32_t limit) {
  // Ten digits are at most 9999999999, which fits 64 bits, so the sum below cannot wrap before it
  // is compared with `limit`. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > limit) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// A count of players: digits only, as large as they come (beyond 15 the caller warns and takes 15).
std::optional<uint32_t> player_count(const std::string& text) {
  // The empty text needs its own test, since `all_of` holds for an empty range.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  uint32_t value = 0;
  // The cap at every step keeps the product within 32 bits however many digits follow: at most
  // 1000000 * 10 + 9.
  for (char c : text) value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), 1000000);
  return value;
}

std::optional<uint32_t> dotted_quad(const std::string& text) {
  // A held 0 means any address; it differs from the empty result, which means the text was
  // refused.
  if (strcasecmp(text.c_str(), "any") == 0) return 0u;
  uint32_t address = 0;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The fourth part takes all the text that is left, so "1.2.3.4.5" ends with "4.5", which
    // `decimal` refuses for its dot.
    const size_t dot = part < 3 ? text.find('.', start) : text.size();
    if (dot == std::string::npos) return std::nullopt;
    const auto number = decimal(text.substr(start, dot - start), 0xFFFFFFFFu);
    if (!number) return std::nullopt;
    address = address << 8 | (*number & 0xFF);
    start = dot + 1;
  }
  return address;
}

bool is_keyword(const std::string& token, const char* keyword) { return strcasecmp(token.c_str(), keyword) == 0; }

void bogus(const std::string& token) { CONSOLE_Log("bogus token! [%s]\n", token.c_str()); }

}  // namespace

std::optional<netaddress> parse_address(const std::string& text) {
  const size_t colon = text.find(':');
  const auto address = dotted_quad(text.substr(0, colon));
  if (!address) return std::nullopt;
  netaddress result{*address, default_port};
  if (colon != std::string::npos) {
    const std::string port = text.substr(colon + 1);
    if (strcasecmp(port.c_str(), "any") == 0) {
      result.port = 0;
    } else {
      const auto number = decimal(port, 65535);
      if (!number) return std::nullopt;
      result.port = static_cast<uint16_t>(*number);
    }
  }
  return result;
}

std::string address_text(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string address_text(const netaddress& address) {
  return address_text(address.address) + ":" + std::to_string(address.port);
}

networkfile parse_network_file(const std::string& text) {
  networkfile file;
  std::istringstream words(text);
  std::string token;
  while (words >> token) {
    std::string argument;
    if (is_keyword(token, "interface")) {
      // At the end of the text the read fails and `argument` stays empty. `parse_address` refuses
      // that, and the keyword itself is then reported as the bogus token.
      words >> argument;
      const auto address = parse_address(argument);
      // A refused address leaves the earlier one in force, and the line logged next shows
      // whichever is in force.
      if (address) file.interface_address = *address;
      CONSOLE_Log("Interface %s:%d chosen.\n", address_text(file.interface_address.address).c_str(),
                  file.interface_address.port);
      if (!address) {
        if (!argument.empty()) CONSOLE_Log("\"%s\" is not a valid IP address.\n", argument.c_str());
        bogus(argument.empty() ? token : argument);
      }
    } else if (is_keyword(token, "mode")) {
      words >> argument;
      CONSOLE_Log("You want to be in [%s] mode\n", argument.c_str());
      if (is_keyword(argument, "peer"))
        file.mode = netmode::peer;
      else if (is_keyword(argument, "server"))
        file.mode = netmode::server;
      else if (is_keyword(argument, "client"))
        file.mode = netmode::client;
      else
        bogus(argument.empty() ? token : argument);
    } else if (is_keyword(token, "broadcast")) {
      words >> argument;
      const auto count = player_count(argument);
      if (!count) {
        bogus(argument.empty() ? token : argument);
        continue;
      }
      // `player_count` gives at most 1000000, so the cast keeps the value; 20 is stored first and
      // then cut to 15.
      file.broadcast = static_cast<int32_t>(*count);
      if (file.broadcast > max_allowed) {
        CONSOLE_Log("WARNING: Too many broadcast players.\n");
        file.broadcast = max_allowed;
      }
    } else if (is_keyword(token, "allow")) {
      words >> argument;
      const auto address = parse_address(argument);
      // The address is judged before the room in the list, so a malformed one is reported as such
      // even when the list is full.
      if (!address) {
        if (!argument.empty()) CONSOLE_Log("\"%s\" is not a valid IP address.\n", argument.c_str());
        bogus(argument.empty() ? token : argument);
      } else if (static_cast<int>(file.allowed.size()) >= max_allowed) {
        CONSOLE_Log("WARNING: Too many allowed IP addresses.\n");
        bogus(argument);
      } else {
        file.allowed.push_back(*address);
      }
    } else {
      // Only this one word is skipped; the next is read as a keyword again.
      bogus(token);
    }
  }
  return file;
}

// `file` is replaced only after a complete read; on failure the caller's values stay as they were.
bool read_network_file(const char* path, networkfile& file) {
  const int32_t handle = grpopen(path, 0);
  if (handle < 0) {
    CONSOLE_Log("ERROR: Failed to open config file [%s].\n", path);
    return false;
  }
  const int32_t length = grplength(handle);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  const int32_t got = length > 0 ? grpread(handle, text.data(), length) : 0;
  grpclose(handle);
  // A negative length fails here, since `got` is then 0. An empty file passes, 0 being equal to 0,
  // and gives the default settings. The handle is already closed on both ways out.
  if (got != length) return false;
  file = parse_network_file(text);
  return true;
}

int32_t network_file_argument() {
  const int32_t count = program_argument_count();
  // The search runs from the end, so the last switch decides alone: with "-net a.cfg -net" the
  // result is 0, although the first one has an argument.
  for (int32_t i = count - 1; i >= 1; --i) {
    const char* argument = program_argument(i);
    if ((argument[0] == '-' || argument[0] == '/') && strcasecmp(argument + 1, "net") == 0)
      return i + 1 < count ? i + 1 : 0;
  }
  return 0;
}

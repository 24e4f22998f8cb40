// The network configuration file of both transports: the own interface, the mode, and the players' addresses
// (or, for the UDP transport, how many players to find by broadcast).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr uint16_t default_port = 1635;
inline constexpr int max_allowed = 15;

// An IPv4 address in host order (a.b.c.d is a << 24 | b << 16 | c << 8 | d) and a port.
struct netaddress {
  uint32_t address = 0;
  uint16_t port = default_port;
  bool operator==(const netaddress&) const = default;
};

enum class netmode : int32_t { peer = 0, server = 1, client = 2 };

struct networkfile {
  netaddress interface_address{0, default_port};
  netmode mode = netmode::peer;
  int32_t broadcast = 0;
  std::vector<netaddress> allowed;  // at most 15
};

// "a.b.c.d" (each number modulo 256) or "any", optionally ":port" or ":any"; nothing for other text.
std::optional<netaddress> parse_address(const std::string& text);
std::string address_text(uint32_t address);  // dotted
std::string address_text(const netaddress& address);

// Parses the file's text, logging each keyword and each refused token, as the transports do.
networkfile parse_network_file(const std::string& text);

// Reads the file through the data files (a loose file, else an archive entry). False when it cannot be read.
bool read_network_file(const char* path, networkfile& file);

// The index of the argument after the last "-net" or "/net" (any case), 0 when there is none or it is the
// last argument: then the game is played on one machine.
int32_t network_file_argument();

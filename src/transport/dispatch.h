// The two transports as tables of the same operations, and the one the game's network calls reach.
#pragma once

#include <cstdint>

struct transportops {
  void (*startup)(uint8_t a, uint8_t b, uint8_t c);
  void (*shutdown)();
  void (*send)(int32_t other, const void* data, int32_t length);
  int16_t (*receive)(int16_t* sender, void* buffer);
  void (*send_goodbye)();
  int32_t (*output_backlog)();
  uint16_t (*crc16)(const void* data, int32_t length);
  void (*send_command)(int32_t other, const void* data, int32_t length, int32_t command);
  void (*gcom_command)();
  void (*level_reset)();
  void (*set_timeouts)(int32_t a, int32_t b);
  void (*game_setup)();  // the UDP side's in both tables
  void (*crc_table_init)();
  int16_t (*unused_call)(int16_t value);
  bool (*peer_gone)(int32_t other);
};

extern const transportops udp_transport;
extern const transportops stable_transport;

// The table of `net_transport`, or the one put in its place; null for a selection that names neither.
const transportops* selected_transport();

// Puts a table of the caller's in the place of the selected transport (a recording one in tests, say);
// nullptr returns to the selection.
void replace_transport(const transportops* ops);

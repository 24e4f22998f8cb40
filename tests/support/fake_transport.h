// A transport for tests and fuzz targets: the caller's send and receive (and, if it likes, the players the
// transport has given up on), and every other operation a call that does nothing, so that the game's network
// code runs against packets the test hands it.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "transport/dispatch.h"

using send_operation = void (*)(int32_t other, const void* data, int32_t length);
using receive_operation = int16_t (*)(int16_t* sender, void* buffer);
using gone_operation = bool (*)(int32_t other);

constexpr transportops fake_transport(
    send_operation send, receive_operation receive, gone_operation gone = [](int32_t) { return false; }) {
  return {
      [](uint8_t, uint8_t, uint8_t) {},
      [] {},
      send,
      receive,
      [] {},
      [] { return 0; },
      [](const void*, int32_t) -> uint16_t { return 0; },
      [](int32_t, const void*, int32_t, int32_t) {},
      [] {},
      [] {},
      [](int32_t, int32_t) {},
      [] {},
      [] {},
      [](int16_t value) { return value; },
      gone,
  };
}

// Packets waiting to be received, each with the player it comes from.
using arriving_packets = std::deque<std::pair<int16_t, std::vector<uint8_t>>>;

// A receive from the queue: the first packet goes into the buffer and its sender into `sender`; its length,
// or 0 when the queue is empty.
int16_t receive_next(arriving_packets& queue, int16_t* sender, void* buffer);

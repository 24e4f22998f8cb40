/*
 * Hands the queued packets to their receiver one per call, oldest first, removing each as it is
 * delivered.
 */
#include "support/fake_transport.h"

#include <cstring>

int16_t receive_next(arriving_packets& queue, int16_t* sender, void* buffer) {
  if (queue.empty()) return 0;
  const auto [from, data] = std::move(queue.front());
  queue.pop_front();
  *sender = from;
  std::memcpy(buffer, data.data(), data.size());
  return static_cast<int16_t>(data.size());
}

// The numbered stream between two players over a simulated line: every packet arrives once and in order,
// through loss, duplicates, reordering and an outage.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "transport/udp_stream.h"

TEST(UdpChecksum, CheckValues) {
  EXPECT_EQ(udp_checksum(reinterpret_cast<const uint8_t*>("abc"), 3), 0xD3F4);
  EXPECT_EQ(udp_checksum(reinterpret_cast<const uint8_t*>("987654321"), 9), 0x31C3);
}

namespace {

// Two ends of one line. Both send a packet every tick, as players do, so that acknowledgements and resend
// requests travel both ways; both service their resend timers as time passes.
struct Line {
  udpstream a, b;  // a's peer 1 is b, b's peer 0 is a
  std::deque<std::vector<uint8_t>> to_b, to_a;
  std::vector<std::string> heard, heard_by_a;
  std::mt19937 random{7};
  int loss_percent = 0;
  bool outage = false;

  bool complete(size_t count) const { return heard.size() >= count && heard_by_a.size() >= count; }

  void carry(std::deque<std::vector<uint8_t>>& queue, const std::vector<uint8_t>& datagram) {
    if (datagram.empty() || outage) return;
    if (static_cast<int>(random() % 100) < loss_percent) return;
    queue.push_back(datagram);
    if (static_cast<int>(random() % 100) < loss_percent) queue.push_back(datagram);  // a duplicate
    if (queue.size() > 1 && random() % 4 == 0) std::swap(queue.back(), queue[queue.size() - 2]);
  }

  void deliver() {
    while (!to_b.empty()) {
      const std::vector<uint8_t> d = to_b.front();
      to_b.pop_front();
      for (const auto& packet : b.receive(0, d.data(), static_cast<int32_t>(d.size())))
        heard.emplace_back(packet.begin(), packet.end());
    }
    while (!to_a.empty()) {
      const std::vector<uint8_t> d = to_a.front();
      to_a.pop_front();
      for (const auto& packet : a.receive(1, d.data(), static_cast<int32_t>(d.size())))
        heard_by_a.emplace_back(packet.begin(), packet.end());
    }
  }

  void send(const std::string& text, int now) {
    a.queue(1, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), now);
    carry(to_b, a.transmit(1));
    const std::string reply = "reply to " + text;
    b.queue(0, reinterpret_cast<const uint8_t*>(reply.data()), static_cast<int32_t>(reply.size()), now);
    carry(to_a, b.transmit(0));
  }

  void tick(int now) {
    carry(to_b, a.service(1, now));
    carry(to_a, b.service(0, now));
    deliver();
  }
};

std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("packet " + std::to_string(i));
  return out;
}

}  // namespace

TEST(UdpStream, PacketsArriveOnceAndInOrderThroughALossyLine) {
  Line line;
  line.loss_percent = 10;
  const auto packets = numbered(600);
  int now = 0;
  for (size_t i = 0; i < packets.size(); ++i, now += 4) {
    line.send(packets[i], now);
    line.tick(now);
  }
  for (int settle = 0; settle < 3000 && !line.complete(packets.size()); ++settle, now += 4) line.tick(now);
  EXPECT_EQ(line.heard, packets);
  ASSERT_EQ(line.heard_by_a.size(), packets.size());
  EXPECT_EQ(line.heard_by_a.back(), "reply to packet 599");
}

TEST(UdpStream, AnOutageOfTenSecondsLosesNothing) {
  Line line;
  const auto packets = numbered(700);
  int now = 0;
  for (size_t i = 0; i < packets.size(); ++i, now += 4) {
    line.outage = i >= 100 && i < 100 + 300;  // 300 ticks of 4 units: ten seconds
    line.send(packets[i], now);
    line.tick(now);
  }
  line.outage = false;
  for (int settle = 0; settle < 5000 && !line.complete(packets.size()); ++settle, now += 4) line.tick(now);
  EXPECT_EQ(line.heard, packets);
  EXPECT_EQ(line.heard_by_a.size(), packets.size());
}

TEST(UdpStream, DamagedAndMisshapenDatagramsAreDropped) {
  udpstream stream;
  const uint8_t tiny[4] = {0, 0, 0, 0};
  EXPECT_TRUE(stream.receive(0, tiny, 4).empty());
  udpstream sender;
  sender.queue(0, reinterpret_cast<const uint8_t*>("ab"), 2, 0);
  sender.queue(0, reinterpret_cast<const uint8_t*>("cd"), 2, 0);
  std::vector<uint8_t> pair = sender.transmit(0);
  ASSERT_EQ(pair[1] & 0x80, 0x80);
  std::vector<uint8_t> bad_length = pair;
  bad_length[3] = 200;  // the first packet would run past the datagram
  const uint16_t crc = udp_checksum(bad_length.data(), static_cast<int32_t>(bad_length.size()) - 2);
  bad_length[bad_length.size() - 2] = static_cast<uint8_t>(crc);
  bad_length[bad_length.size() - 1] = static_cast<uint8_t>(crc >> 8);
  EXPECT_TRUE(stream.receive(0, bad_length.data(), static_cast<int32_t>(bad_length.size())).empty());
  std::vector<uint8_t> flipped = pair;
  flipped[5] ^= 1;
  EXPECT_TRUE(stream.receive(0, flipped.data(), static_cast<int32_t>(flipped.size())).empty());
  const auto packets = stream.receive(0, pair.data(), static_cast<int32_t>(pair.size()));
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(std::string(packets[1].begin(), packets[1].end()), "cd");
  EXPECT_FALSE(sender.queue(0, pair.data(), 0, 0));
  std::vector<uint8_t> huge(577, 1);
  EXPECT_FALSE(sender.queue(0, huge.data(), 577, 0));
}

namespace {

// A line that also delays every datagram by about 100 ms (12 clock units, give or take 3), so that old
// acknowledgements and resend counters keep arriving after newer ones.
struct SlowLine {
  struct flight {
    int due;
    std::vector<uint8_t> bytes;
  };
  udpstream a, b;
  std::vector<flight> to_b, to_a;
  std::vector<std::string> heard, heard_by_a;
  std::mt19937 random{3};
  int loss_percent = 10;
  bool outage = false;

  void carry(std::vector<flight>& line, const std::vector<uint8_t>& datagram, int now) {
    if (datagram.empty() || outage) return;
    if (static_cast<int>(random() % 100) < loss_percent) return;
    const int copies = static_cast<int>(random() % 100) < loss_percent ? 2 : 1;
    for (int c = 0; c < copies; ++c) line.push_back({now + 9 + static_cast<int>(random() % 7), datagram});
  }
  static void arrive(std::vector<flight>& line, int now, udpstream& to, int32_t from, std::vector<std::string>& heard) {
    for (auto it = line.begin(); it != line.end();) {
      if (it->due > now) {
        ++it;
        continue;
      }
      for (const auto& packet : to.receive(from, it->bytes.data(), static_cast<int32_t>(it->bytes.size())))
        heard.emplace_back(packet.begin(), packet.end());
      it = line.erase(it);
    }
  }
  void step(const std::string* text, int now) {
    if (text) {
      a.queue(1, reinterpret_cast<const uint8_t*>(text->data()), static_cast<int32_t>(text->size()), now);
      carry(to_b, a.transmit(1), now);
      const std::string reply = "reply to " + *text;
      b.queue(0, reinterpret_cast<const uint8_t*>(reply.data()), static_cast<int32_t>(reply.size()), now);
      carry(to_a, b.transmit(0), now);
    }
    carry(to_b, a.service(1, now), now);
    carry(to_a, b.service(0, now), now);
    arrive(to_b, now, b, 0, heard);
    arrive(to_a, now, a, 1, heard_by_a);
  }
};

}  // namespace

TEST(UdpStream, PacketsArriveOnceAndInOrderThroughADelayingLineAndAnOutage) {
  SlowLine line;
  const auto packets = numbered(3000);
  int now = 0;
  for (size_t i = 0; i < packets.size(); ++i, now += 4) {
    line.outage = i >= 1000 && i < 1300;  // ten seconds
    line.step(&packets[i], now);
  }
  line.outage = false;
  for (int settle = 0; settle < 20000 && line.heard.size() < packets.size(); ++settle, now += 4)
    line.step(nullptr, now);
  ASSERT_EQ(line.heard.size(), packets.size());
  for (size_t i = 0; i < packets.size(); ++i) ASSERT_EQ(line.heard[i], packets[i]) << i;
}

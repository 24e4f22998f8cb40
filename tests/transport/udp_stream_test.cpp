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

// The ticks of 4 clock units that a line may take, once the last packet is queued, to bring everything: far
// more than any resend needs, so that only a stream that has stopped runs out of them.
constexpr int settle_limit_ticks = 20000;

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
  out.reserve(count);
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
  for (int settle = 0; settle < settle_limit_ticks && !line.complete(packets.size()); ++settle, now += 4)
    line.tick(now);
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
  for (int settle = 0; settle < settle_limit_ticks && !line.complete(packets.size()); ++settle, now += 4)
    line.tick(now);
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
  for (int settle = 0; settle < settle_limit_ticks && line.heard.size() < packets.size(); ++settle, now += 4)
    line.step(nullptr, now);
  ASSERT_EQ(line.heard.size(), packets.size());
  for (size_t i = 0; i < packets.size(); ++i) ASSERT_EQ(line.heard[i], packets[i]) << i;
}

namespace {

// Two players in lock step over a line that loses, repeats and delays datagrams (9 to 15 clock units, about
// 100 ms). Each samples a tick every 4 units and sends it, but never runs more than 200 ticks ahead of what it
// has heard from the other. Now and then one of them stalls (a loaded machine) and then catches up: a burst
// of packets in one instant, which the line's spread of delays mixes up.
struct LockStepLine {
  struct flight {
    int due;
    std::vector<uint8_t> bytes;
  };
  struct player {
    udpstream stream{};
    int32_t peer = 0;
    int32_t sampled = 0;
    int32_t next_sample_at = 0;
    int stalled_until = 0;
    std::vector<flight> inbound{};
    std::vector<std::string> heard{};
  };
  std::array<player, 2> players{player{.peer = 1}, player{.peer = 0}};
  std::mt19937 random{5};
  int loss_percent = 10;
  bool outage = false;

  static std::string packet_text(int from, int32_t tick) { return std::to_string(from) + ":" + std::to_string(tick); }

  void carry(int to, const std::vector<uint8_t>& datagram, int now) {
    if (datagram.empty() || outage || static_cast<int>(random() % 100) < loss_percent) return;
    const int copies = static_cast<int>(random() % 100) < loss_percent ? 2 : 1;
    for (int c = 0; c < copies; ++c)
      players[to].inbound.push_back({now + 9 + static_cast<int>(random() % 7), datagram});
  }

  void step(int k, int now) {
    player& me = players[k];
    if (now < me.stalled_until) return;
    for (auto it = me.inbound.begin(); it != me.inbound.end();) {
      if (it->due > now) {
        ++it;
        continue;
      }
      for (const auto& packet : me.stream.receive(me.peer, it->bytes.data(), static_cast<int32_t>(it->bytes.size())))
        me.heard.emplace_back(packet.begin(), packet.end());
      it = me.inbound.erase(it);
    }
    carry(me.peer, me.stream.service(me.peer, now), now);
    // A machine that fell behind samples every tick it owes at once.
    while (me.next_sample_at <= now && me.sampled < static_cast<int32_t>(me.heard.size()) + 200) {
      const std::string text = packet_text(k, me.sampled++);
      me.stream.queue(me.peer, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), now);
      carry(me.peer, me.stream.transmit(me.peer), now);
      me.next_sample_at += 4;
    }
    if (me.next_sample_at <= now) me.next_sample_at = now + 4;  // a tick that could not be sent is not made up
  }

  // Whether each has heard the first `count` packets of the other, once and in order, and nothing else.
  ::testing::AssertionResult heard_in_order(int32_t count) const {
    for (int k = 0; k < 2; ++k) {
      const player& me = players[k];
      if (static_cast<int32_t>(me.heard.size()) < count)
        return ::testing::AssertionFailure() << "player " << k << " heard " << me.heard.size() << " of " << count;
      for (int32_t i = 0; i < static_cast<int32_t>(me.heard.size()); ++i)
        if (me.heard[i] != packet_text(me.peer, i))
          return ::testing::AssertionFailure() << "player " << k << " heard " << me.heard[i] << " as packet " << i;
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

TEST(UdpStream, StallsBurstsAndAnOutageInLockStepLoseAndMistakeNothing) {
  for (unsigned seed = 0; seed < 8; ++seed) {
    LockStepLine line;
    line.random.seed(seed);
    int now = 0;
    for (; now < 120 * 120; ++now) {  // two minutes
      line.outage = now >= 40 * 120 && now < 50 * 120;
      // A stall of up to two seconds for one of them, every five seconds.
      if (now % 600 == 300) line.players[now / 600 % 2].stalled_until = now + static_cast<int>(line.random() % 240);
      line.step(0, now);
      line.step(1, now);
    }
    // Of 3600 ticks the outage takes 300 and the stalls about 30 more each: the rest came through.
    const int32_t sampled = std::min(line.players[0].sampled, line.players[1].sampled);
    EXPECT_GT(sampled, 3200) << "seed " << seed;
    line.outage = false;
    for (const int end = now + 2 * 120; now < end; ++now) {
      line.step(0, now);
      line.step(1, now);
    }
    EXPECT_TRUE(line.heard_in_order(sampled)) << "seed " << seed;
  }
}

TEST(UdpStream, PacketsThatComeEarlyWaitAndOldOnesAreDropped) {
  udpstream sender;
  std::vector<std::vector<uint8_t>> datagrams;  // one packet each, "0" to "49"
  for (int i = 0; i < 50; ++i) {
    const std::string text = std::to_string(i);
    sender.queue(0, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), 0);
    datagrams.push_back(sender.transmit(0));
  }
  auto receive = [](udpstream& to, const std::vector<uint8_t>& d) {
    std::string heard;
    for (const auto& packet : to.receive(0, d.data(), static_cast<int32_t>(d.size())))
      heard += std::string(packet.begin(), packet.end()) + " ";
    return heard;
  };
  struct arrival {
    int datagram;
    const char* heard;
    bool asks;  // the receiver asks the sender to go back
  };
  // The receiver has heard 0 to 9 and expects 10.
  const arrival cases[] = {
      {7, "", false},                            // three behind: an old duplicate
      {11, "", false},                           // overtook 10, which is on its way
      {12, "", false},                           // so did 12; 11 and 12 wait
      {10, "10 11 12 ", false}, {16, "", true},  // three ahead: 13 to 15 were lost
      {13, "13 ", false},       {48, "", true},  // too far ahead to keep
  };
  udpstream receiver;
  for (int i = 0; i < 10; ++i) receive(receiver, datagrams[i]);
  udpstreampeer& line = receiver.peers[0];
  for (const arrival& a : cases) {
    line.resendrequest = line.requestseen;  // no request open
    EXPECT_EQ(receive(receiver, datagrams[a.datagram]), a.heard) << a.datagram;
    EXPECT_EQ(line.resendrequest != line.requestseen, a.asks) << a.datagram;
  }
  EXPECT_EQ(receive(receiver, datagrams[14]), "14 ");
  EXPECT_EQ(receive(receiver, datagrams[15]), "15 16 ");
}

TEST(UdpStream, AnAcknowledgementThatComesLateDropsNothing) {
  // 300 packets wait to go; the receiver has the first 40 and says so, then an acknowledgement of 11 from long
  // ago arrives, whose byte would name packet 267 if it were new.
  udpstream sender, receiver;
  std::vector<std::vector<uint8_t>> to_sender;
  for (int i = 0; i < 300; ++i) {
    const uint8_t packet[1] = {static_cast<uint8_t>(i)};
    sender.queue(1, packet, 1, 0);
    if (i < 40) {
      const std::vector<uint8_t> datagram = sender.transmit(1);
      receiver.receive(0, datagram.data(), static_cast<int32_t>(datagram.size()));
      receiver.queue(0, packet, 1, 0);
      to_sender.push_back(receiver.transmit(0));  // acknowledges what the receiver has so far
    }
  }
  while (!sender.transmit(1).empty()) {
  }
  sender.receive(1, to_sender[39].data(), static_cast<int32_t>(to_sender[39].size()));
  sender.receive(1, to_sender[10].data(), static_cast<int32_t>(to_sender[10].size()));
  EXPECT_EQ(sender.peers[1].acknowledged, 40);
}

// A player who leaves keeps its line only until the other side has everything: it must never take itself for
// heard while a packet is missing, and it must come to be heard through loss. The other side, which no longer
// sends anything of its own, answers what comes with its last packet again.
TEST(UdpStream, ALeaverIsSettledOnlyOnceThePeerHasEverything) {
  Line line;
  line.loss_percent = 30;
  EXPECT_TRUE(line.a.settled(1));
  const auto packets = numbered(40);
  int now = 0;
  for (size_t i = 0; i < 30; ++i, now += 4) {
    line.send(packets[i], now);
    line.tick(now);
  }
  for (size_t i = 30; i < packets.size(); ++i) {  // the leave and the keep-alives after it
    line.a.queue(1, reinterpret_cast<const uint8_t*>(packets[i].data()), static_cast<int32_t>(packets[i].size()), now);
    line.carry(line.to_b, line.a.transmit(1));
  }
  EXPECT_FALSE(line.a.settled(1));
  for (int step = 0; step < settle_limit_ticks && !line.a.settled(1); ++step, now += 4) {
    line.carry(line.to_b, line.a.service(1, now));
    while (!line.to_b.empty()) {
      const std::vector<uint8_t> d = line.to_b.front();
      line.to_b.pop_front();
      for (const auto& packet : line.b.receive(0, d.data(), static_cast<int32_t>(d.size())))
        line.heard.emplace_back(packet.begin(), packet.end());
      line.carry(line.to_a, line.b.acknowledge(0));
    }
    while (!line.to_a.empty()) {
      const std::vector<uint8_t> d = line.to_a.front();
      line.to_a.pop_front();
      line.a.receive(1, d.data(), static_cast<int32_t>(d.size()));
      if (line.a.settled(1)) {
        ASSERT_EQ(line.heard, packets) << "settled at step " << step;
      }
    }
  }
  EXPECT_TRUE(line.a.settled(1));
  EXPECT_EQ(line.heard, packets);
}

// The receiver waits for a packet that the next one or two overtook without asking for it; once the sender
// has nothing more to send, its quiet line must bring the missing one itself.
TEST(UdpStream, AQuietLineBringsAPacketLostJustBeforeTheEnd) {
  udpstream sender, receiver;
  std::vector<std::vector<uint8_t>> datagrams;
  for (const char* text : {"0", "1", "2"}) {
    sender.queue(0, reinterpret_cast<const uint8_t*>(text), 1, 0);
    datagrams.push_back(sender.transmit(0));
  }
  auto heard_from = [&](const std::vector<uint8_t>& d) {
    std::string heard;
    for (const auto& packet : receiver.receive(0, d.data(), static_cast<int32_t>(d.size())))
      heard += std::string(packet.begin(), packet.end());
    return heard;
  };
  EXPECT_EQ(heard_from(datagrams[0]), "0");
  EXPECT_EQ(heard_from(datagrams[2]), "");  // "1" was lost
  receiver.queue(0, reinterpret_cast<const uint8_t*>("r"), 1, 0);
  const std::vector<uint8_t> answer = receiver.transmit(0);  // acknowledges "0"
  sender.receive(0, answer.data(), static_cast<int32_t>(answer.size()));
  EXPECT_EQ(heard_from(sender.service(0, resend_after + 1)), "12");
}

// Two ENet hosts on loopback talk through a relay of the test's own that delays every datagram and can carry
// nothing for a while, as a line does that comes back from an outage: a packet sent during the outage comes
// soon after it, and one lost just after is sent again once its own wait is over, not when the packet before
// it, whose wait has doubled, is due again. While the other side acknowledges, a packet lost again and again
// goes every two round trips.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "transport/enet_resends.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr auto one_way = std::chrono::milliseconds(150);
// How long the hosts may take to connect through the relay, and how long they then talk for the round trip to
// settle. Neither side gives the other up for a minute.
constexpr auto connect_limit = std::chrono::seconds(5);
constexpr auto settling = std::chrono::seconds(2);
constexpr uint32_t give_up_ms = 60000;
// How long a packet may take to be sent four times while nothing comes back: its waits double from about a
// round trip, of some 0.3 s, so the fourth sending comes after a few seconds.
constexpr auto four_sendings_limit = std::chrono::seconds(10);
// How soon a packet sent again on time arrives, where a wait of seconds would hold it back.
constexpr auto on_time_limit = std::chrono::milliseconds(2500);
// How long the packets held up behind a lost one may take to arrive once it goes through.
constexpr auto catch_up_limit = std::chrono::seconds(5);
constexpr std::array<uint8_t, 8> marked = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};

int bound_socket(sockaddr_in& address) {
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (s < 0 || bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return -1;
  return s;
}

sockaddr_in host_address(const ENetHost* host) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(host->address.port);
  return address;
}

// The sender reaches the receiver at `to_receiver` and is reached by it at `to_sender`. The relay may carry
// nothing either way, drop the sender's next datagram, or drop every one of the sender's datagrams that holds
// the marked packet.
struct DelayingRelay {
  struct datagram {
    clock_type::time_point due;
    int out;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
  };
  sockaddr_in to_receiver{}, to_sender{}, sender{}, receiver{};
  int from_sender = -1, from_receiver = -1;
  bool sender_heard = true, receiver_heard = true;
  int sender_drops = 0;
  bool lose_marked = false;
  std::deque<datagram> pending;

  DelayingRelay() {
    from_sender = bound_socket(to_receiver);
    from_receiver = bound_socket(to_sender);
  }
  ~DelayingRelay() {
    if (from_sender >= 0) close(from_sender);
    if (from_receiver >= 0) close(from_receiver);
  }

  void pump() {
    uint8_t buffer[4096];
    for (ssize_t n; (n = recv(from_sender, buffer, sizeof buffer, 0)) > 0;) {
      if (!sender_heard) continue;
      if (sender_drops > 0) {
        --sender_drops;
        continue;
      }
      if (lose_marked && std::search(buffer, buffer + n, marked.begin(), marked.end()) != buffer + n) continue;
      pending.push_back({clock_type::now() + one_way, from_receiver, receiver, {buffer, buffer + n}});
    }
    for (ssize_t n; (n = recv(from_receiver, buffer, sizeof buffer, 0)) > 0;)
      if (receiver_heard) pending.push_back({clock_type::now() + one_way, from_sender, sender, {buffer, buffer + n}});
    while (!pending.empty() && pending.front().due <= clock_type::now()) {
      const datagram& d = pending.front();
      sendto(d.out, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
      pending.pop_front();
    }
  }
};

struct Line {
  ENetHost* sender = nullptr;
  ENetHost* receiver = nullptr;
  ENetPeer* to_receiver = nullptr;
  DelayingRelay relay;
  resendwatch resends;
  std::vector<uint8_t> received;

  Line() {
    const ENetAddress any{.host = htonl(INADDR_LOOPBACK), .port = 0};
    sender = enet_host_create(&any, 1, 2, 0, 0);
    receiver = enet_host_create(&any, 1, 2, 0, 0);
    if (!sender || !receiver || relay.from_sender < 0 || relay.from_receiver < 0) return;
    relay.sender = host_address(sender);
    relay.receiver = host_address(receiver);
    const ENetAddress through{.host = relay.to_receiver.sin_addr.s_addr, .port = ntohs(relay.to_receiver.sin_port)};
    to_receiver = enet_host_connect(sender, &through, 2, 0);
  }
  ~Line() {
    if (sender) enet_host_destroy(sender);
    if (receiver) enet_host_destroy(receiver);
  }

  // Connected through the relay, with a minute before either side gives the other up, and the round trip
  // settled.
  bool connect() {
    if (!to_receiver || !within(connect_limit, [&] { return to_receiver->state == ENET_PEER_STATE_CONNECTED; }))
      return false;
    enet_peer_timeout(to_receiver, 0, give_up_ms, give_up_ms);
    run_for(settling);
    return true;
  }

  void step() {
    ENetEvent event;
    look_for_resends_when_due(sender, resends);
    while (enet_host_service(sender, &event, 0) > 0)
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    while (enet_host_service(receiver, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) enet_peer_timeout(event.peer, 0, give_up_ms, give_up_ms);
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      received.push_back(event.packet->data[0]);
      enet_packet_destroy(event.packet);
    }
    relay.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void run_for(std::chrono::milliseconds span) {
    for (const auto end = clock_type::now() + span; clock_type::now() < end;) step();
  }
  template <typename Condition>
  bool within(std::chrono::milliseconds limit, Condition condition) {
    for (const auto end = clock_type::now() + limit; clock_type::now() < end; step())
      if (condition()) return true;
    return condition();
  }
  // How often the packet that starts with `first` has been sent while unacknowledged, 0 once it is not.
  int sends_of(uint8_t first) const {
    ENetList* sent = &to_receiver->sentReliableCommands;
    for (ENetListIterator node = enet_list_begin(sent); node != enet_list_end(sent); node = enet_list_next(node)) {
      const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(node);
      if (command->packet && command->packet->data[0] == first) return command->sendAttempts;
    }
    return 0;
  }
  void send(const uint8_t* bytes, size_t length) {
    enet_peer_send(to_receiver, 0, enet_packet_create(bytes, length, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(sender);
  }
  void send(uint8_t byte) { send(&byte, 1); }
};

}  // namespace

TEST(EnetResends, APacketLostAfterAnOutageOfAcknowledgementsIsSentAgainOnItsOwnTime) {
  ASSERT_EQ(enet_initialize(), 0);
  {
    Line line;
    ASSERT_TRUE(line.connect());

    // The first packet arrives, but none of its acknowledgements come back: its wait doubles with every resend.
    // Once the acknowledgement of its fourth sending is lost too, with a wait of seconds ahead of it, they come
    // through again.
    line.relay.receiver_heard = false;
    line.send(1);
    ASSERT_TRUE(line.within(four_sendings_limit, [&] { return line.sends_of(1) >= 4; }));
    line.run_for(4 * one_way);
    ASSERT_EQ(line.received, std::vector<uint8_t>{1});
    line.relay.receiver_heard = true;

    // The next packet is lost once; it comes with its own resend, well before the first one's next.
    line.relay.pump();
    line.relay.sender_drops = 1;
    line.send(2);
    EXPECT_TRUE(line.within(on_time_limit, [&] { return line.received.size() == 2; }));
    EXPECT_EQ(line.received, (std::vector<uint8_t>{1, 2}));
  }
  enet_deinitialize();
}

TEST(EnetResends, APacketSentDuringAnOutageComesAsSoonAsTheOtherSideIsHeardAgain) {
  ASSERT_EQ(enet_initialize(), 0);
  {
    Line line;
    ASSERT_TRUE(line.connect());

    // Sent as the line goes quiet: by its fourth sending its wait is seconds long. The line comes back with the
    // next packet, whose acknowledgement shows it: the first one goes again without waiting out its long wait.
    line.relay.sender_heard = line.relay.receiver_heard = false;
    line.send(1);
    ASSERT_TRUE(line.within(four_sendings_limit, [&] { return line.sends_of(1) >= 4; }));
    line.relay.sender_heard = line.relay.receiver_heard = true;
    line.send(2);
    EXPECT_TRUE(line.within(on_time_limit, [&] { return line.received.size() == 2; }));
    EXPECT_EQ(line.received, (std::vector<uint8_t>{1, 2}));
  }
  enet_deinitialize();
}

TEST(EnetResends, APacketLostAgainAndAgainWhileTheOtherSideAcknowledgesGoesEveryTwoRoundTrips) {
  ASSERT_EQ(enet_initialize(), 0);
  {
    Line line;
    ASSERT_TRUE(line.connect());

    // Every datagram that holds the marked packet is lost, and no other: the packets sent after it, one every
    // 50 ms, are acknowledged all the while. Its first wait is a round trip, of some 0.3 s, and every later one
    // two: in 4 s it goes at 0, 1, 3, 5, 7, 9 and 11 waits, where at one wait each time it would go a dozen
    // times or more.
    line.relay.lose_marked = true;
    line.send(marked.data(), marked.size());
    std::vector<uint8_t> sent{marked[0]};
    for (uint8_t k = 1; k <= 80; ++k) {
      line.send(k);
      sent.push_back(k);
      line.run_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(line.sends_of(marked[0]), 5);
    EXPECT_LE(line.sends_of(marked[0]), 9);

    // Once the line lets it through, it comes at its next sending, and everything behind it.
    line.relay.lose_marked = false;
    EXPECT_TRUE(line.within(catch_up_limit, [&] { return line.received.size() == sent.size(); }));
    EXPECT_EQ(line.received, sent);
  }
  enet_deinitialize();
}

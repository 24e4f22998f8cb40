// A relay between two players on loopback, run on a thread of the test: player A reaches B through the relay's
// address `to_b` and B reaches A through `to_a`, so each sees the relay as the other. On the way it drops,
// repeats, reorders and delays datagrams as told, or carries nothing at all during an outage.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

class LossyRelay {
 public:
  LossyRelay(const std::string& a, const std::string& b, const std::string& to_a, const std::string& to_b, int port)
      : a_(endpoint(a, port)), b_(endpoint(b, port)) {
    socket_to_a_ = bound(to_a, port);
    socket_to_b_ = bound(to_b, port);
    if (running()) thread_ = std::thread([this] { run(); });
  }
  ~LossyRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (socket_to_a_ >= 0) close(socket_to_a_);
    if (socket_to_b_ >= 0) close(socket_to_b_);
  }
  LossyRelay(const LossyRelay&) = delete;
  LossyRelay& operator=(const LossyRelay&) = delete;

  bool running() const { return socket_to_a_ >= 0 && socket_to_b_ >= 0; }

  // Of every hundred datagrams `percent` are lost and as many sent twice; each waits `delay_ms`, give or take
  // a quarter, so that some overtake others.
  void set_loss(int percent, int delay_ms) {
    percent_ = percent;
    delay_ms_ = delay_ms;
  }
  void set_outage(bool on) { outage_ = on; }
  int dropped() const { return dropped_; }
  int repeated() const { return repeated_; }

 private:
  struct datagram {
    std::chrono::steady_clock::time_point due;
    int from_socket;  // the socket it goes out of
    sockaddr_in to;
    std::vector<uint8_t> bytes;
  };

  static sockaddr_in endpoint(const std::string& address, int port) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    return in;
  }
  static int bound(const std::string& address, int port) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in in = endpoint(address, port);
    if (s >= 0 && bind(s, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return s;
    if (s >= 0) close(s);
    return -1;
  }

  // What reaches `socket` came from one player and goes out of the other socket to the other player.
  void take(int socket, int out_socket, const sockaddr_in& to) {
    uint8_t buffer[4096];
    const ssize_t length = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (length <= 0) return;
    if (outage_ || static_cast<int>(random_() % 100) < percent_) {
      ++dropped_;
      return;
    }
    const int copies = static_cast<int>(random_() % 100) < percent_ ? 2 : 1;
    if (copies == 2) ++repeated_;
    for (int c = 0; c < copies; ++c) {
      const int spread = delay_ms_ / 2 + 1;
      const int delay = delay_ms_ - delay_ms_ / 4 + static_cast<int>(random_() % static_cast<unsigned>(spread));
      pending_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delay), out_socket, to,
                          std::vector<uint8_t>(buffer, buffer + length)});
    }
  }

  void run() {
    while (!stop_) {
      pollfd fds[2] = {{socket_to_a_, POLLIN, 0}, {socket_to_b_, POLLIN, 0}};
      poll(fds, 2, 2);
      if (fds[0].revents & POLLIN) take(socket_to_a_, socket_to_b_, a_);  // from B, for A
      if (fds[1].revents & POLLIN) take(socket_to_b_, socket_to_a_, b_);  // from A, for B
      const auto now = std::chrono::steady_clock::now();
      for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due > now) {
          ++it;
          continue;
        }
        sendto(it->from_socket, it->bytes.data(), it->bytes.size(), 0, reinterpret_cast<const sockaddr*>(&it->to),
               sizeof it->to);
        it = pending_.erase(it);
      }
    }
  }

  sockaddr_in a_, b_;
  int socket_to_a_ = -1, socket_to_b_ = -1;
  std::atomic<int> percent_{0}, delay_ms_{0};
  std::atomic<bool> outage_{false}, stop_{false};
  std::atomic<int> dropped_{0}, repeated_{0};
  std::mt19937 random_{11};
  std::deque<datagram> pending_;
  std::thread thread_;
};

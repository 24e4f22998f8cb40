// Game packets in the running game: a row of packets from the other player (each led by its length, two bytes, low
// first) reaches the packet dispatcher through the transport, as from a peer of a two-player game; then the game ticks
// and draws. A packet of the wrong length or with values out of range is refused with a message; one that starts or
// loads a game does so or refuses; none may crash or write outside the game's tables.
#include <cstddef>
#include <cstdint>

#include "game/net/net_game.h"
#include "game_fuzz.h"
#include "support/fake_transport.h"
#include "transport/dispatch.h"
#include "transport/player_list.h"

namespace {

arriving_packets arriving;

// Once the row is delivered, the other player is ready at every other call, as a peer that waits for nothing:
// a wait for everybody at a level's start or a load then goes on, and each pass of the receiver still ends.
const transportops fuzzing_transport = fake_transport([](int32_t, const void*, int32_t) {},
                                                      [](int16_t* sender, void* buffer) -> int16_t {
                                                        static bool ready_given = false;
                                                        if (arriving.empty()) {
                                                          ready_given = !ready_given;
                                                          if (!ready_given) return 0;
                                                          *sender = 1;
                                                          *static_cast<uint8_t*>(buffer) = packet::ready;
                                                          return 1;
                                                        }
                                                        return receive_next(arriving, sender, buffer);
                                                      });

int one_row(const uint8_t* data, size_t size) {
  replace_transport(&fuzzing_transport);
  arriving.clear();
  for (size_t at = 0; at + 2 <= size;) {
    const size_t length = data[at] | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    // A packet of the transport is never empty and at most the size of the game's packet buffer.
    if (take > 0 && take <= sizeof netpacketbuf) arriving.push_back({1, {data + at, data + at + take}});
    at += take;
  }
  // The packets arrive in a game of two machines; the ticks and the drawing after them run the level of one.
  fuzz::without_exit([] {
    set_player_list(2, 0);
    netplayercount = 2;
    processnetpackets();
  });
  set_player_list(1, 0);
  netplayercount = 1;
  fuzz::without_exit([] { fuzz::tick_and_draw(4); });
  arriving.clear();
  fuzz::restore_game();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fuzz::run_in_game(argc, argv, {"/v1", "/l1"}, one_row); }

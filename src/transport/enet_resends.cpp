// Resends on an ENet host's connections at the moment each packet is due.
#include "transport/enet_resends.h"

#include <enet/time.h>

#include <cstddef>

// What this leans on beyond ENet's promised interface, as the 1.3 series behaves: a packet's wait doubles at
// each resend and is 0 until it is first sent, the resend list is looked at only once the clock passes the
// connection's `nextTimeout`, and a command's list node is its first member. A later series must be read
// again before it is let in.
static_assert(ENET_VERSION >= ENET_VERSION_CREATE(1, 3, 0) && ENET_VERSION < ENET_VERSION_CREATE(1, 4, 0),
              "the resend timing leans on the ENet 1.3 series' own handling of its resend list");
static_assert(offsetof(ENetOutgoingCommand, outgoingCommandList) == 0);

void look_for_resends_when_due(ENetHost* host) {
  if (!host) return;
  const enet_uint32 now = enet_time_get();
  for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
    if (peer->state != ENET_PEER_STATE_CONNECTED && peer->state != ENET_PEER_STATE_DISCONNECT_LATER) continue;
    // The wait ENet gives a packet sent now; the other side is heard from when an acknowledgement came within it.
    const enet_uint32 wait = peer->roundTripTime + 4 * peer->roundTripTimeVariance;
    const bool heard = ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime) < wait;
    ENetList* sent = &peer->sentReliableCommands;
    for (ENetListIterator node = enet_list_begin(sent); node != enet_list_end(sent); node = enet_list_next(node)) {
      auto* command = reinterpret_cast<ENetOutgoingCommand*>(node);
      if (heard && command->roundTripTimeout > wait) command->roundTripTimeout = wait;
      const enet_uint32 due = command->sentTime + command->roundTripTimeout;
      if (ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
    }
  }
}

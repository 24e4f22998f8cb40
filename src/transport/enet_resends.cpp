// Resends on an ENet host's connections at the moment each packet is due.
#include "transport/enet_resends.h"

#include <enet/time.h>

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
      // The list node is the first member of the command.
      auto* command = reinterpret_cast<ENetOutgoingCommand*>(node);
      if (heard && command->roundTripTimeout > wait) command->roundTripTimeout = wait;
      const enet_uint32 due = command->sentTime + command->roundTripTimeout;
      if (ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
    }
  }
}

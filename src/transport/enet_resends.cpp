// Resends on an ENet host's connections at the moment each packet is due.
#include "transport/enet_resends.h"

#include <enet/time.h>

#include <cstddef>

// What this leans on beyond ENet's promised interface, as the 1.3 series behaves: a packet's wait doubles at
// each resend and is 0 until it is first sent, the resend list is looked at only once the clock passes the
// connection's `nextTimeout`, the time of the last acknowledgement is `lastReceiveTime`, and a command's list
// node is its first member. A later series must be read again before it is let in.
static_assert(ENET_VERSION >= ENET_VERSION_CREATE(1, 3, 0) && ENET_VERSION < ENET_VERSION_CREATE(1, 4, 0),
              "the resend timing leans on the ENet 1.3 series' own handling of its resend list");
static_assert(offsetof(ENetOutgoingCommand, outgoingCommandList) == 0);

namespace {

ENetOutgoingCommand* command_of(ENetListIterator node) { return reinterpret_cast<ENetOutgoingCommand*>(node); }

bool any_due(ENetPeer* peer, enet_uint32 now) {
  ENetList* sent = &peer->sentReliableCommands;
  for (ENetListIterator node = enet_list_begin(sent); node != enet_list_end(sent); node = enet_list_next(node))
    if (ENET_TIME_DIFFERENCE(now, command_of(node)->sentTime) >= command_of(node)->roundTripTimeout) return true;
  return false;
}

}  // namespace

void look_for_resends_when_due(ENetHost* host, resendwatch& watch) {
  if (!host) return;
  if (watch.silent.size() != host->peerCount) watch.silent.assign(host->peerCount, false);
  const enet_uint32 now = enet_time_get();
  for (size_t slot = 0; slot < host->peerCount; ++slot) {
    ENetPeer* peer = host->peers + slot;
    if (peer->state != ENET_PEER_STATE_CONNECTED && peer->state != ENET_PEER_STATE_DISCONNECT_LATER) {
      watch.silent[slot] = false;
      continue;
    }
    // The wait ENet gives a packet sent now; the other side is heard from when an acknowledgement came within it.
    const enet_uint32 wait = peer->roundTripTime + 4 * peer->roundTripTimeVariance;
    const bool heard = ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime) < wait;
    if (!heard && any_due(peer, now)) watch.silent[slot] = true;
    const bool back = heard && watch.silent[slot];
    if (back) watch.silent[slot] = false;
    // While the other side acknowledges, a lost packet goes again after one wait, then every two; the first
    // acknowledgement after a silence brings the waits that doubled in it back to one.
    const enet_uint32 longest = back ? wait : 2 * wait;
    ENetList* sent = &peer->sentReliableCommands;
    for (ENetListIterator node = enet_list_begin(sent); node != enet_list_end(sent); node = enet_list_next(node)) {
      ENetOutgoingCommand* command = command_of(node);
      if (heard && command->roundTripTimeout > longest) command->roundTripTimeout = longest;
      const enet_uint32 due = command->sentTime + command->roundTripTimeout;
      if (ENET_TIME_LESS(due, peer->nextTimeout)) peer->nextTimeout = due;
    }
  }
}

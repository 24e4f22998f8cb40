// Resends on an ENet host's connections at the moment each packet is due.
#pragma once

#include <enet/enet.h>

#include <vector>

// ENet doubles the wait of a packet at every resend and looks for packets to send again only once the oldest
// unacknowledged packet of a connection is due. After an outage the waits have grown to seconds: a packet lost
// after the line is back would wait as long, or longer behind an old packet whose acknowledgements were lost,
// the game stalls meanwhile, and when the look comes at last a packet lost so long ago makes ENet give the
// connection up. Called before each service of the host: each connection is looked at as soon as one of its
// packets is due, and when the other side acknowledges again after a silence in which packets were sent again,
// their waits go back to the connection's round trip. A packet lost while acknowledgements come goes again
// after one round trip, then every two: a packet that keeps failing costs half the resends, and each of its
// sendings after the second comes that much later.
struct resendwatch {
  // By connection (its place in the host's peers): whether it was found silent with packets due, so that the
  // waits they were given then are cut when it is heard again.
  std::vector<bool> silent;
};

void look_for_resends_when_due(ENetHost* host, resendwatch& watch);

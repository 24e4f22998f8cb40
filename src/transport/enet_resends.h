// Resends on an ENet host's connections at the moment each packet is due.
#pragma once

#include <enet/enet.h>

// ENet doubles the wait of a packet at every resend and looks for packets to send again only once the oldest
// unacknowledged packet of a connection is due. After an outage the waits have grown to seconds: a packet lost
// after the line is back would wait as long, or longer behind an old packet whose acknowledgements were lost,
// the game stalls meanwhile, and when the look comes at last a packet lost so long ago makes ENet give the
// connection up. Called before each service of the host: while the other side acknowledges, no packet waits
// longer than the connection's round trip allows, and each connection is looked at as soon as one of its
// packets is due.
void look_for_resends_when_due(ENetHost* host);

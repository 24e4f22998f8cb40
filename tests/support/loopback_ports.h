// Ports for tests that play over the loopback: free at the moment they are asked for, whatever else runs on
// the machine, and not the same in test programs that run side by side.
#pragma once

#include <cstdint>
#include <vector>

// `count` distinct UDP ports on 127.0.0.1, in ascending order. The system gives each one to a socket bound to
// port 0; all of them stay bound until the last is found, so that none is given twice, and they are free
// again when the call returns. Fails the test (and gives fewer) when no socket can be bound.
std::vector<uint16_t> free_loopback_ports(int count);

// One UDP port that is free on every one of `addresses` (distinct, in host order, all on the loopback's 127.0.0.0/8),
// for tests whose players and relays each have an address of their own and share the port. The system gives
// it to a socket bound to port 0 on the first address; it is taken once it binds on all the others too, and
// is free again on all of them when the call returns. 0, and a failure of the test, when none is found or an
// address is not on the loopback.
uint16_t free_loopback_port(const std::vector<uint32_t>& addresses);

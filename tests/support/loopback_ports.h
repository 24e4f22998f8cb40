// Ports for tests that play over the loopback: free at the moment they are asked for, whatever else runs on
// the machine, and not the same in test programs that run side by side.
#pragma once

#include <cstdint>
#include <vector>

// `count` distinct UDP ports on 127.0.0.1, in ascending order. The system gives each one to a socket bound to
// port 0; all of them stay bound until the last is found, so that none is given twice, and they are free
// again when the call returns. Fails the test (and gives fewer) when no socket can be bound.
std::vector<uint16_t> free_loopback_ports(int count);

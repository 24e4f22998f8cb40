// The transport interface: one table of operations, filled by the UDP transport and by the ENet transport,
// and the control block both of them keep.
#pragma once

#include <cstdint>

#include "platform/transport_choice.h"

struct gcomtype {
  int16_t reserved0;
  int16_t request;  // 1 send to peer, 2 receive, 3 send to all, 4 to all but self, 5 nothing
  int16_t peer;
  int16_t length;
  int16_t myconnectindex;
  int16_t playertotal;
  int16_t reserved12;
  int16_t reserved14;
  uint8_t data[2048];
  int32_t reserved2064;
};
static_assert(sizeof(gcomtype) == 2068);

// Each operation passes its arguments to the selected transport (`net_transport`) and returns its result;
// with no valid selection it does nothing and gives 0.
void net_startup(uint8_t a, uint8_t b, uint8_t c);
void net_shutdown();
void net_send(int32_t other, const void* data, int32_t length);
int16_t net_receive(int16_t* sender, void* buffer);
void net_send_goodbye();
int32_t net_output_backlog();
uint16_t net_crc16(const void* data, int32_t length);
void net_crc_table_init();
void net_send_command(int32_t other, const void* data, int32_t length, int32_t request);
void net_gcom_command();
void net_level_reset_stub();
void net_set_timeouts_stub(int32_t a, int32_t b);
void net_game_setup_stub();
int16_t net_unused_call(int16_t value);
// Whether the transport has given up on another player while the game runs: its port refused our datagrams,
// or its connection was closed or timed out. Nothing more comes from it.
bool net_peer_gone(int32_t other);

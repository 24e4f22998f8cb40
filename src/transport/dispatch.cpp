// The switch between the two transports: each network operation reaches the selected one unchanged.
#include "transport/dispatch.h"

#include "transport/stable.h"
#include "transport/transport.h"
#include "transport/udp.h"

// Forwards each network call through a table of function pointers, looked up afresh by
// selected_transport every time. A change of net_transport or of the replacement thus takes effect
// at the next call, without starting or shutting down either side. With no table selected, calls
// do nothing and those with a result return 0 or false. The tables are filled by position, so
// their order must follow transportops.
const transportops udp_transport = {
    udp_startup,           udp_shutdown,        udp_send,           udp_receive,      udp_send_goodbye,
    udp_output_backlog,    udp_crc16,           udp_send_command,   udp_gcom_command, udp_level_reset_stub,
    udp_set_timeouts_stub, udp_game_setup_stub, udp_crc_table_init, udp_unused_call,  udp_peer_gone,
};

const transportops stable_transport = {
    stable_startup,           stable_shutdown,     stable_send,           stable_receive,      stable_send_goodbye,
    stable_output_backlog,    stable_crc16,        stable_send_command,   stable_gcom_command, stable_level_reset_stub,
    stable_set_timeouts_stub, udp_game_setup_stub, stable_crc_table_init, stable_unused_call,  stable_peer_gone,
};

namespace {
const transportops* replacement = nullptr;
}  // namespace

// Only the pointer is kept: the table must outlive its use here, until another call replaces it.
void replace_transport(const transportops* ops) { replacement = ops; }

const transportops* selected_transport() {
  // A replacement wins over any net_transport, even a value that names no transport.
  if (replacement) return replacement;
  switch (net_transport) {
    case 0:
      return &udp_transport;
    case 1:
      return &stable_transport;
    default:
      return nullptr;
  }
}

void net_startup(uint8_t a, uint8_t b, uint8_t c) {
  if (const transportops* t = selected_transport()) t->startup(a, b, c);
}
void net_shutdown() {
  if (const transportops* t = selected_transport()) t->shutdown();
}
void net_send(int32_t other, const void* data, int32_t length) {
  if (const transportops* t = selected_transport()) t->send(other, data, length);
}
// A result of 0 for want of a transport leaves sender and buffer unwritten.
int16_t net_receive(int16_t* sender, void* buffer) {
  const transportops* t = selected_transport();
  return t ? t->receive(sender, buffer) : 0;
}
void net_send_goodbye() {
  if (const transportops* t = selected_transport()) t->send_goodbye();
}
int32_t net_output_backlog() {
  const transportops* t = selected_transport();
  return t ? t->output_backlog() : 0;
}
uint16_t net_crc16(const void* data, int32_t length) {
  const transportops* t = selected_transport();
  return t ? t->crc16(data, length) : 0;
}
void net_crc_table_init() {
  if (const transportops* t = selected_transport()) t->crc_table_init();
}
void net_send_command(int32_t other, const void* data, int32_t length, int32_t request) {
  if (const transportops* t = selected_transport()) t->send_command(other, data, length, request);
}
void net_gcom_command() {
  if (const transportops* t = selected_transport()) t->gcom_command();
}
void net_level_reset_stub() {
  if (const transportops* t = selected_transport()) t->level_reset();
}
void net_set_timeouts_stub(int32_t a, int32_t b) {
  if (const transportops* t = selected_transport()) t->set_timeouts(a, b);
}
void net_game_setup_stub() {
  if (const transportops* t = selected_transport()) t->game_setup();
}
int16_t net_unused_call(int16_t value) {
  const transportops* t = selected_transport();
  return t ? t->unused_call(value) : 0;
}

bool net_peer_gone(int32_t other) {
  const transportops* t = selected_transport();
  // peer_gone is the one entry tested for null, so a replacement table may leave it out and no
  // peer counts as gone; the other entries are called untested and must be set if used.
  return t && t->peer_gone && t->peer_gone(other);
}

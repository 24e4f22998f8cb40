// The stable transport over ENet: the operations that the transport dispatch passes the game's network calls to.
#pragma once

#include <cstdint>

// The one-byte message with which each player says, once the order is known, that it is ready to play.
inline constexpr uint8_t stable_ready_mark = 0xF4;

void stable_startup(uint8_t a, uint8_t b, uint8_t c);
void stable_shutdown();
void stable_send(int32_t other, const void* data, int32_t length);
int16_t stable_receive(int16_t* sender, void* buffer);
void stable_send_goodbye();
int32_t stable_output_backlog();
uint16_t stable_crc16(const void* data, int32_t length);
void stable_send_command(int32_t other, const void* data, int32_t length, int32_t command);
void stable_gcom_command();
void stable_level_reset_stub();
void stable_set_timeouts_stub(int32_t a, int32_t b);
void stable_crc_table_init();
int16_t stable_unused_call(int16_t value);
bool stable_peer_gone(int32_t other);

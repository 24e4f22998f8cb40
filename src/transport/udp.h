// The UDP peer-to-peer transport: the operations that the transport dispatch passes the game's network calls to.
#pragma once

#include <cstdint>

// Set from the command line: the players of the file are greeted one at a time, in its order.
extern uint8_t stunmode;

void udp_startup(uint8_t a, uint8_t b, uint8_t c);
void udp_shutdown();
void udp_send(int32_t other, const void* data, int32_t length);
int16_t udp_receive(int16_t* sender, void* buffer);
void udp_send_goodbye();
int32_t udp_output_backlog();
uint16_t udp_crc16(const void* data, int32_t length);
void udp_send_command(int32_t other, const void* data, int32_t length, int32_t command);
void udp_gcom_command();
void udp_level_reset_stub();
void udp_set_timeouts_stub(int32_t a, int32_t b);
void udp_crc_table_init();
int16_t udp_unused_call(int16_t value);
void udp_game_setup_stub();
bool udp_peer_gone(int32_t other);

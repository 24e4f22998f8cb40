// The two checksums of the program: CRC-32 (files, scripts, songs) and CRC-16 (the map checksum).
#pragma once

#include <cstddef>
#include <cstdint>

// The reflected CRC-32 of polynomial 0xEDB88320, continued from a previous value (0 to start), so that a
// file read in pieces gives the value of one call over the whole.
uint32_t crc32update(const void* data, size_t length, uint32_t previous);
uint32_t crc32block(const void* data, size_t length);
void crc32maketable(uint32_t table[256]);

// X-25 (reflected 0x1021, start 0xFFFF, final complement) with its two bytes exchanged. Only the low 16 bits
// of the length count; maps rely on that.
uint16_t crc16block(const void* data, size_t length);

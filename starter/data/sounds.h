// The synthesized sound effects, as VOC and WAV files.
#pragma once

#include "starter/builders/group_archive.h"

namespace starter {

std::vector<ArchiveEntry> sound_files();

// The sound files of the data set, by name; USER.CON names them.
std::vector<uint8_t> voc_file(const std::vector<uint8_t>& samples, int32_t rate);
std::vector<uint8_t> voc16_file(const std::vector<int16_t>& samples, int32_t rate);
std::vector<uint8_t> wav_file(const std::vector<uint8_t>& samples, int32_t rate);
std::vector<uint8_t> wav16_file(const std::vector<int16_t>& samples, int32_t rate);

}  // namespace starter

namespace starter {

// "BRAX.RTS": eleven lumps, the first no taunt, then ten short taunts (loose, beside the archive).
std::vector<uint8_t> taunt_file();

}  // namespace starter

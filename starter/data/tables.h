// "tables.dat": the sine and arctangent tables, the engine's two text fonts and the brightness curves.
#pragma once

#include <cstdint>
#include <vector>

namespace starter {

std::vector<uint8_t> tables_file();

}  // namespace starter

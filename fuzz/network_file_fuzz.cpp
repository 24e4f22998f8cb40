// The network file's parser on arbitrary text: it gives a file of at most 15 players and valid modes, or
// logs what it refused; never a crash or a read past the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "transport/network_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const networkfile file = parse_network_file(text);
  if (file.allowed.size() > static_cast<size_t>(max_allowed)) std::abort();
  for (const netaddress& address : file.allowed) (void)address_text(address);
  (void)address_text(file.interface_address);
  // The first line on its own, as an address.
  (void)parse_address(text.substr(0, text.find('\n')));
  return 0;
}

// libFuzzer target for the wire decoder: any bytes must decode cleanly or fail with a reason,
// and whatever decodes must encode again to bytes that decode to the same message.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = network::wire::Decode(bytes);
  if (!decoded) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  auto again = network::wire::Encode(*decoded.message);
  if (!again) std::abort();
  auto second = network::wire::Decode(*again);
  if (!second || !(*second.message == *decoded.message)) std::abort();
  return 0;
}

// libFuzzer target for the wire decoder: any bytes must decode cleanly or fail with a reason,
// and whatever decodes must encode again to bytes that decode to the same message. The state
// stream's decoders take the same bytes, split as a batch of messages: each a stream batch
// rebuilt against what the ones before it left, or an acknowledgement; whatever they rebuild
// must be a state update the codec can carry.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/stream_codec.h"
#include "platform/net/stream_receiver.h"

namespace {

void StreamDecoders(std::string_view bytes) {
  std::vector<std::string_view> messages;
  if (!network::wire::SplitBatch(bytes, messages)) messages = {bytes};
  network::StreamReceiver receiver;
  for (std::string_view m : messages) {
    std::string why;
    if (!network::wire::DecodeStreamAck(m, &why) && why.empty()) std::abort();
    std::vector<network::wire::StateEvent> updates;
    why.clear();
    if (!receiver.Receive(m, updates, why) && why.empty()) std::abort();
    for (const auto& u : updates)
      if (!network::wire::Encode(u)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StreamDecoders(bytes);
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

#include "support/wire_sizes.h"

#include <algorithm>
#include <string>

#include "platform/net/codec.h"

namespace test_support {
namespace {

// Appends values of `need` bytes in all: texts cost 3 bytes beyond their length, a bool 2,
// an empty value 1.
void Pad(engine::ValueList& values, size_t need) {
  constexpr size_t kTextOverhead = 3;
  while (need > kTextOverhead) {
    size_t n = std::min(need - kTextOverhead, network::wire::kMaxStringBytes);
    values.push_back(std::string(n, 'x'));
    need -= kTextOverhead + n;
  }
  // Built in place: moving a temporary value into the list makes the optimiser warn about the
  // variant alternatives it does not hold.
  if (need == 3) values.emplace_back(std::string());
  if (need == 2) values.emplace_back(true);
  if (need == 1) values.emplace_back();
}

template <class M, class F>
M OfSize(M m, size_t bytes, F values) {
  // Encoded without the size check: the bare message is far below any limit.
  size_t bare = network::wire::Encode(m)->size();
  if (bytes > bare) Pad(values(m), bytes - bare);
  return m;
}

}  // namespace

network::wire::Rpc RpcOfSize(size_t bytes, int viewId) {
  return OfSize(network::wire::Rpc{viewId, "Deal", {}, 0}, bytes, [](auto& m) -> engine::ValueList& { return m.args; });
}

network::wire::Instantiate InstantiateOfSize(size_t bytes, int viewId) {
  return OfSize(network::wire::Instantiate{viewId, false, "Map/MapElement", {}, engine::Quat::Identity(), 0, {}, 0},
                bytes, [](auto& m) -> engine::ValueList& { return m.data; });
}

}  // namespace test_support

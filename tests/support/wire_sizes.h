#pragma once
// Messages of an exact encoded size, for tests of the size limits: the list of values is
// padded with texts (and one short value) until the message has exactly `bytes` bytes.
#include <cstddef>

#include "platform/net/message.h"

namespace test_support {

network::wire::Rpc RpcOfSize(size_t bytes, int viewId = 100001);
network::wire::Instantiate InstantiateOfSize(size_t bytes, int viewId = 100001);

}  // namespace test_support

#pragma once
// Several messages in one datagram: on ENet each packet carries one or more messages, each
// preceded by its length as an unsigned varint (docs/protocol.md, "On ENet"). Sending one
// packet per receiver per tick rather than one per message saves a packet header, a command
// header and, mostly, a system call per message.
#include <string>
#include <string_view>
#include <vector>

namespace network::wire {

// Appends one message with its length.
void AppendToBatch(std::string& batch, std::string_view message);
// The bytes a message of `messageBytes` takes in a batch.
size_t FramedSize(size_t messageBytes);
// The messages of a batch, in order; false (and `out` incomplete) when the framing is
// broken: an empty message, a length past the end or a length that does not end.
bool SplitBatch(std::string_view batch, std::vector<std::string_view>& out);

}  // namespace network::wire

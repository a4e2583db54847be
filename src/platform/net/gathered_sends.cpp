#include "platform/net/gathered_sends.h"

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace network::enet {
namespace {

thread_local GatheredSends* gathering = nullptr;

// At most this many datagrams go in one call (the kernel's own limit is 1024).
constexpr size_t kMostPerCall = 256;

sockaddr_in SocketAddress(uint32_t ip, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = ip;
  to.sin_port = port;
  return to;
}

}  // namespace

// A thread gathers every round: the buffers of its last gathering serve the next one.
struct GatheredSends::Spare {
  std::string bytes;
  std::vector<Datagram> datagrams;
  std::vector<sockaddr_in> to;
  std::vector<iovec> parts;
  std::vector<mmsghdr> messages;
};

GatheredSends::Spare& GatheredSends::ThreadSpare() {
  thread_local Spare spare;
  return spare;
}

GatheredSends::GatheredSends(int socket, std::span<const int> sameAddress)
    : socket_(socket), sameAddress_(sameAddress), outer_(gathering) {
  gathering = this;
  Spare& spare = ThreadSpare();
  bytes_.swap(spare.bytes);
  datagrams_.swap(spare.datagrams);
}

GatheredSends::~GatheredSends() {
  Send();
  gathering = outer_;
  Spare& spare = ThreadSpare();
  bytes_.swap(spare.bytes);
  datagrams_.swap(spare.datagrams);
}

GatheredSends* GatheredSends::On(int socket) {
  for (GatheredSends* g = gathering; g; g = g->outer_)
    if (g->socket_ == socket ||
        std::find(g->sameAddress_.begin(), g->sameAddress_.end(), socket) != g->sameAddress_.end())
      return g;
  return nullptr;
}

size_t GatheredSends::Add(uint32_t ip, uint16_t port, const void* parts, size_t count) {
  size_t offset = bytes_.size();
  const auto* buffers = static_cast<const ENetBuffer*>(parts);
  for (size_t i = 0; i < count; ++i) bytes_.append(static_cast<const char*>(buffers[i].data), buffers[i].dataLength);
  datagrams_.push_back({ip, port, offset, bytes_.size() - offset});
  return bytes_.size() - offset;
}

// A datagram the kernel refuses is left out, as a failed send of ENet's is; when the socket's
// buffer is full, the rest go through the next socket of the same address, and when all are
// full, they are lost, as they would be on a congested link.
void GatheredSends::Send() {
  Spare& spare = ThreadSpare();
  std::vector<sockaddr_in>& to = spare.to;
  std::vector<iovec>& parts = spare.parts;
  std::vector<mmsghdr>& messages = spare.messages;
  size_t perCall = std::min(datagrams_.size(), kMostPerCall);
  to.resize(perCall);
  parts.resize(perCall);
  messages.resize(perCall);
  int through = socket_;
  size_t next = 0;  // in sameAddress_, once `through` is full
  for (size_t first = 0; first < datagrams_.size();) {
    size_t n = std::min(datagrams_.size() - first, kMostPerCall);
    for (size_t i = 0; i < n; ++i) {
      const Datagram& d = datagrams_[first + i];
      to[i] = SocketAddress(d.ip, d.port);
      parts[i] = {bytes_.data() + d.offset, d.length};
      messages[i] = {};
      messages[i].msg_hdr.msg_name = &to[i];
      messages[i].msg_hdr.msg_namelen = sizeof to[i];
      messages[i].msg_hdr.msg_iov = &parts[i];
      messages[i].msg_hdr.msg_iovlen = 1;
    }
    int sent = sendmmsg(through, messages.data(), static_cast<unsigned>(n), MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      while (next < sameAddress_.size() && sameAddress_[next] == through) ++next;
      if (next == sameAddress_.size()) break;
      through = sameAddress_[next++];
      continue;
    }
    first += sent > 0 ? static_cast<size_t>(sent) : 1;
  }
  bytes_.clear();
  datagrams_.clear();
}

}  // namespace network::enet

// ENet's datagram send, as its library's: a would-block is 0, an error -1, else the bytes sent.
extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                                size_t count) {
  uint32_t ip = address ? address->host : 0;
  uint16_t port = address ? htons(address->port) : 0;
  if (auto* gathered = network::enet::GatheredSends::On(socket); gathered && address)
    return static_cast<int>(gathered->Add(ip, port, buffers, count));
  msghdr message{};
  sockaddr_in to = network::enet::SocketAddress(ip, port);
  if (address) {
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
  }
  message.msg_iov = reinterpret_cast<iovec*>(const_cast<ENetBuffer*>(buffers));
  message.msg_iovlen = count;
  ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
  if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  return static_cast<int>(sent);
}

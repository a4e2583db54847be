// The client's link: opening and closing it, the outgoing queue, receiving and decoding,
// time-outs, keep-alive probes and the clock synchronisation.
#include <algorithm>

#include "platform/net/client_impl.h"
#include "platform/net/codec.h"
#include "platform/net/loopback.h"

namespace network {
namespace {
constexpr double kPingInterval = 1.0;
constexpr double kFirstPingsInterval = 0.25;  // faster probes until the clock has settled
constexpr int kSettlingProbes = 4;
}  // namespace

bool Client::Impl::OpenLink(const std::string& requestedRegion) {
  lastRegion = requestedRegion;
  goodbyeReceived = false;
  state = ClientState::ConnectingToMaster;
  std::string resolved;
  if (online) link = online->Open(requestedRegion, resolved);
  if (!link) {
    // Nothing answers for that region (or there is no online backend): reported like a
    // refused connection, on the next dispatch.
    ReportLocally(wire::Disconnected{DisconnectCause::Other});
    return true;
  }
  region = resolved;
  lastHeard = Now();
  ResetClock();
  Queue(wire::Hello{settings.appId, gameVersion, nickName});
  return true;
}

void Client::Impl::OpenLoopback() {
  goodbyeReceived = false;
  region.clear();
  link = std::make_unique<LoopbackTransport>([this] { return Now(); });
  state = ClientState::ConnectingToMaster;
  lastHeard = Now();
  ResetClock();
  Queue(wire::Hello{settings.appId, gameVersion, nickName});
}

// Every service keeps a clock of its own (a relay counts from its start, the local room from
// this world's): what the last one said means nothing to the next.
void Client::Impl::ResetClock() {
  offset = 0;
  synced = false;
  bestRtt = std::numeric_limits<double>::infinity();
  lastTime = 0;
  nextPing = Now();
  probes = 0;
}

void Client::Impl::CloseLink(bool sayBye) {
  if (!link) return;
  if (sayBye) {
    outbox.push_back(wire::Bye{});
    Flush();
  }
  outbox.clear();
  link->Close();
  link.reset();
}

void Client::Impl::Queue(const wire::Message& message) { outbox.push_back(message); }

void Client::Impl::Flush() {
  if (!link) return outbox.clear();
  for (const auto& m : outbox) {
    std::string error;
    auto bytes = wire::Encode(m, &error);
    if (!bytes) {
      engine::LogError("cannot send ", wire::TypeName(m), ": ", error);
      continue;
    }
    link->Send(std::move(*bytes), wire::IsReliable(m) ? Delivery::Reliable : Delivery::Unreliable);
  }
  outbox.clear();
  link->Flush();
}

void Client::Impl::Pump(double now) {
  while (link) {
    auto bytes = link->Receive();
    if (!bytes) break;
    lastHeard = now;
    auto decoded = wire::Decode(*bytes);
    if (!decoded) {
      engine::LogWarning("network: dropped a bad message from the service: ", decoded.error);
      continue;
    }
    wire::Message& m = *decoded.message;
    if (!wire::FromService(m)) {
      engine::LogWarning("network: dropped a client message from the service: ", wire::TypeName(m));
      continue;
    }
    // The clock keeps running while dispatch is held.
    if (auto pong = std::get_if<wire::Pong>(&m)) {
      OnPong(*pong, now);
      continue;
    }
    if (std::holds_alternative<wire::Refused>(m) || std::holds_alternative<wire::Disconnected>(m))
      goodbyeReceived = true;
    inbox.push_back(std::move(m));
  }
}

void Client::Impl::CheckLink(double now) {
  if (!link) return;
  LinkStatus status = link->Status();
  if (status == LinkStatus::Broken) {
    CloseLink(false);
    engine::LogWarning("network: the link to the service broke (its acknowledgements stopped)");
    ReportLocally(wire::Disconnected{DisconnectCause::Exception});
  } else if (status == LinkStatus::Closed) {
    bool greeted = state != ClientState::ConnectingToMaster;
    CloseLink(false);
    // Closed with a reason already queued: that reason is the cause.
    if (goodbyeReceived) return;
    const char* why =
        greeted ? "the service closed the link without a reason" : "the link to the service did not come up";
    if (RetryRejoin(why)) return;
    engine::LogWarning("network: ", why);
    ReportLocally(wire::Disconnected{DisconnectCause::Other});
  } else if (!offline && now - lastHeard > Client::kConnectionTimeout) {
    // Only a remote service can fall silent: the local room answers inside this client, and
    // it says nothing while nothing is asked of it.
    CloseLink(false);
    engine::LogWarning("network: nothing heard from the service for ", Client::kConnectionTimeout, " s");
    ReportLocally(wire::Disconnected{DisconnectCause::ClientTimeout});
  }
}

// A lost room is worth a few more tries before the game hears that the service is not there.
bool Client::Impl::RetryRejoin(const char* why) {
  if (!rejoin || rejoin->retriesLeft == 0) return false;
  --rejoin->retriesLeft;
  engine::LogWarning("network: ", why, "; trying again to rejoin the room (", rejoin->retriesLeft, " more tries)");
  OpenLink(lastRegion);
  return true;
}

void Client::Impl::KeepAlive(double now) {
  if (!link || offline || now < nextPing) return;
  Queue(wire::Ping{now});
  nextPing = now + (bestRtt == std::numeric_limits<double>::infinity() || probes < kSettlingProbes ? kFirstPingsInterval
                                                                                                   : kPingInterval);
  ++probes;
}

bool Client::Impl::Asleep(double now) const { return paused && now - pausedAt > keepAlive; }

void Client::Impl::ReportLocally(wire::Message message) { inbox.push_back(std::move(message)); }

void Client::Impl::OnPong(const wire::Pong& m, double now) {
  double rtt = std::max(0.0, now - m.clientTime);
  lastRtt = rtt;
  // The probe with the shortest round trip has the least asymmetry in it.
  if (rtt <= bestRtt || !synced) {
    bestRtt = rtt;
    offset = m.serverTime + rtt / 2 - now;
    synced = true;
  }
}

}  // namespace network

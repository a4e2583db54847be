// The relay's downstream state stream: updates sent as what changed since an acknowledged
// state are rebuilt bit for bit as the full codec would carry them, through lost, reordered
// and unacknowledged batches; hostile bytes and acknowledgements are refused with a reason.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include "platform/net/batch.h"
#include "platform/net/codec.h"
#include "platform/net/stream_baselines.h"
#include "platform/net/stream_codec.h"
#include "platform/net/stream_receiver.h"

namespace network {
namespace {

using engine::Vec3;
using wire::StateEvent;

// Messages held for a flush: the updates' bytes, each with its decoded state when `states`
// has one (as the server hands them down), else to be decoded by the flush.
std::vector<HeldMessage> Held(const std::vector<std::string>& bytes,
                              const std::vector<std::shared_ptr<const DecodedState>>& states = {}) {
  std::vector<HeldMessage> held;
  for (size_t i = 0; i < bytes.size(); ++i) held.push_back({bytes[i], i < states.size() ? states[i].get() : nullptr});
  return held;
}

// The stream batches one flush of `relay` makes. `reused` holds what earlier flushes made, as
// the network thread's buffer does; only this flush's batches are returned.
std::vector<std::string> Carry(StreamBaselines& relay, std::vector<HeldMessage> held, StreamBatches& reused) {
  size_t before = reused.Count();
  relay.Carry(held, reused);
  EXPECT_TRUE(held.empty());  // every update went into the stream
  std::vector<std::string> batches;
  for (size_t i = before; i < reused.Count(); ++i) batches.emplace_back(reused[i]);
  return batches;
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

testing::AssertionResult SameBits(const StateEvent& a, const StateEvent& b) {
  auto vec = [](const Vec3& x, const Vec3& y) {
    return SameBits(x.x, y.x) && SameBits(x.y, y.y) && SameBits(x.z, y.z);
  };
  bool params = a.state.animator.size() == b.state.animator.size();
  for (size_t i = 0; params && i < a.state.animator.size(); ++i) {
    const auto &p = a.state.animator[i], &q = b.state.animator[i];
    params = p.index == q.index && p.value.index() == q.value.index() &&
             (std::holds_alternative<float>(p.value) ? SameBits(std::get<float>(p.value), std::get<float>(q.value))
                                                     : p.value == q.value);
  }
  if (a.viewId == b.viewId && a.sender == b.sender && a.sentAt == b.sentAt && vec(a.state.first, b.state.first) &&
      vec(a.state.second, b.state.second) && params)
    return testing::AssertionSuccess();
  auto text = [](const StateEvent& e) {
    std::ostringstream s;
    s.precision(9);
    s << e.viewId << "/" << e.sender << " @" << e.sentAt << " (" << e.state.first.x << " " << e.state.first.y << " "
      << e.state.first.z << ") (" << e.state.second.x << " " << e.state.second.y << " " << e.state.second.z << ") "
      << e.state.animator.size() << " params";
    return s.str();
  };
  return testing::AssertionFailure() << text(a) << " is not " << text(b);
}

// What the full codec delivers of an update: the reference a rebuilt one must equal.
StateEvent Carried(const StateEvent& e) { return std::get<StateEvent>(*wire::Decode(*wire::Encode(e)).message); }

const std::vector<AnimatorParameter> kParams = {{0, true},  {1, false}, {2, false}, {3, false},
                                                {4, false}, {5, false}, {6, 0},     {7, 1.f}};
StateEvent Running(float x, double at) { return {100001, 1, at, {{4.6f, 90, 0}, {x, -2.5f, 1.25f}, kParams}}; }
StateEvent With(StateEvent e, const std::function<void(StateEvent&)>& change) {
  change(e);
  return e;
}

TEST(StateStreamCodec, ChangesRebuildTheFullCodecsUpdateBitForBit) {
  const StateEvent base = Running(61.27f, 12.3);
  struct Case {
    const char* what;
    StateEvent update;
  };
  const float huge = 3e12f, odd = 0.1234567f;
  const Case cases[] = {
      {"unchanged but its time", With(base, [](StateEvent& e) { e.sentAt = 12.4; })},
      {"ran on", Running(61.73f, 12.4)},
      {"ran back across zero", With(base, [](StateEvent& e) { e.state.second.x = -0.04f; })},
      {"teleported far", With(base,
                              [](StateEvent& e) {
                                e.state.second = {-1234.56f, 80.01f, -999.99f};
                              })},
      {"no decimal form", With(base, [&](StateEvent& e) { e.state.second.z = odd; })},
      {"too large for units", With(base, [&](StateEvent& e) { e.state.first.x = huge; })},
      {"stopped", With(base,
                       [](StateEvent& e) {
                         e.state.first = {0, 90, 0}, e.state.animator[7].value = 0.f;
                       })},
      {"negative zero", With(base, [](StateEvent& e) { e.state.first.x = -0.f; })},
      {"grab mode", With(base,
                         [](StateEvent& e) {
                           e.state.first = {-90, 270, 200001};
                         })},
      {"a parameter changed kind", With(base, [](StateEvent& e) { e.state.animator[6].value = true; })},
      {"parameters added", With(base,
                                [](StateEvent& e) {
                                  e.state.animator.push_back({9, -3});
                                })},
      {"parameters gone", With(base, [](StateEvent& e) { e.state.animator.clear(); })},
      {"every parameter changed", With(base,
                                       [](StateEvent& e) {
                                         for (auto& p : e.state.animator) p.value = 2.5f;
                                       })},
      {"sender switched", With(base, [](StateEvent& e) { e.sender = 7; })},
      {"sent before its baseline", With(base, [](StateEvent& e) { e.sentAt = 11.9; })},
      {"a year later", With(base, [](StateEvent& e) { e.sentAt = 3.2e7; })},
  };
  const StateEvent bases[] = {base, With(base, [&](StateEvent& e) { e.state.second = {huge, odd, -huge}; })};
  for (const StateEvent& from : bases)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::string error;
      auto entry = wire::EncodeChangeEntry(c.update, from, 3, &error);
      ASSERT_TRUE(entry) << error;
      auto batch = wire::DecodeStreamBatch(
          wire::StreamBatchHeader(9) + *entry,
          [&](int id, int age) { return id == c.update.viewId && age == 3 ? &from : nullptr; }, &error);
      ASSERT_TRUE(batch) << error;
      ASSERT_EQ(batch->updates.size(), 1u);
      ASSERT_TRUE(batch->updates[0].update) << batch->updates[0].skipped;
      EXPECT_TRUE(SameBits(*batch->updates[0].update, Carried(c.update)));
    }
}

TEST(StateStreamCodec, ARunningAvatarsChangeIsAFewBytes) {
  auto whole = wire::EncodeWholeEntry(Running(61.27f, 12.3));
  auto ran = wire::EncodeChangeEntry(Running(61.73f, 12.4), Running(61.27f, 12.3), 1);
  auto stood = wire::EncodeChangeEntry(With(Running(61.27f, 12.4), [](StateEvent& e) { e.state.first.x = 0; }),
                                       With(Running(61.27f, 12.3), [](StateEvent& e) { e.state.first.x = 0; }), 1);
  ASSERT_TRUE(whole && ran && stood);
  // id 3, age 1, what changed 1, time 2, then the three differences of the position.
  EXPECT_EQ(ran->size(), 10u);
  EXPECT_EQ(stood->size(), 7u);
  EXPECT_GT(whole->size(), 2 * ran->size());
}

TEST(StateStreamCodec, RefusesWhatItCannotCarry) {
  StateEvent nan =
      With(Running(1, 1), [](StateEvent& e) { e.state.second.y = std::numeric_limits<float>::quiet_NaN(); });
  EXPECT_FALSE(wire::EncodeWholeEntry(nan));
  EXPECT_FALSE(wire::EncodeChangeEntry(nan, Running(1, 1), 1));
  EXPECT_FALSE(wire::EncodeChangeEntry(Running(1, 1), Running(1, 1), 0));
  EXPECT_FALSE(wire::EncodeChangeEntry(Running(1, 1), Running(1, 1), wire::kMostBaseAge + 1));
  EXPECT_FALSE(wire::EncodeChangeEntry(With(Running(1, 1), [](StateEvent& e) { e.sentAt = 2e12; }), Running(1, 1), 1));
}

TEST(StateStreamCodec, HostileBatchesAreRefusedWithAReason) {
  const StateEvent base = Running(61.27f, 12.3);
  auto lookup = [&](int, int) { return &base; };
  std::string batch =
      wire::StreamBatchHeader(4) + *wire::EncodeWholeEntry(base) +
      *wire::EncodeChangeEntry(With(base, [](StateEvent& e) { e.state.animator[7].value = 0.5f; }), base, 1);
  std::string error;
  ASSERT_TRUE(wire::DecodeStreamBatch(batch, lookup, &error)) << error;
  // Every cut is refused (or, at an entry's end, reads the entries before it), never read past.
  for (size_t n = 0; n < batch.size(); ++n) {
    auto cut = wire::DecodeStreamBatch(batch.substr(0, n), lookup, &error);
    if (cut) {
      EXPECT_LT(cut->updates.size(), 2u);
    }
  }
  std::string head = wire::StreamBatchHeader(4) + *wire::EncodeChangeEntry(Running(61.73f, 12.4), base, 1);
  size_t changeByte = head.size() - 6;  // after the header, id (3 bytes) and age
  ASSERT_EQ(changeByte, 8u);
  struct Bad {
    uint8_t changes;
    const char* why;
  };
  for (Bad bad : {Bad{25, "unknown change encoding"}, Bad{3 << 5, "unknown change encoding"}}) {
    std::string broken = head;
    broken[changeByte] = static_cast<char>(bad.changes);
    EXPECT_FALSE(wire::DecodeStreamBatch(broken, lookup, &error));
    EXPECT_EQ(error, bad.why);
  }
  std::string other = batch;
  other[0] = 3;  // an older version
  EXPECT_FALSE(wire::DecodeStreamBatch(other, lookup, &error));
  EXPECT_FALSE(wire::DecodeStreamBatch(batch + "\x01", lookup, &error));
}

TEST(StateStreamCodec, AChangeThatDoesNotFitItsBaselineIsSkipped) {
  const StateEvent base = Running(61.27f, 12.3);
  auto entry = wire::EncodeChangeEntry(With(base, [](StateEvent& e) { e.state.animator[7].value = 0.5f; }), base, 1);
  const StateEvent fewer = With(base, [](StateEvent& e) { e.state.animator.resize(3); });
  std::string error;
  auto batch = wire::DecodeStreamBatch(
      wire::StreamBatchHeader(4) + *entry + *wire::EncodeWholeEntry(Running(1, 1)), [&](int, int) { return &fewer; },
      &error);
  ASSERT_TRUE(batch) << error;
  ASSERT_EQ(batch->updates.size(), 2u);
  EXPECT_FALSE(batch->updates[0].update);
  EXPECT_EQ(batch->updates[0].skipped, "parameter past the baseline's");
  EXPECT_TRUE(batch->updates[1].update);  // the rest of the batch still reads
  auto missing = wire::DecodeStreamBatch(
      wire::StreamBatchHeader(4) + *entry, [](int, int) { return nullptr; }, &error);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->updates[0].skipped, "baseline not kept");
}

// The network threads whose peers one update goes to ask it for their bodies at once, against
// the baselines their peers acknowledged: each gets the body of its own baseline, made once
// (a body lost in the race would be leaked, and reported as such).
TEST(DecodedStateBodies, ThreadsAskingAtOnceGetTheBodyOfTheirBaseline) {
  const StateEvent bases[] = {Running(61.27f, 12.3), Running(60.81f, 12.2), Running(58.1f, 11.9)};
  for (int round = 0; round < 20; ++round) {
    auto update = DecodeState(*wire::Encode(Running(61.73f, 12.4)));
    ASSERT_TRUE(update);
    constexpr int kThreads = 6;
    std::vector<std::vector<const std::string*>> got(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (++ready; ready < kThreads;) {
        }
        for (int i = 0; i < 4; ++i) {
          int b = (t + i) % 4;  // 3: whole
          got[t].push_back(b == 3 ? update->Body(nullptr, 0) : update->Body(&bases[b], 100 + b));
        }
      });
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t)
      for (int i = 0; i < 4; ++i) {
        int b = (t + i) % 4;
        auto expected = b == 3 ? wire::EncodeWholeBody(update->event) : wire::EncodeChangeBody(update->event, bases[b]);
        ASSERT_TRUE(expected && got[t][i]);
        EXPECT_EQ(*got[t][i], *expected) << "baseline " << b;
      }
  }
}

TEST(StateStreamCodec, AcknowledgementsRoundTripAndGarbageIsRefused) {
  wire::StreamAck ack{0x12345678, 0x80000001};
  EXPECT_EQ(wire::DecodeStreamAck(wire::EncodeStreamAck(ack)), ack);
  std::string error;
  std::string bytes = wire::EncodeStreamAck(ack);
  EXPECT_FALSE(wire::DecodeStreamAck(bytes.substr(0, 9), &error));
  EXPECT_EQ(error, "message truncated");
  EXPECT_FALSE(wire::DecodeStreamAck(bytes + "x", &error));
  EXPECT_FALSE(wire::DecodeStreamAck(wire::StreamBatchHeader(1) + "123456", &error));
}

// A relay's baselines for one peer and that peer's receiver, over a link the test drives:
// each flush makes batches, which the test delivers, drops or holds back.
class StreamLink : public testing::Test {
 protected:
  // The relay flushes these updates; returns the batches it made. `handedOver`: the updates
  // come decoded already, as the server hands them to its network threads.
  std::vector<std::string> Flush(const std::vector<StateEvent>& updates, bool handedOver = false) {
    std::vector<std::string> encoded;
    std::vector<std::shared_ptr<const DecodedState>> states;
    for (const auto& u : updates) {
      encoded.push_back(*wire::Encode(u));
      if (handedOver) states.push_back(DecodeState(encoded.back()));
    }
    if (++flushes % 4 == 0) made.Clear();  // now and then, as the network thread between links
    auto batches = Carry(relay, Held(encoded, states), made);
    for (const auto& u : updates) {
      StateEvent carried = Carried(u);
      sent[{carried.viewId, carried.sentAt}] = carried;
    }
    return batches;
  }
  // The client gets a batch: every update it rebuilds must be one that was sent, bit for bit.
  size_t Deliver(const std::string& batch) {
    std::vector<StateEvent> rebuilt;
    std::string why;
    EXPECT_TRUE(client.Receive(batch, rebuilt, why)) << why;
    for (const auto& u : rebuilt) {
      auto it = sent.find({u.viewId, u.sentAt});
      if (it == sent.end()) {
        ADD_FAILURE() << "rebuilt an update never sent";
        continue;
      }
      EXPECT_TRUE(SameBits(u, it->second));
    }
    received += rebuilt.size();
    return rebuilt.size();
  }
  // The client's acknowledgement, when due, reaches the relay.
  void Acknowledge() {
    now += 1;
    auto ack = client.AckDue(now);
    if (!ack) return;
    std::string packet, refused;
    wire::AppendToBatch(packet, wire::EncodeStreamAck(*ack));
    EXPECT_TRUE(relay.TakeAck(packet, refused));
    EXPECT_EQ(refused, "");
  }
  std::vector<StateEvent> Tick(int n, int objects = 3) {
    std::vector<StateEvent> out;
    for (int id = 0; id < objects; ++id) {
      // The position as the game rounds it, to 0.01.
      StateEvent e = Running(static_cast<float>(std::round(id * 1000 + 46 * n) / 100.0), 20 + 0.1 * n);
      e.viewId = 100001 + id * 100000;
      e.sender = id + 1;
      if (n % 7 == 0) e.state.animator[2].value = true;  // a jump now and then
      out.push_back(e);
    }
    return out;
  }

  StreamBatches made;  // kept from flush to flush, as the network thread's
  size_t flushes = 0;
  StreamBaselines relay;
  StreamReceiver client;
  std::map<std::pair<int, double>, StateEvent> sent;
  size_t received = 0;
  double now = 0;
};

TEST_F(StreamLink, AcknowledgedStatesTurnTheStreamIntoSmallChanges) {
  auto first = Flush(Tick(0));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(Deliver(first[0]), 3u);
  Acknowledge();
  size_t wholeBytes = first[0].size();
  for (int n = 1; n < 40; ++n) {
    auto batches = Flush(Tick(n));
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(Deliver(batches[0]), 3u);
    EXPECT_LT(batches[0].size(), wholeBytes / 2) << "at update " << n;
    Acknowledge();
  }
}

// Updates handed over decoded and updates decoded by the network thread itself make one
// stream: the same bytes as if all were decoded there, changes against baselines of either.
TEST_F(StreamLink, UpdatesHandedOverDecodedMakeTheSameStream) {
  StreamBaselines reference;
  for (int n = 0; n < 30; ++n) {
    std::vector<std::string> encoded;
    for (const auto& u : Tick(n)) encoded.push_back(*wire::Encode(u));
    StreamBatches fresh;
    auto expected = Carry(reference, Held(encoded), fresh);
    auto batches = Flush(Tick(n), n % 3 != 0);
    ASSERT_EQ(batches, expected) << "at update " << n;
    EXPECT_EQ(Deliver(batches[0]), 3u);
    now += 1;
    if (auto ack = client.AckDue(now)) {
      std::string refused;
      EXPECT_TRUE(relay.Acknowledge(*ack, refused));
      EXPECT_TRUE(reference.Acknowledge(*ack, refused));
    }
  }
  // What is handed over is what goes, not decoded again from the bytes.
  StreamBaselines fresh;
  StreamBatches out;
  auto other = DecodeState(*wire::Encode(Tick(41)[0]));
  auto batches = Carry(fresh, Held({*wire::Encode(Tick(40)[0])}, {other}), out);
  auto batch = wire::DecodeStreamBatch(batches.at(0), [](int, int) { return nullptr; });
  ASSERT_TRUE(batch && batch->updates.size() == 1 && batch->updates[0].update);
  EXPECT_TRUE(SameBits(*batch->updates[0].update, Carried(Tick(41)[0])));
}

// A batch carries the low 16 bits of its sequence: a long session passes 65,536 batches in
// minutes, and the stream must keep rebuilding and acknowledging changes past the wrap.
TEST_F(StreamLink, ChangesKeepFlowingPastTheSixteenBitSequenceWrap) {
  // One avatar running back and forth: its states, and so their send times, repeat.
  auto at = [](int n) { return Running(static_cast<float>(std::round(46 * (n % 500)) / 100.0), 20 + 0.1 * (n % 500)); };
  auto first = Flush({at(0)});
  size_t wholeBytes = first[0].size();
  Deliver(first[0]);
  Acknowledge();
  for (int n = 1; n < 66000; ++n) {
    auto batches = Flush({at(n)});
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(Deliver(batches[0]), 1u) << "at batch " << n;
    if (n > 65540) {
      ASSERT_LT(batches[0].size(), wholeBytes / 2) << "at batch " << n;
    }
    Acknowledge();
  }
}

TEST_F(StreamLink, LostAndReorderedBatchesStillRebuildExactly) {
  Deliver(Flush(Tick(0))[0]);
  Acknowledge();
  for (int n = 1; n < 60; n += 3) {
    auto a = Flush(Tick(n)), lost = Flush(Tick(n + 1)), b = Flush(Tick(n + 2));
    Deliver(b[0]);  // overtakes a
    Deliver(a[0]);
    Acknowledge();
    ASSERT_FALSE(lost.empty());
  }
  EXPECT_EQ(received, 3u * 2 * 20 + 3);
}

TEST_F(StreamLink, WithoutAcknowledgementsUpdatesGoWholeBeforeTheClientLosesTheBaseline) {
  Deliver(Flush(Tick(0))[0]);
  Acknowledge();
  size_t small = Flush(Tick(1))[0].size(), last = 0;
  // Acknowledgements lost from here on: the relay keeps naming the last acknowledged state
  // while the client still keeps it, then sends whole.
  for (int n = 2; n < 2 + static_cast<int>(kStreamKeptStates) + 3; ++n) {
    auto batch = Flush(Tick(n));
    EXPECT_EQ(Deliver(batch[0]), 3u) << "at update " << n;
    last = batch[0].size();
  }
  EXPECT_GT(last, 2 * small);
}

TEST_F(StreamLink, AChangeAgainstABaselineTheClientNeverGotIsDroppedAndNotAcknowledged) {
  // A second client that missed the first batch, while the relay took the first one's
  // acknowledgement as its baseline.
  StreamReceiver late;
  Deliver(Flush(Tick(0))[0]);
  Acknowledge();
  auto change = Flush(Tick(1));
  std::vector<StateEvent> rebuilt;
  std::string why;
  ASSERT_TRUE(late.Receive(change[0], rebuilt, why)) << why;
  EXPECT_TRUE(rebuilt.empty());
  EXPECT_FALSE(late.AckDue(100));  // nothing it could rebuild is acknowledged
}

TEST_F(StreamLink, AcknowledgementsOfBatchesNeverSentAreRefused) {
  auto first = Flush(Tick(0));
  Deliver(first[0]);
  std::string refused;
  EXPECT_FALSE(relay.Acknowledge({5, 0}, refused));
  EXPECT_EQ(refused, "acknowledges a stream batch never sent");
  EXPECT_FALSE(relay.Acknowledge({0, 0xffffffff}, refused));
  std::string garbage;
  wire::AppendToBatch(garbage, wire::EncodeStreamAck({1, 0}));
  garbage[2] = 99;  // not an acknowledgement: left for the service, which refuses it
  EXPECT_FALSE(relay.TakeAck(garbage, refused));
  std::string cut = garbage.substr(0, 6);
  EXPECT_FALSE(relay.TakeAck(cut, refused));
  // Nothing was taken as a baseline: the next update still goes whole.
  EXPECT_GE(Flush(Tick(1))[0].size(), first[0].size() - 3);
  // Bits naming batches before the first are ignored, not read.
  EXPECT_TRUE(relay.Acknowledge({1, 0xffffffff}, refused));
  EXPECT_LT(Flush(Tick(2))[0].size(), first[0].size() / 2);
}

// One round's updates go to many peers, whose baselines differ: each peer's change is made
// against its own.
TEST_F(StreamLink, PeersWithOtherBaselinesGetTheirOwnChanges) {
  StreamBaselines other;
  StreamReceiver otherClient;
  auto both = [&](int n) {
    // Handed over decoded, as the server does: both peers' bodies come from the same states.
    std::vector<std::string> encoded;
    std::vector<std::shared_ptr<const DecodedState>> states;
    for (const auto& u : Tick(n)) states.push_back(DecodeState(encoded.emplace_back(*wire::Encode(u))));
    auto a = Carry(relay, Held(encoded, states), made), b = Carry(other, Held(encoded, states), made);
    for (const auto& u : Tick(n)) {
      StateEvent carried = Carried(u);
      sent[{carried.viewId, carried.sentAt}] = carried;
    }
    return std::pair{a.at(0), b.at(0)};
  };
  auto take = [&](StreamReceiver& to, StreamBaselines& from, const std::string& batch) {
    std::vector<StateEvent> rebuilt;
    std::string why, refused;
    EXPECT_TRUE(to.Receive(batch, rebuilt, why)) << why;
    for (const auto& u : rebuilt) EXPECT_TRUE(SameBits(u, sent.at({u.viewId, u.sentAt})));
    now += 1;
    if (auto ack = to.AckDue(now)) from.Acknowledge(*ack, refused);
    return rebuilt.size();
  };
  auto first = both(0);
  EXPECT_EQ(take(client, relay, first.first), 3u);
  EXPECT_EQ(take(otherClient, other, first.second), 3u);
  auto second = both(1);                             // both against update 0
  EXPECT_EQ(take(client, relay, second.first), 3u);  // this one acknowledges; the other loses it
  for (int n = 2; n < 6; ++n) {
    auto next = both(n);  // this one against update n - 1, the other still against update 0
    EXPECT_EQ(take(client, relay, next.first), 3u);
    EXPECT_EQ(take(otherClient, other, next.second), 3u);
  }
}

TEST_F(StreamLink, OneObjectTwiceInAFlushGoesInTwoBatches) {
  auto twice = Tick(0);
  twice.push_back(With(twice[0], [](StateEvent& e) { e.sentAt += 0.05; }));
  auto batches = Flush(twice);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(Deliver(batches[0]) + Deliver(batches[1]), 4u);
}

TEST_F(StreamLink, ManyObjectsSplitIntoDatagramSizedBatches) {
  std::vector<StateEvent> crowd;
  for (int i = 0; i < 200; ++i) {
    StateEvent e = Running(static_cast<float>(i), 5);
    e.viewId = 100001 + i;
    crowd.push_back(e);
  }
  auto batches = Flush(crowd);
  ASSERT_GT(batches.size(), 1u);
  size_t got = 0;
  for (const auto& b : batches) {
    EXPECT_LE(wire::FramedSize(b.size()), 1200u);
    got += Deliver(b);
  }
  EXPECT_EQ(got, crowd.size());
}

// What the relay remembers of the batches it sent grows with them: an acknowledgement that
// comes after it grew still finds what those batches carried.
TEST_F(StreamLink, AnAcknowledgementAfterTheRelaysMemoryGrewStillMakesChanges) {
  constexpr int kObjects = 15;
  // Long enough for that memory to have come round on itself.
  for (int n = 0; n < 200; ++n) {
    Deliver(Flush(Tick(n, kObjects)).at(0));
    Acknowledge();
  }
  // Then the acknowledgements stop coming for a while: the baselines grow too old, and the
  // updates go whole.
  size_t whole = 0;
  for (int n = 200; n < 212; ++n) {
    auto batches = Flush(Tick(n, kObjects));
    ASSERT_EQ(batches.size(), 1u);
    whole = batches[0].size();
    Deliver(batches[0]);
  }
  // A crowd comes into view, not delivered: the relay's memory grows meanwhile.
  std::vector<StateEvent> crowd;
  for (int i = 0; i < 1000; ++i)
    crowd.push_back(With(Running(static_cast<float>(i), 5), [i](StateEvent& e) { e.viewId = 2000001 + i; }));
  Flush(crowd);
  Acknowledge();  // of the batches before it, at last
  auto changes = Flush(Tick(212, kObjects));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_LT(changes[0].size(), whole / 2);
  EXPECT_EQ(Deliver(changes[0]), static_cast<size_t>(kObjects));
}

}  // namespace
}  // namespace network

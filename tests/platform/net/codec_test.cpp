// The wire codec: every message survives a round trip; truncated, corrupted and oversized
// input is refused with a reason.
#include "platform/net/codec.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/net/batch.h"
#include "support/wire_sizes.h"

namespace network::wire {
namespace {

using engine::Quat;
using engine::Vec3;

const CreationData kData = {
    engine::Value{}, true, -7, 1.5f, 2.25, "text", Vec3{1, 2, 3}, engine::ValueList{1, engine::ValueList{"deep"}}};
const ObjectState kState = {{-90, 270, 100001}, {1.5f, 3, -2}, {{0, true}, {6, 2}, {7, 0.5f}}};

std::vector<Message> OneOfEach() {
  return {
      Hello{"app-id", "7", "nick"},
      Ping{12.5},
      JoinRandom{MatchmakingMode::SerialMatching, 20},
      JoinOrCreate{"channel", {20, false}},
      CreateRoom{"", {20, true}},
      LeaveRoom{},
      SetRoomVisible{false},
      SetMaster{3},
      Instantiate{200001, true, "Public/GameWait", {1, 2, 3}, Quat::Euler(0, 90, 0), 0, kData, 10.25},
      Destroy{200001},
      Rpc{200001, "Deal", {10, 100002, Vec3{0, 1, 0}}, 11.5},
      State{200001, 12.0, kState},
      Bye{},
      Welcome{3.5, "kr"},
      Refused{DisconnectCause::MaxUsersReached, "too many users"},
      Pong{12.5, 100.25},
      Joined{"room", true, 20, 4, 1, 99.5, {{1, "a"}, {4, "b"}}},
      JoinFailed{true, error::kNoRandomMatchFound, "no match"},
      PlayerEntered{{5, "late"}},
      PlayerLeft{2},
      MasterSwitched{3},
      Created{100001, 0, 1, "Map/MapElement", {}, Quat::Identity(), 0, kData, 8.0},
      Destroyed{100001},
      RpcEvent{100001, 2, "ChatRecive", {"hello"}, 9.0},
      StateEvent{100001, 2, 9.5, kState},
      RoomVisibility{true},
      LeftRoom{},
      Disconnected{DisconnectCause::ServerTimeout},
      Warning{"over the budget"},
  };
}

TEST(WireCodec, EveryMessageSurvivesARoundTrip) {
  std::set<size_t> kinds;
  for (const Message& m : OneOfEach()) {
    kinds.insert(m.index());
    auto bytes = Encode(m);
    ASSERT_TRUE(bytes) << TypeName(m);
    auto back = Decode(*bytes);
    ASSERT_TRUE(back) << TypeName(m) << ": " << back.error;
    EXPECT_EQ(*back.message, m) << TypeName(m);
  }
  EXPECT_EQ(kinds.size(), std::variant_size_v<Message>);  // the samples cover the whole set
}

TEST(WireCodec, RefusesEveryTruncationAndTrailingBytes) {
  for (const Message& m : OneOfEach()) {
    std::string bytes = *Encode(m);
    for (size_t n = 0; n < bytes.size(); ++n) {
      auto r = Decode(std::string_view(bytes).substr(0, n));
      EXPECT_FALSE(r) << TypeName(m) << " cut to " << n;
      EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(Decode(bytes + '\0').error, "trailing bytes after the message") << TypeName(m);
  }
}

// Patches bytes of a valid message at an offset.
std::string Patched(const Message& m, size_t at, std::string with) {
  std::string bytes = *Encode(m);
  bytes.replace(at, with.size(), with);
  return bytes;
}

TEST(WireCodec, RefusesCorruptedFieldsWithAClearReason) {
  const std::string nan("\x00\x00\xc0\x7f", 4);
  struct Case {
    std::string bytes;
    std::string error;
  } cases[] = {
      {Patched(Ping{1}, 0, "\x01"), "unknown protocol version"},
      {Patched(Ping{1}, 1, "\x1f"), "unknown message type"},
      {Patched(Ping{1}, 1, "\xff"), "unknown message type"},
      {Patched(SetRoomVisible{true}, 2, "\x02"), "bad boolean"},
      {Patched(Disconnected{}, 2, "\x07"), "number out of range"},
      {Patched(JoinRandom{}, 2, "\x02"), "number out of range"},
      {Patched(State{1, 0, {{0.123456f, 0, 0}, {}, {}}}, 5, nan), "number is not finite"},
      {Patched(State{1, 0, {}}, 4, "\x10"), "unknown vector encoding"},
      {Patched(State{1, 0, {}}, 2, "\xff\xff\xff\xff\xff"), "number too long"},
      {Patched(State{1, 0, {}}, 2, "\xfe\xff\xff\xff\x1f"), "number out of range"},
      {Patched(Destroy{1}, 1, "\x0b"), "message truncated"},  // a Rpc's fields do not fit
      {Patched(Hello{"a", "", ""}, 2, "\xff\xff"), "text too long"},
      {Patched(Rpc{1, "m", {1}, 0}, 11, "\x09"), "unknown value tag"},
      {Patched(Rpc{1, "m", {}, 0}, 9, "\xff\xff"), "list too long"},
      {std::string(kMaxMessageBytes + 1, '\x01'), "message too large"},
  };
  for (const auto& c : cases) {
    auto r = Decode(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(WireCodec, BoundsHoldInBothDirections) {
  engine::ValueList deep = {1};
  for (int i = 0; i < kMaxListDepth; ++i) deep = engine::ValueList{deep};
  std::string error;
  EXPECT_FALSE(Encode(Rpc{1, "m", {deep}, 0}, &error));
  EXPECT_EQ(error, "lists nested too deeply");
  EXPECT_FALSE(Encode(Hello{std::string(kMaxNameBytes + 1, 'x'), "", ""}, &error));
  EXPECT_EQ(error, "text too long");
  EXPECT_FALSE(Encode(Rpc{1, "m", {std::nanf("")}, 0}, &error));
  EXPECT_FALSE(Encode(Rpc{1, "m", engine::Args(kMaxListItems + 1, 0), 0}, &error));
  // Big but within bounds: a full list of long texts is over the message size.
  EXPECT_FALSE(Encode(Rpc{1, "m", engine::Args(20, std::string(kMaxStringBytes, 'x')), 0}, &error));
  EXPECT_EQ(error, "message too large");
}

// What a client may send leaves room for what the service adds when it relays it, so that
// nothing a client could send is accepted and then fails to go out again.
TEST(WireCodec, ClientMessagesStayUnderTheirLimitsSoThatTheRelayedFormFits) {
  std::string error;
  Rpc atLimit = test_support::RpcOfSize(kMaxClientMessageBytes);
  ASSERT_EQ(Encode(atLimit)->size(), kMaxClientMessageBytes);
  EXPECT_TRUE(Decode(*Encode(atLimit)));
  EXPECT_TRUE(Encode(RpcEvent{atLimit.viewId, 2, atLimit.method, atLimit.args, 0}));
  EXPECT_FALSE(Encode(test_support::RpcOfSize(kMaxClientMessageBytes + 1), &error));
  EXPECT_EQ(error, "message too large");

  Instantiate creation = test_support::InstantiateOfSize(kMaxInstantiateBytes);
  ASSERT_EQ(Encode(creation)->size(), kMaxInstantiateBytes);
  Created relayed{creation.viewId, 1, 1, creation.prefab, {}, Quat::Identity(), 0, creation.data, 0};
  EXPECT_EQ(Encode(relayed)->size(), kMaxInstantiateBytes + 7);
  EXPECT_FALSE(Encode(test_support::InstantiateOfSize(kMaxInstantiateBytes + 1), &error));
  EXPECT_EQ(error, "message too large");
  // The decoder holds to the same limits, whatever a hostile client crafts: the prefab name
  // (a u16 length at byte 7) made one byte longer.
  std::string crafted = *Encode(creation);
  crafted[7] = static_cast<char>(crafted[7] + 1);
  crafted.insert(9, "P");
  EXPECT_EQ(Decode(crafted).error, "message too large");
}

// The state stream's vectors travel as small integers whenever their floats are decimals of
// at most two places (the avatar stream rounds to 0, 1 or 2), and always read back exactly.
TEST(WireCodec, StateVectorsTravelAsFixedPointAndReadBackTheSameFloats) {
  struct Case {
    Vec3 v;
    int decimals;
  } cases[] = {
      {{0, 0, 0}, 0},          {{-90, 270, 200001}, 0},  // grab mode: marker, yaw, network id
      {{1.5f, 359, -0.7f}, 1}, {{12.34f, -3.05f, 0.01f}, 2}, {{1234.56f, -8000.25f, 0}, 2},
      {{0.123f, 0, 0}, -1},    {{1e30f, 0, 0}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedDecimals(c.v), c.decimals) << c.v.x << " " << c.v.y << " " << c.v.z;
    StateEvent m{100001, 1, 2.5, {c.v, c.v, {}}};
    EXPECT_EQ(Decode(*Encode(m)).message, Message(m));
  }
  // Every float that is the rounding of a two-decimal number in the stage's range.
  for (int n = -40000; n <= 40000; ++n) {
    float v = static_cast<float>(n / 100.0);
    Vec3 vec{v, v, v};
    ASSERT_GE(FixedDecimals(vec), 0) << v;
    StateEvent m{100001, 1, 0, {vec, {}, {}}};
    ASSERT_EQ(std::get<StateEvent>(*Decode(*Encode(m)).message).state.first, vec) << v;
  }
  // A normal-mode avatar update (velocity to one decimal, yaw whole, position to two).
  StateEvent update{1200003, 12, 3600.125, {{-4.5f, 271, 3.2f}, {61.27f, -2.5f, 14.04f}, {}}};
  EXPECT_LE(Encode(update)->size(), 24u);
  // With the avatar's eight animator parameters, by index: a byte each, the int and the float
  // with their values.
  update.state.animator = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {6, -1}, {7, 3.25f}};
  EXPECT_LE(Encode(update)->size(), 24u + 1 + 8 + 1 + 4);
  EXPECT_EQ(Decode(*Encode(update)).message, Message(update));
}

TEST(WireCodec, AnAnimatorParameterIndexPastSixBitsIsNotEncoded) {
  for (int index : {-1, static_cast<int>(kMaxAnimatorParameters)}) {
    std::string error;
    EXPECT_FALSE(Encode(State{100001, 0, {{}, {}, {{index, 1.f}}}}, &error)) << index;
    EXPECT_EQ(error, "parameter index out of range");
  }
}

TEST(WireBatch, MessagesSplitBackAndBrokenFramingIsRefused) {
  std::string batch;
  std::vector<std::string> messages = {*Encode(Ping{1}), std::string(300, 'x'), *Encode(LeftRoom{})};
  for (const auto& m : messages) AppendToBatch(batch, m);
  EXPECT_EQ(batch.size(), FramedSize(messages[0].size()) + FramedSize(300) + FramedSize(messages[2].size()));
  std::vector<std::string_view> out;
  ASSERT_TRUE(SplitBatch(batch, out));
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.end()), messages);
  for (std::string bad : {std::string("\x00", 1),
                          std::string("\x05"
                                      "ab"),
                          std::string("\x80"), std::string("\xff\xff\xff\x01")}) {
    out.clear();
    EXPECT_FALSE(SplitBatch(bad, out)) << bad.size();
  }
}

TEST(WireCodec, SurvivesEveryByteFlipOfEveryMessage) {
  // Hostile bytes: each decode either fails cleanly or yields a message that encodes again.
  for (const Message& m : OneOfEach()) {
    std::string bytes = *Encode(m);
    for (size_t i = 0; i < bytes.size(); ++i)
      for (int flip : {0x01, 0x80, 0xff}) {
        std::string bad = bytes;
        bad[i] = static_cast<char>(bad[i] ^ flip);
        auto r = Decode(bad);
        if (r)
          EXPECT_TRUE(Encode(*r.message)) << TypeName(m) << " byte " << i;
        else
          EXPECT_FALSE(r.error.empty());
      }
  }
}

}  // namespace
}  // namespace network::wire

// The wire codec: every message survives a round trip; truncated, corrupted and oversized
// input is refused with a reason.
#include <gtest/gtest.h>

#include <set>

#include "platform/net/codec.h"

namespace network::wire {
namespace {

using engine::Quat;
using engine::Vec3;

const CreationData kData = {engine::Value{}, true, -7, 1.5f, 2.25, "text", Vec3{1, 2, 3},
                            engine::ValueList{1, engine::ValueList{"deep"}}};
const ObjectState kState = {{-90, 270, 100001}, {1.5f, 3, -2}, {{"Alive", true}, {"MotionType", 2}, {"Speed", 0.5f}}};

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
      {Patched(Ping{1}, 0, "\x02"), "unknown protocol version"},
      {Patched(Ping{1}, 1, "\x1f"), "unknown message type"},
      {Patched(Ping{1}, 1, "\xff"), "unknown message type"},
      {Patched(SetRoomVisible{true}, 2, "\x02"), "bad boolean"},
      {Patched(Disconnected{}, 2, "\x07"), "number out of range"},
      {Patched(JoinRandom{}, 2, "\x02"), "number out of range"},
      {Patched(State{1, 0, {}}, 14, nan), "number is not finite"},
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

TEST(WireCodec, SurvivesEveryByteFlipOfEveryMessage) {
  // Hostile bytes: each decode either fails cleanly or yields a message that encodes again.
  for (const Message& m : OneOfEach()) {
    std::string bytes = *Encode(m);
    for (size_t i = 0; i < bytes.size(); ++i)
      for (int flip : {0x01, 0x80, 0xff}) {
        std::string bad = bytes;
        bad[i] = static_cast<char>(bad[i] ^ flip);
        auto r = Decode(bad);
        if (r) EXPECT_TRUE(Encode(*r.message)) << TypeName(m) << " byte " << i;
        else EXPECT_FALSE(r.error.empty());
      }
  }
}

}  // namespace
}  // namespace network::wire

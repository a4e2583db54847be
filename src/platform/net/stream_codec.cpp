/*
 * Encodes a peer's state updates into stream entries and decodes whole batches and
 * acknowledgements. An entry is a head (object id and baseline age) followed by a body: the whole
 * state when the age is 0, else a change against the baseline. For a change, the encoder picks the
 * form of each part, packs the choices into one byte and writes the parts; the decoder reads them
 * in the same order, then applies them to the baseline its caller looks up. Nothing is kept
 * between calls, so both sides must hold the same baseline or the rebuilt state differs.
 */
#include "platform/net/stream_codec.h"

#include <bit>
#include <cstring>

#include "platform/net/wire_io.h"

namespace network::wire {
namespace {

using io::Reader;
using io::Writer;

// How a vector of a change travels: unchanged, as differences in whole units of 1, 0.1 or
// 0.01 from the baseline's, or as three f32.
constexpr int kVectorSame = 0;
constexpr int kVectorFloats = 4;
// Codes 1 to 3 mean 1 plus the number of decimals. Two codes share the low five bits of a change's
// first byte as first + 5 * second, at most 24.
constexpr int kVectorCodes = 5;
// How the parameters of a change travel.
enum ParamsCode : uint8_t { kParamsSame = 0, kParamsSome = 1, kParamsAll = 2 };
constexpr int kParamsShift = 5;
constexpr uint8_t kSenderFollows = 0x80;
// A baseline component is counted in units only this far: beyond it a change goes as f32.
constexpr double kMostBaseUnits = static_cast<double>(int64_t{1} << 40);
// Seven bytes hold at most 56 bits, so adding a baseline count below 2^40 to a difference cannot
// overflow 64 bits.
constexpr int kMostDifferenceBytes = 7;
constexpr int kMostMaskBytes = 10;

// Compares bits, not values: 0.0 equals -0.0 and would lose its sign as unchanged, while a NaN
// never equals itself and would be sent every time.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const engine::Vec3& a, const engine::Vec3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const AnimatorParameter& a, const AnimatorParameter& b) {
  // Matching alternatives are required first: std::get below would throw if b held another type.
  if (a.index != b.index || a.value.index() != b.value.index()) return false;
  if (auto f = std::get_if<float>(&a.value)) return SameBits(*f, std::get<float>(b.value));
  return a.value == b.value;
}
bool SameBits(const std::vector<AnimatorParameter>& a, const std::vector<AnimatorParameter>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

// A baseline component in whole units of `decimals`, the same on both sides since both
// compute it from the same float; none when it is too large to count so.
std::optional<int64_t> BaseUnits(float c, int decimals) {
  double scaled = static_cast<double>(c) * io::kScale[decimals];
  // Checked before rounding, as llround has no defined result for a NaN, an infinity or a number
  // too large for it.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= kMostBaseUnits) return std::nullopt;
  return std::llround(scaled);
}

int64_t Milliseconds(double seconds) { return std::llround(seconds * 1000); }

// The new value chooses the decimals and the baseline must be countable in them too; one component
// that is not sends the whole vector as floats. WriteVector relies on this when it dereferences
// BaseUnits unchecked.
int VectorCode(const engine::Vec3& now, const engine::Vec3& base) {
  if (SameBits(now, base)) return kVectorSame;
  int d = FixedDecimals(now);
  if (d < 0) return kVectorFloats;
  for (float c : {base.x, base.y, base.z})
    if (!BaseUnits(c, d)) return kVectorFloats;
  return 1 + d;
}

void WriteVector(Writer& w, int code, const engine::Vec3& now, const engine::Vec3& base) {
  if (code == kVectorSame) return;
  if (code == kVectorFloats) return w.Vec(now);
  int d = code - 1;
  const float n[] = {now.x, now.y, now.z}, b[] = {base.x, base.y, base.z};
  // The baseline need not lie on the grid, as both sides round it alike. With two decimals, 12.344
  // counts as 1234; a new 12.50 is 1250, so 16 is sent and the reader gets 1234 + 16 = 1250 back.
  for (int i = 0; i < 3; ++i) w.Signed(std::llround(static_cast<double>(n[i]) * io::kScale[d]) - *BaseUnits(b[i], d));
}

void WriteParams(Writer& w, ParamsCode code, const std::vector<AnimatorParameter>& now,
                 const std::vector<AnimatorParameter>& base) {
  if (code == kParamsAll) {
    w.SmallCount(now.size(), kMaxAnimatorParameters);
    for (const auto& p : now) w.Param(p);
  } else if (code == kParamsSome) {
    // Bit i marks position i, so changes at 0 and 2 give 5, followed by those two parameters in
    // ascending order. Both lists must be of one length, which EncodeChangeBody ensures before
    // choosing this form.
    uint64_t positions = 0;
    for (size_t i = 0; i < now.size(); ++i)
      if (!SameBits(now[i], base[i])) positions |= uint64_t{1} << i;
    w.Unsigned(positions);
    for (size_t i = 0; i < now.size(); ++i)
      if (positions >> i & 1) w.Param(now[i]);
  }
}

// The writer remembers a failure, so encoders write every field without checks and ask once here.
std::optional<std::string> Finish(Writer& w, std::string* error) {
  if (w.ok()) return w.Take();
  if (error) *error = w.error();
  return std::nullopt;
}

// A change as read, before its baseline is known.
struct VectorChange {
  int code = kVectorSame;
  // Differences from the baseline, used for codes 1 to 3 only.
  int64_t units[3] = {};
  engine::Vec3 floats;
};
struct Change {
  bool senderFollows = false;
  int sender = 0;
  int64_t sentAtMs = 0;  // from the baseline's
  VectorChange first, second;
  ParamsCode params = kParamsSame;
  uint64_t positions = 0;
  std::vector<AnimatorParameter> animator;  // the changed ones by position, or all of them
};

void ReadVector(Reader& r, VectorChange& v) {
  if (v.code == kVectorFloats) return r.Vec(v.floats);
  if (v.code == kVectorSame) return;
  for (int64_t& u : v.units) u = r.Signed(kMostDifferenceBytes);
}

// Needs no baseline: entries carry no length, so a change that cannot be applied must still be
// read to its end to find the next one.
Change ReadChange(Reader& r) {
  Change c;
  uint8_t head = 0;
  if (!r.U8(head)) return c;
  int vectors = head & 0x1f, params = (head >> kParamsShift) & 3;
  // Five bits can hold 25 to 31 and two bits can hold 3, which no encoder writes; they are refused
  // before they become codes.
  if (vectors >= kVectorCodes * kVectorCodes || params > kParamsAll) return r.Fail("unknown change encoding"), c;
  c.first.code = vectors % kVectorCodes;
  c.second.code = vectors / kVectorCodes;
  c.params = static_cast<ParamsCode>(params);
  c.senderFollows = head & kSenderFollows;
  if (c.senderFollows) r.Varint(c.sender);
  c.sentAtMs = r.Signed(kMostDifferenceBytes);
  ReadVector(r, c.first);
  ReadVector(r, c.second);
  size_t count = 0;
  if (c.params == kParamsAll) {
    count = r.SmallCount(kMaxAnimatorParameters);
  } else if (c.params == kParamsSome) {
    c.positions = r.Unsigned(kMostMaskBytes);
    count = static_cast<size_t>(std::popcount(c.positions));
  }
  c.animator.assign(count, {});
  for (auto& p : c.animator) r.Param(p);
  return c;
}

// The vector a change makes of the baseline's; false when a number leaves its range.
bool ApplyVector(const VectorChange& v, const engine::Vec3& base, engine::Vec3& out) {
  if (v.code == kVectorSame) return out = base, true;
  if (v.code == kVectorFloats) return out = v.floats, true;
  int d = v.code - 1;
  float* c[] = {&out.x, &out.y, &out.z};
  const float b[] = {base.x, base.y, base.z};
  for (int i = 0; i < 3; ++i) {
    auto units = BaseUnits(b[i], d);
    if (!units) return false;
    int64_t n = *units + v.units[i];
    // A false return may leave `out` partly written; the decoder then discards the whole update.
    if (n < INT32_MIN || n > INT32_MAX) return false;
    *c[i] = io::FromFixed(n, d);
  }
  return true;
}

// The update a change makes of its baseline; empty `why` when it fits.
StateEvent Apply(const Change& c, int viewId, const StateEvent& base, std::string& why) {
  StateEvent out;
  out.viewId = viewId;
  out.sender = c.senderFollows ? c.sender : base.sender;
  // Rounds the baseline's time as the encoder did, so the sum is exact in milliseconds: a baseline
  // at 12.3456 s counts as 12346, and a difference of 49 gives 12395, that is 12.395 s.
  int64_t ms = Milliseconds(base.sentAt) + c.sentAtMs;
  if (ms > kMaxStateTimeMs || ms < -kMaxStateTimeMs) return why = "send time out of range", out;
  out.sentAt = static_cast<double>(ms) / 1000;
  if (!ApplyVector(c.first, base.state.first, out.state.first) ||
      !ApplyVector(c.second, base.state.second, out.state.second))
    return why = "vector out of range", out;
  if (c.params == kParamsSame) {
    out.state.animator = base.state.animator;
  } else if (c.params == kParamsAll) {
    out.state.animator = c.animator;
  } else {
    size_t size = base.state.animator.size();
    // A baseline of three parameters allows bits 0 to 2; a mask of 8 leaves 1 after the shift and
    // is refused, rather than dropping a parameter unnoticed.
    if (size < kMaxAnimatorParameters && c.positions >> size) return why = "parameter past the baseline's", out;
    out.state.animator = base.state.animator;
    size_t next = 0;
    for (size_t i = 0; i < out.state.animator.size(); ++i)
      if (c.positions >> i & 1) out.state.animator[i] = c.animator[next++];
  }
  return out;
}

}  // namespace

std::string EncodeStreamAck(const StreamAck& ack) {
  Writer w;
  w.U8(kProtocolVersion), w.U8(kStreamAckType);
  // The casts keep the bit patterns, and DecodeStreamAck casts back; an `earlier` with its top bit
  // set merely travels as a negative number. Bit i - 1 of it acknowledges batch newest - i.
  int newest = static_cast<int>(ack.newest), earlier = static_cast<int>(ack.earlier);
  w.I32(newest), w.I32(earlier);
  return w.Take();
}

std::optional<StreamAck> DecodeStreamAck(std::string_view bytes, std::string* error) {
  Reader r(bytes);
  uint8_t version = 0, type = 0;
  int newest = 0, earlier = 0;
  r.U8(version), r.U8(type);
  if (r.ok() && (version != kProtocolVersion || type != kStreamAckType)) r.Fail("not a stream acknowledgement");
  r.I32(newest), r.I32(earlier);
  // The length must be exact; StreamBaselines::TakeAck also counts on ten bytes, so a change of
  // layout has to reach it too.
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes after the message");
  if (!r.ok()) {
    if (error) *error = r.error();
    return std::nullopt;
  }
  return StreamAck{static_cast<uint32_t>(newest), static_cast<uint32_t>(earlier)};
}

// Looks at the first two bytes only; the rest is checked when decoding.
bool IsStreamAck(std::string_view m) {
  return m.size() >= 2 && static_cast<uint8_t>(m[0]) == kProtocolVersion &&
         static_cast<uint8_t>(m[1]) == kStreamAckType;
}

bool IsStreamBatch(std::string_view m) {
  return m.size() >= 2 && static_cast<uint8_t>(m[0]) == kProtocolVersion &&
         static_cast<uint8_t>(m[1]) == kStreamBatchType;
}

// Carry counts batches in 32 bits and passes the low 16, so batch 65537 travels as 1. It also
// takes this header's size to tell an empty batch.
std::string StreamBatchHeader(uint16_t sequence) {
  std::string out{static_cast<char>(kProtocolVersion), static_cast<char>(kStreamBatchType)};
  out.append(reinterpret_cast<const char*>(&sequence), 2);
  return out;
}

// Kept apart from the body because peers can share one encoded body while the age of the baseline
// differs for each. Age 0 marks a whole state.
std::string StreamEntryHead(int viewId, int baseAge) {
  Writer w;
  w.Varint(viewId), w.U8(static_cast<uint8_t>(baseAge));
  return w.Take();
}

std::optional<std::string> EncodeWholeBody(const StateEvent& u, std::string* error) {
  Writer w;
  w.Varint(u.sender), w.StateTime(u.sentAt);
  // StateFields serves both directions and fills the state when given a Reader, hence the mutable
  // reference.
  io::StateFields(w, const_cast<ObjectState&>(u.state));
  return Finish(w, error);
}

std::optional<std::string> EncodeChangeBody(const StateEvent& u, const StateEvent& base, std::string* error) {
  auto timeOk = [](double t) {
    return std::isfinite(t) && std::fabs(t) * 1000 <= static_cast<double>(kMaxStateTimeMs);
  };
  // Both times are checked before Milliseconds rounds them, since a NaN or infinity has no count.
  if (!timeOk(u.sentAt) || !timeOk(base.sentAt)) {
    if (error) *error = "number out of range";
    return std::nullopt;
  }
  Writer w;
  int first = VectorCode(u.state.first, base.state.first), second = VectorCode(u.state.second, base.state.second);
  // Lists of different lengths go in full: a mask of positions can replace parameters but not add
  // or remove any.
  ParamsCode params = SameBits(u.state.animator, base.state.animator)         ? kParamsSame
                      : u.state.animator.size() == base.state.animator.size() ? kParamsSome
                                                                              : kParamsAll;
  bool sender = u.sender != base.sender;
  // For example, codes 3 and 4, some parameters and a new sender give 3 + 20 + 32 + 128 = 183. The
  // reader takes 183 & 31 = 23, then 23 % 5 = 3 and 23 / 5 = 4.
  w.U8(static_cast<uint8_t>(first + kVectorCodes * second + (params << kParamsShift) + (sender ? kSenderFollows : 0)));
  if (sender) w.Varint(u.sender);
  w.Signed(Milliseconds(u.sentAt) - Milliseconds(base.sentAt));
  WriteVector(w, first, u.state.first, base.state.first);
  WriteVector(w, second, u.state.second, base.state.second);
  WriteParams(w, params, u.state.animator, base.state.animator);
  return Finish(w, error);
}

std::optional<std::string> EncodeWholeEntry(const StateEvent& u, std::string* error) {
  auto body = EncodeWholeBody(u, error);
  return body ? std::optional(StreamEntryHead(u.viewId, 0) + *body) : std::nullopt;
}

std::optional<std::string> EncodeChangeEntry(const StateEvent& u, const StateEvent& base, int baseAge,
                                             std::string* error) {
  // An age of 0 would make the reader take the change for a whole state, and the head has one byte
  // for it.
  if (baseAge < 1 || baseAge > kMostBaseAge) {
    if (error) *error = "baseline out of range";
    return std::nullopt;
  }
  auto body = EncodeChangeBody(u, base, error);
  return body ? std::optional(StreamEntryHead(u.viewId, baseAge) + *body) : std::nullopt;
}

// Malformed bytes fail the whole batch, as the start of the next entry is then unknown. A missing
// baseline or a change that does not fit it costs that update alone, with the reason in `skipped`.
std::optional<StreamBatch> DecodeStreamBatch(std::string_view bytes, const StreamBaseLookup& base, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<StreamBatch> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() > kMaxMessageBytes) return fail("message too large");
  if (!IsStreamBatch(bytes)) return fail("not a stream batch");
  Reader r(bytes.substr(2));
  StreamBatch batch;
  int sequence = 0;
  uint8_t low = 0, high = 0;
  r.U8(low), r.U8(high);
  sequence = low | (high << 8);
  batch.sequence = static_cast<uint16_t>(sequence);
  // The batch holds no count: entries run to the end of the bytes, and a bare header yields no
  // updates.
  while (r.ok() && !r.AtEnd()) {
    StreamUpdate& u = batch.updates.emplace_back();
    uint8_t age = 0;
    r.Varint(u.viewId), r.U8(age);
    u.baseAge = age;
    if (age == 0) {
      StateEvent whole{u.viewId, 0, 0, {}};
      r.Varint(whole.sender), r.StateTime(whole.sentAt);
      io::StateFields(r, whole.state);
      if (r.ok()) u.update = std::move(whole);
      continue;
    }
    Change change = ReadChange(r);
    if (!r.ok()) break;
    // Without a lookup function every change is skipped, while whole states still decode.
    const StateEvent* from = base ? base(u.viewId, age) : nullptr;
    if (!from) {
      u.skipped = "baseline not kept";
      continue;
    }
    StateEvent rebuilt = Apply(change, u.viewId, *from, u.skipped);
    if (u.skipped.empty()) u.update = std::move(rebuilt);
  }
  if (!r.ok()) return fail(r.error());
  return batch;
}

}  // namespace network::wire

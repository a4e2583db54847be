/*
 * Writer appends fields to a byte string and Reader takes them back from a view, with matching
 * method names so that one template, StateFields, can drive either. Neither throws on bad data:
 * Fail records a reason, and the caller checks ok() once at the end instead of after each field. A
 * Writer goes on appending after a failure, whereas a Reader's later reads do nothing. Layout
 * lives in the pairs of methods, so a change to one side needs the same change in the other.
 */
#pragma once
// The field readers and writers of the wire codec (docs/protocol.md, "Encoding"), shared by the
// message codec and the state stream's codec so that both hold to the same byte rules. The
// reader treats every byte as hostile: the first failure stops every later read and keeps its
// reason, and nothing is read past the end.
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/net/codec.h"
#include "platform/net/message.h"

namespace network::wire::io {

// Raw copies numbers to and from memory as they lie, so the host's byte order is the wire's.
static_assert(std::endian::native == std::endian::little, "the wire codec assumes a little-endian host");

// Indexed by the number of decimals: with 2, the value 1.25 travels as the integer 125.
inline constexpr double kScale[] = {1, 10, 100};
inline constexpr int kMostDecimals = 2;
inline constexpr double kMostFixed = 1 << 27;

inline float FromFixed(int64_t n, int decimals) {
  return static_cast<float>(static_cast<double>(n) / kScale[decimals]);
}

// These numbers go on the wire as the byte before each value, so reordering them changes the
// format.
enum ValueTag : uint8_t { kNone = 0, kBool, kInt, kFloat, kDouble, kString, kVector, kList };
// A parameter's byte: its index above two bits of kind; a bool's value is its kind.
enum ParamKind : uint8_t { kParamFalse = 0, kParamTrue, kParamInt, kParamFloat };
// Two bits of kind leave six for the index: parameter 5 holding an int has the head 5 << 2 | 2 =
// 22.
inline constexpr int kParamKindBits = 2;

// Writes fields; any bound broken marks the whole message as not encodable.
class Writer {
 public:
  // Lets shared templates pick the reading or writing branch at compile time, where the two need
  // different calls.
  static constexpr bool kReading = false;

  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Bool(const bool& v) { U8(v ? 1 : 0); }
  void I32(const int& v) { Raw(&v, 4); }
  void SmallInt(const int& v, int min, int max) {
    // The bounds given must themselves lie within 0 to 255, since the value travels as one byte.
    if (v < min || v > max) return Fail("number out of range");
    U8(static_cast<uint8_t>(v));
  }
  void F32(const float& v) {
    if (!std::isfinite(v)) return Fail("number is not finite");
    Raw(&v, 4);
  }
  void F64(const double& v) {
    if (!std::isfinite(v)) return Fail("number is not finite");
    Raw(&v, 8);
  }
  void Name(const std::string& s) { String(s, kMaxNameBytes); }
  void Text(const std::string& s) { String(s, kMaxStringBytes); }
  void Vec(const engine::Vec3& v) { F32(v.x), F32(v.y), F32(v.z); }
  void Rot(const engine::Quat& q) { F32(q.w), F32(q.x), F32(q.y), F32(q.z); }
  void Varint(const int& v) { Unsigned(ZigZag(v)); }
  void StateTime(const double& seconds) {
    // Checked before rounding, because llround has no defined result for NaN or for values too
    // large for its type. The time travels in whole milliseconds: 1.5 s becomes 1500, zigzag 3000,
    // two bytes.
    if (!std::isfinite(seconds) || std::fabs(seconds) * 1000 > static_cast<double>(kMaxStateTimeMs))
      return Fail("number out of range");
    Unsigned(ZigZag(std::llround(seconds * 1000)));
  }
  // Two vectors behind one byte that says how each travels (see FixedDecimals).
  void Vectors(const engine::Vec3& a, const engine::Vec3& b) {
    int da = FixedDecimals(a), db = FixedDecimals(b);
    // Each vector gets two bits holding its decimals plus one, so 0 means raw floats. With da = 1
    // and db = 2 the byte is 2 | 3 << 2 = 14.
    U8(static_cast<uint8_t>((da + 1) | ((db + 1) << 2)));
    FixedVec(a, da), FixedVec(b, db);
  }
  void SmallCount(size_t n, size_t max) {
    if (n > max) return Fail("list too long");
    U8(static_cast<uint8_t>(n));
  }
  void Count(size_t n, size_t max) {
    if (n > max) return Fail("list too long");
    uint16_t v = static_cast<uint16_t>(n);
    Raw(&v, 2);
  }
  void Values(const engine::ValueList& list, int depth = 1) {
    // Values and Value call each other, so this bound is what limits the recursion; the outermost
    // list counts as depth 1.
    if (depth > kMaxListDepth) return Fail("lists nested too deeply");
    Count(list.size(), kMaxListItems);
    for (const auto& v : list) Value(v, depth);
  }
  void Value(const engine::Value& value, int depth) {
    // The exact type held picks the tag, so a bool is not taken for an int; the last branch is
    // left for nested lists.
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::monostate>)
            U8(kNone);
          else if constexpr (std::is_same_v<T, bool>)
            U8(kBool), Bool(x);
          else if constexpr (std::is_same_v<T, int>)
            U8(kInt), I32(x);
          else if constexpr (std::is_same_v<T, float>)
            U8(kFloat), F32(x);
          else if constexpr (std::is_same_v<T, double>)
            U8(kDouble), F64(x);
          else if constexpr (std::is_same_v<T, std::string>)
            U8(kString), Text(x);
          else if constexpr (std::is_same_v<T, engine::Vec3>)
            U8(kVector), Vec(x);
          else
            U8(kList), Values(x, depth + 1);
        },
        value.v);
  }
  void Param(const AnimatorParameter& p) {
    if (p.index < 0 || p.index >= static_cast<int>(kMaxAnimatorParameters)) return Fail("parameter index out of range");
    // A bool is complete with this byte; the int and float kinds are followed by their value.
    auto head = [&](ParamKind kind) { U8(static_cast<uint8_t>((p.index << kParamKindBits) | kind)); };
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, bool>)
            head(x ? kParamTrue : kParamFalse);
          else if constexpr (std::is_same_v<T, int>)
            head(kParamInt), Varint(x);
          else
            head(kParamFloat), F32(x);
        },
        p.value);
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // After a failure the buffer still holds a partial message, so check ok() before using it.
  std::string Take() { return std::move(out_); }
  size_t size() const { return out_.size(); }
  void Fail(const char* why) {
    // The first reason is kept, as later failures may only follow from it.
    if (error_.empty()) error_ = why;
  }

  // An unsigned LEB128 varint.
  void Unsigned(uint64_t v) {
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 goes out as
    // 0xAC 0x02.
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // A signed one, zigzag-mapped.
  void Signed(int64_t v) { Unsigned(ZigZag(v)); }
  // Keeps small negatives short by interleaving the signs: 0, -1, 1, -2 become 0, 1, 2, 3. The
  // right shift gives all ones for a negative number, which flips the doubled bits.
  static uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }

 private:
  void Raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
  void String(const std::string& s, size_t max) {
    if (s.size() > max) return Fail("text too long");
    Count(s.size(), max);
    out_ += s;
  }
  void FixedVec(const engine::Vec3& v, int decimals) {
    if (decimals < 0) return Vec(v);
    // With 2 decimals, 1.25 becomes 125, zigzag 250, sent as 0xFA 0x01.
    for (float c : {v.x, v.y, v.z}) Unsigned(ZigZag(std::llround(c * kScale[decimals])));
  }
  std::string out_;
  std::string error_;
};

// Reads fields; the first failure stops every later read and keeps its reason.
class Reader {
 public:
  static constexpr bool kReading = true;
  // Holds a view, not a copy: the bytes must outlive the reader.
  explicit Reader(std::string_view in) : in_(in) {}

  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = static_cast<uint8_t>(in_[pos_++]);
    return true;
  }
  void Bool(bool& v) {
    uint8_t b = 0;
    if (!U8(b)) return;
    // Only 0 and 1 are accepted, so a boolean has a single encoding.
    if (b > 1) return Fail("bad boolean");
    v = b == 1;
  }
  void I32(int& v) { Raw(&v, 4); }
  void SmallInt(int& v, int min, int max) {
    uint8_t b = 0;
    if (!U8(b)) return;
    if (b < min || b > max) return Fail("number out of range");
    v = b;
  }
  void F32(float& v) {
    // The value is already stored when this fails, so the caller must not use it without checking
    // ok().
    if (Raw(&v, 4) && !std::isfinite(v)) Fail("number is not finite");
  }
  void F64(double& v) {
    if (Raw(&v, 8) && !std::isfinite(v)) Fail("number is not finite");
  }
  void Name(std::string& s) { String(s, kMaxNameBytes); }
  void Text(std::string& s) { String(s, kMaxStringBytes); }
  void Vec(engine::Vec3& v) { F32(v.x), F32(v.y), F32(v.z); }
  void Rot(engine::Quat& q) { F32(q.w), F32(q.x), F32(q.y), F32(q.z); }
  void Varint(int& v) {
    // Five bytes carry 35 bits, enough for any zigzagged 32-bit number but also for larger ones,
    // hence the range check below.
    int64_t x = Signed(5);
    if (!ok()) return;
    if (x < INT32_MIN || x > INT32_MAX) return Fail("number out of range");
    v = static_cast<int>(x);
  }
  void StateTime(double& seconds) {
    int64_t ms = Signed(10);
    if (!ok()) return;
    if (ms > kMaxStateTimeMs || ms < -kMaxStateTimeMs) return Fail("number out of range");
    seconds = static_cast<double>(ms) / 1000;
  }
  void Vectors(engine::Vec3& a, engine::Vec3& b) {
    uint8_t modes = 0;
    if (!U8(modes)) return;
    // Two vectors use the low four bits; any higher bit is refused. A byte of 14 yields 1 decimal
    // for the first vector and 2 for the second.
    if (modes >> 4) return Fail("unknown vector encoding");
    FixedVec(a, (modes & 3) - 1), FixedVec(b, ((modes >> 2) & 3) - 1);
  }
  size_t SmallCount(size_t max) {
    uint8_t n = 0;
    if (!U8(n)) return 0;
    // Zero is returned along with the failure, so a caller's loop over the count does not run.
    if (n > max) return Fail("list too long"), 0;
    return n;
  }
  size_t Count(size_t max) {
    uint16_t n = 0;
    if (!Raw(&n, 2)) return 0;
    if (n > max) return Fail("list too long"), 0;
    return n;
  }
  void Values(engine::ValueList& list, int depth = 1) {
    if (depth > kMaxListDepth) return Fail("lists nested too deeply");
    size_t n = Count(kMaxListItems);
    list.clear();
    // Testing ok() ends the loop at the first bad item rather than filling the list up to the
    // claimed count.
    for (size_t i = 0; i < n && ok(); ++i) list.push_back(Value(depth));
  }
  engine::Value Value(int depth) {
    uint8_t tag = 0;
    if (!U8(tag)) return {};
    switch (tag) {
      case kNone:
        return {};
      case kBool: {
        bool b = false;
        Bool(b);
        return b;
      }
      case kInt: {
        int i = 0;
        I32(i);
        return i;
      }
      case kFloat: {
        float f = 0;
        F32(f);
        return f;
      }
      case kDouble: {
        double d = 0;
        F64(d);
        return d;
      }
      case kString: {
        std::string s;
        Text(s);
        return s;
      }
      case kVector: {
        engine::Vec3 v;
        Vec(v);
        return v;
      }
      case kList: {
        engine::ValueList l;
        Values(l, depth + 1);
        return l;
      }
      default:
        Fail("unknown value tag");
        return {};
    }
  }
  void Param(AnimatorParameter& p) {
    uint8_t head = 0;
    if (!U8(head)) return;
    p.index = head >> kParamKindBits;
    // The mask leaves four possible kinds, all handled, so the default is the float.
    switch (head & ((1 << kParamKindBits) - 1)) {
      case kParamFalse:
        p.value = false;
        break;
      case kParamTrue:
        p.value = true;
        break;
      case kParamInt: {
        int i = 0;
        Varint(i);
        p.value = i;
        break;
      }
      default: {
        float f = 0;
        F32(f);
        p.value = f;
        break;
      }
    }
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  void Fail(const char* why) {
    if (error_.empty()) error_ = why;
  }

  // An unsigned LEB128 varint of at most `most` bytes (0 after a failure).
  uint64_t Unsigned(int most) {
    uint64_t v = 0;
    for (int i = 0; i < most; ++i) {
      uint8_t b = 0;
      if (!U8(b)) return 0;
      v |= static_cast<uint64_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) return v;
    }
    // Reached when the last byte allowed still says that more follow.
    Fail("number too long");
    return 0;
  }
  size_t Left() const { return in_.size() - pos_; }
  // A zigzag varint of at most `most` bytes.
  int64_t Signed(int most) {
    uint64_t v = Unsigned(most);
    // Undoes ZigZag: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }

 private:
  bool Need(size_t n) {
    if (!ok()) return false;
    // Compares with what is left instead of adding n to pos_, a sum that could overflow; pos_
    // never passes the end, so the subtraction cannot wrap.
    if (in_.size() - pos_ < n) return Fail("message truncated"), false;
    return true;
  }
  bool Raw(void* p, size_t n) {
    if (!Need(n)) return false;
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  void String(std::string& s, size_t max) {
    uint16_t n = 0;
    if (!Raw(&n, 2)) return;
    if (n > max) return Fail("text too long");
    // The bytes must be present before the string is assigned, so a false length causes neither an
    // overread nor an allocation.
    if (!Need(n)) return;
    s.assign(in_.data() + pos_, n);
    pos_ += n;
  }
  void FixedVec(engine::Vec3& v, int decimals) {
    if (decimals < 0) return Vec(v);
    for (float* c : {&v.x, &v.y, &v.z}) {
      int64_t n = Signed(5);
      if (!ok()) return;
      if (n < INT32_MIN || n > INT32_MAX) return Fail("number out of range");
      *c = FromFixed(n, decimals);
    }
  }
  std::string_view in_;
  size_t pos_ = 0;
  std::string error_;
};

// One field order serves both directions, so encoding and decoding of a state cannot drift apart
// here.
template <class IO>
void StateFields(IO& io, ObjectState& s) {
  io.Vectors(s.first, s.second);
  if constexpr (IO::kReading) {
    size_t n = io.SmallCount(kMaxAnimatorParameters);
    // Sized first, so that the shared loop below has elements to read into; after a failed count
    // the list is empty.
    s.animator.assign(n, {});
  } else {
    io.SmallCount(s.animator.size(), kMaxAnimatorParameters);
  }
  for (auto& p : s.animator) io.Param(p);
}

}  // namespace network::wire::io

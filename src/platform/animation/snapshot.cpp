// An animator's parameters as one snapshot, for the state stream. The receiver has the same
// controller, so a snapshot carries values only, in the controller's order; anything that
// does not fit that controller is refused whole.
#include <bit>
#include <cmath>

#include "platform/animation.h"

namespace animation {
namespace {

// Lowest byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
void PutWord(std::string& out, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// The caller must make sure that four bytes exist from `at`. Going through unsigned char keeps a
// byte above 0x7F from sign-extending over the higher ones.
uint32_t GetWord(std::string_view in, size_t at) {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return word;
}

}  // namespace

engine::ValueList Animator::ExportParameters() const {
  engine::ValueList out;
  out.reserve(values_.size());
  for (const ParameterValue& v : values_) std::visit([&](auto x) { out.emplace_back(x); }, v);
  return out;
}

// Changes are made on a copy that replaces values_ only once every value fits, so a refusal
// halfway leaves the animator as it was.
bool Animator::ApplyParameters(const engine::ValueList& values) {
  if (values.size() != values_.size()) return false;
  std::vector<ParameterValue> next = values_;
  for (size_t i = 0; i < values.size(); ++i) {
    const engine::Value& v = values[i];
    switch (controller_->parameters[i].Type()) {
      case ParameterType::Bool:
        if (!v.Is<bool>()) return false;
        next[i] = *v.Get<bool>();
        break;
      case ParameterType::Int:
        if (!v.Is<int>()) return false;
        next[i] = *v.Get<int>();
        break;
      case ParameterType::Float:
        // An int is taken for a float parameter (3 becomes 3.0), but a float is not taken for an
        // int one. NaN and infinities are refused.
        if (!(v.Is<float>() || v.Is<int>()) || !std::isfinite(v.AsFloat())) return false;
        next[i] = v.AsFloat();
        break;
    }
  }
  values_ = std::move(next);
  return true;
}

// Layout: a count byte, the bools packed eight to a byte from the lowest bit, then four bytes for
// each int or float. The values true, 5, true give 03 03 05 00 00 00.
std::string Animator::ExportBytes() const {
  std::string out(1, static_cast<char>(values_.size()));
  size_t bools = 0;
  for (const ParameterValue& v : values_) {
    if (!std::holds_alternative<bool>(v)) continue;
    // Numbers are appended only in the second loop, so out.back() stays the current bit byte here.
    if (bools % 8 == 0) out.push_back(0);
    if (std::get<bool>(v)) out.back() = static_cast<char>(out.back() | (1 << (bools % 8)));
    ++bools;
  }
  for (const ParameterValue& v : values_) {
    if (auto* i = std::get_if<int>(&v)) PutWord(out, static_cast<uint32_t>(*i));
    if (auto* f = std::get_if<float>(&v)) PutWord(out, std::bit_cast<uint32_t>(*f));
  }
  return out;
}

// The bytes carry no types: the kinds held in values_ decide how each one is read.
bool Animator::ApplyBytes(std::string_view bytes) {
  size_t bools = 0;
  for (const ParameterValue& v : values_) bools += std::holds_alternative<bool>(v);
  // Rounds up: 8 bools take one byte, 9 take two.
  const size_t bitBytes = (bools + 7) / 8;
  // The exact length is settled here, which keeps every read below within bounds.
  if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != values_.size() ||
      bytes.size() != 1 + bitBytes + 4 * (values_.size() - bools))
    return false;
  std::vector<ParameterValue> next = values_;
  // Bools and numbers lie in separate areas, so each has its own cursor.
  size_t bit = 0, word = 1 + bitBytes;
  for (ParameterValue& v : next) {
    if (std::holds_alternative<bool>(v)) {
      v = ((static_cast<unsigned char>(bytes[1 + bit / 8]) >> (bit % 8)) & 1) != 0;
      ++bit;
    } else if (std::holds_alternative<int>(v)) {
      v = static_cast<int>(GetWord(bytes, word));
      word += 4;
    } else {
      float f = std::bit_cast<float>(GetWord(bytes, word));
      if (!std::isfinite(f)) return false;
      v = f;
      word += 4;
    }
  }
  // Bits past the last bool are unused; a sender that sets them does not speak this format.
  if (bools % 8 != 0 && (static_cast<unsigned char>(bytes[bitBytes]) >> (bools % 8)) != 0) return false;
  values_ = std::move(next);
  return true;
}

}  // namespace animation

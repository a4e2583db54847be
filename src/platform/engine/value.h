#pragma once
// Values that travel with calls by name, remote calls and creation data.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

struct Value;
using ValueList = std::vector<Value>;

struct Value {
  using Variant = std::variant<std::monostate, bool, int, float, double, std::string, Vec3, ValueList>;
  Variant v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double d) : v(d) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(Vec3 p) : v(p) {}
  Value(ValueList l) : v(std::move(l)) {}

  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v);
  }
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&v);
  }
  bool IsNone() const { return Is<std::monostate>(); }
  // Readers with a fallback; numbers widen (int to float or double), never narrow.
  bool AsBool(bool fallback = false) const;
  int AsInt(int fallback = 0) const;
  float AsFloat(float fallback = 0) const;
  double AsDouble(double fallback = 0) const;
  std::string AsString(const std::string& fallback = {}) const;
  Vec3 AsVec3(Vec3 fallback = {}) const;

  friend bool operator==(const Value& a, const Value& b) { return a.v == b.v; }
};

using Args = std::vector<Value>;

// Who sent a call: actor number 0 is this client itself (a local call or a timer).
struct CallInfo {
  int sender = 0;
  double sentAt = 0;  // network time of sending, 0 for local calls
};

std::string Describe(const Value& v);

}  // namespace engine

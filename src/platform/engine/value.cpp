/*
 * Reads a dynamically typed value back as a concrete type and renders one as text. The readers ask
 * the variant for the alternatives they accept and return the caller's fallback when none of them
 * is stored, so a mismatch neither throws nor changes the value.
 */
#include "platform/engine/value.h"

#include <sstream>

namespace engine {

bool Value::AsBool(bool fallback) const {
  auto p = Get<bool>();
  return p ? *p : fallback;
}
int Value::AsInt(int fallback) const {
  auto p = Get<int>();
  return p ? *p : fallback;
}
// A stored double counts as a mismatch: Value(2.5).AsFloat(1) gives 1, while Value(3).AsFloat(1)
// gives 3.
float Value::AsFloat(float fallback) const {
  if (auto p = Get<float>()) return *p;
  if (auto p = Get<int>()) return static_cast<float>(*p);
  return fallback;
}
double Value::AsDouble(double fallback) const {
  if (auto p = Get<double>()) return *p;
  if (auto p = Get<float>()) return *p;
  if (auto p = Get<int>()) return *p;
  return fallback;
}
std::string Value::AsString(const std::string& fallback) const {
  auto p = Get<std::string>();
  return p ? *p : fallback;
}
Vec3 Value::AsVec3(Vec3 fallback) const {
  auto p = Get<Vec3>();
  return p ? *p : fallback;
}

std::string Describe(const Value& value) {
  std::ostringstream out;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          out << "none";
        else if constexpr (std::is_same_v<T, bool>)
          out << (x ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>)
          out << '"' << x << '"';
        else if constexpr (std::is_same_v<T, Vec3>)
          out << '(' << x.x << ", " << x.y << ", " << x.z << ')';
        else if constexpr (std::is_same_v<T, ValueList>) {
          out << '[';
          // Elements recurse, so nested lists keep their own brackets: a list of 1 and "a" prints
          // [1, "a"].
          for (size_t i = 0; i < x.size(); ++i) out << (i ? ", " : "") << Describe(x[i]);
          out << ']';
        } else
          out << x;
      },
      value.v);
  return out.str();
}

}  // namespace engine

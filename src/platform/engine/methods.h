#pragma once
// Methods by name: each component class registers its callable methods once, in a table of
// name to member function. Delayed calls, repeating calls and remote calls all go through it.
//
//   const engine::MethodTable& Logo::Methods() const {
//     static const engine::MethodTable table = engine::MethodTable::Of<Logo>().Add("scene", &Logo::scene);
//     return table;
//   }
//
// A method may take bool, int, float, double, std::string, Vec3 or ValueList parameters, and
// optionally a last `const CallInfo&` that receives the sender. A call whose arguments do not
// match the parameters is refused (the call returns false), never forced.
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/engine/value.h"

namespace engine {

class Component;

class MethodTable {
 public:
  using Fn = std::function<bool(Component&, const Args&, const CallInfo&)>;

  template <class T>
  class Builder;
  template <class T>
  static Builder<T> Of() {
    return {};
  }

  const Fn* Find(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second.fn;
  }
  bool Has(const std::string& name) const { return methods_.count(name) != 0; }
  // How many values the method takes (a last CallInfo not counted); -1 when there is none.
  int ParameterCount(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? -1 : it->second.parameters;
  }

 private:
  struct Entry {
    Fn fn;
    int parameters;
  };
  std::unordered_map<std::string, Entry> methods_;
};

namespace detail {

template <class P>
bool ReadArg(const Value& v, P& out) {
  using T = std::decay_t<P>;
  if constexpr (std::is_same_v<T, float>) {
    if (v.Is<float>() || v.Is<int>()) return out = v.AsFloat(), true;
    return false;
  } else if constexpr (std::is_same_v<T, double>) {
    if (v.Is<double>() || v.Is<float>() || v.Is<int>()) return out = v.AsDouble(), true;
    return false;
  } else {
    auto p = v.Get<T>();
    if (!p) return false;
    out = *p;
    return true;
  }
}

template <class... P, size_t... I>
bool ReadArgs(const Args& args, std::tuple<P...>& out, std::index_sequence<I...>) {
  return (ReadArg(args[I], std::get<I>(out)) && ...);
}

template <class... P>
constexpr bool LastIsCallInfo() {
  if constexpr (sizeof...(P) == 0)
    return false;
  else
    return std::is_same_v<std::decay_t<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>>, CallInfo>;
}

template <class Tuple, size_t... I>
auto DropLast(std::index_sequence<I...>) -> std::tuple<std::tuple_element_t<I, Tuple>...>;

}  // namespace detail

template <class T>
class MethodTable::Builder {
 public:
  template <class R, class... P>
  Builder&& Add(const std::string& name, R (T::*fn)(P...)) && {
    constexpr int parameters = static_cast<int>(sizeof...(P)) - (detail::LastIsCallInfo<P...>() ? 1 : 0);
    table_.methods_[name] = Entry{Wrap(fn), parameters};
    return std::move(*this);
  }
  operator MethodTable() && { return std::move(table_); }

 private:
  template <class R, class... P>
  static Fn Wrap(R (T::*fn)(P...)) {
    return [fn](Component& self, const Args& args, const CallInfo& info) -> bool {
      T& obj = static_cast<T&>(self);
      if constexpr (detail::LastIsCallInfo<P...>()) {
        using All = std::tuple<std::decay_t<P>...>;
        using Values = decltype(detail::DropLast<All>(std::make_index_sequence<sizeof...(P) - 1>{}));
        constexpr size_t n = std::tuple_size_v<Values>;
        if (args.size() != n) return false;
        Values values;
        if (!detail::ReadArgs(args, values, std::make_index_sequence<n>{})) return false;
        std::apply([&](auto&... a) { (obj.*fn)(a..., info); }, values);
      } else {
        using Values = std::tuple<std::decay_t<P>...>;
        if (args.size() != sizeof...(P)) return false;
        Values values;
        if (!detail::ReadArgs(args, values, std::make_index_sequence<sizeof...(P)>{})) return false;
        std::apply([&](auto&... a) { (obj.*fn)(a...); }, values);
      }
      return true;
    };
  }
  MethodTable table_;
};

}  // namespace engine

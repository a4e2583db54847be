// Reading and setting an animator's parameters by name.
#include "platform/animation.h"

namespace animation {
namespace {

const char* TypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Int:
      return "int";
    case ParameterType::Float:
      return "float";
  }
  return "?";
}

}  // namespace

// The parameter's index; -1 (logged once) for a name that is unknown or of another type.
int Animator::IndexOf(const std::string& name, ParameterType type) const {
  if (HasParameter(name, type)) return controller_->FindParameter(name);
  WarnOnce(name, type);
  return -1;
}

// Once per name: a wrong name in a per-frame call must not flood the log.
void Animator::WarnOnce(const std::string& name, ParameterType type) const {
  if (!warned_.insert("parameter " + name).second) return;
  engine::LogWarning("animator on \"", gameObject().Path(), "\": no ", TypeName(type), " parameter \"", name, "\"");
}

bool Animator::HasParameter(const std::string& name, ParameterType type) const {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  return i >= 0 && controller_->parameters[i].Type() == type;
}

template <class T>
T Animator::Get(const std::string& name, ParameterType type) const {
  int i = IndexOf(name, type);
  return i < 0 ? T{} : std::get<T>(values_[i]);
}

template <class T>
void Animator::Set(const std::string& name, ParameterType type, T value) {
  if (int i = IndexOf(name, type); i >= 0) values_[i] = value;
}

bool Animator::GetBool(const std::string& name) const { return Get<bool>(name, ParameterType::Bool); }
int Animator::GetInteger(const std::string& name) const { return Get<int>(name, ParameterType::Int); }
float Animator::GetFloat(const std::string& name) const { return Get<float>(name, ParameterType::Float); }
void Animator::SetBool(const std::string& name, bool value) { Set(name, ParameterType::Bool, value); }
void Animator::SetInteger(const std::string& name, int value) { Set(name, ParameterType::Int, value); }
void Animator::SetFloat(const std::string& name, float value) { Set(name, ParameterType::Float, value); }

}  // namespace animation

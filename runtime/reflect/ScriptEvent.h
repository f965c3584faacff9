#pragma once
// ScriptEvent: a script event's name, signature and parameter names written once, in the class:
//
//   class Hero : public ObjectBase {
//     ...
//     static inline const ScriptEvent<void(int32_t)> OnHit{"OnHit", {"Damage"}};
//   };
//   GW_DESCRIBE_CLASS(Hero, d) { d.Event(Hero::OnHit); }   // or d.Event(Hero::OnHit, &Hero::OnHitNative)
//   Hero::OnHit.Raise(hero, 12);                            // type-checked by the compiler
//
// Raise goes through the by-name call path, so a class that describes the name with another
// signature is a logged error and nothing runs.
#include <array>
#include <cstddef>
#include <utility>

#include "runtime/object/NameValue.h"
#include "runtime/reflect/ProcessEvent.h"

template <class Signature>
class ScriptEvent;

template <class R, class... Args>
class ScriptEvent<R(Args...)> {
 public:
  explicit ScriptEvent(const char* name, std::array<const char*, sizeof...(Args)> parameterNames = {})
      : text_(name), name_(name), parameterNames_(parameterNames) {
    // Parameters without a name are called "Parameter", as in a Describe block.
    for (const char*& parameterName : parameterNames_)
      if (!parameterName) parameterName = "Parameter";
  }

  const char* Text() const { return text_; }
  NameValue Name() const { return name_; }
  const std::array<const char*, sizeof...(Args)>& ParameterNames() const { return parameterNames_; }

  // Raises the event on the object; answers the return slot (R{} when nothing ran).
  R Raise(ObjectBase* object, Args... args) const {
    return CallFunctionByName<R, Args...>(object, name_, std::forward<Args>(args)...);
  }

 private:
  const char* text_;
  NameValue name_;
  std::array<const char*, sizeof...(Args)> parameterNames_;
};

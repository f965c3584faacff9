#pragma once
// NamedFunctionCallable: the callable a DelegateBinding holds to call a function of an object by
// its name: {type, weak object, function name, handle}, 32 bytes, inline. Running it finds the
// function on the object's class and raises it through the object's process-event operation; a
// gone object or a class without the function runs nothing. (Member functions bind with
// BindWeakMember.)
#include <utility>

#include "core/DelegateBinding.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ProcessEvent.h"

template <class Signature>
class NamedFunctionCallable;

template <class R, class... Args>
class NamedFunctionCallable<R(Args...)> final
    : public CallableInstanceOf<NamedFunctionCallable<R(Args...)>, R(Args...)> {
 public:
  NamedFunctionCallable(const ObjectBase* object, NameValue functionName) : Object(object), FunctionName(functionName) {}

  bool IsBoundTo(const void* object) const override { return object && Object.Get() == object; }
  bool IsStale() const override { return !Object.IsValid(); }
  bool ExecuteIfBound(Args... args) const override {
    ObjectBase* object = Object.Get();
    if (!object || !FindFunctionByName(object, FunctionName)) return false;
    CallFunctionByName<R>(object, FunctionName, std::forward<Args>(args)...);
    return true;
  }
  R Execute(Args... args) const override {
    return CallFunctionByName<R>(Object.Get(), FunctionName, std::forward<Args>(args)...);
  }

  WeakObjectRef Object;
  NameValue FunctionName;
  BindingHandle Handle = NewDelegateHandle();
};

// Makes the holder call the object's function of that name (destroying what it held).
template <class R, class... Args>
void MakeNamedFunctionCallable(DelegateBinding<R(Args...)>& holder, const ObjectBase* object, NameValue functionName) {
  holder.template Emplace<NamedFunctionCallable<R(Args...)>>(object, functionName);
}

#pragma once
// DelegateInstanceRecord: the weak member callable a DelegateBinding holds: {type, a
// WeakObjectRef to the bound object, the member-function pointer with its this-adjustment, the
// BindingHandle}, 40 bytes, so three 16-byte units in the binding's heap block. It never keeps
// its object alive: executing resolves the reference and calls the member only on a live object
// (not marked for destruction), answering false otherwise; it is stale once its object is freed
// (an object being destroyed still counts as there, so its entry is not dropped early).
#include <cassert>
#include <type_traits>
#include <utility>

#include "core/DelegateBinding.h"
#include "core/EventList.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

template <class T, class Signature, class MethodPointer>
class DelegateInstanceRecord;

template <class T, class R, class... Args, class MethodPointer>
class DelegateInstanceRecord<T, R(Args...), MethodPointer> final
    : public CallableInstanceOf<DelegateInstanceRecord<T, R(Args...), MethodPointer>, R(Args...)> {
  static_assert(std::is_base_of_v<ObjectBase, T>, "a weak member callable binds an object");

 public:
  DelegateInstanceRecord(T* object, MethodPointer method) : Object(object), Method(method) {}

  // Whether the reference names that object (also while it is being destroyed).
  bool IsBoundTo(const void* object) const override {
    return object != nullptr && static_cast<const void*>(Object.GetEvenIfDestroying()) == object;
  }
  bool IsStale() const override { return !Object.IsValid(true); }
  bool CanExecute() const override { return Object.Get() != nullptr; }
  bool ExecuteIfBound(Args... args) const override {
    T* target = static_cast<T*>(Object.Get());
    if (!target) return false;
    (target->*Method)(std::forward<Args>(args)...);
    return true;
  }
  R Execute(Args... args) const override {
    T* target = static_cast<T*>(Object.Get());
    assert(target && "Execute of a weak member callable whose object is gone");
    return (target->*Method)(std::forward<Args>(args)...);
  }

  WeakObjectRef Object;
  MethodPointer Method;
  BindingHandle Handle = NewDelegateHandle();
};

// Binds object's member function into binding as a weak member callable with a fresh handle and
// answers the handle. A null method, or an object that is not in the object table (null, freed),
// leaves the binding empty and answers the null handle.
template <class R, class... Args, class T, class MethodPointer>
BindingHandle BindWeakMember(DelegateBinding<R(Args...)>& binding, T* object, MethodPointer method) {
  static_assert(std::is_member_function_pointer_v<MethodPointer>, "bind a member function");
  if (!method || WeakObjectRef(object).IsEmpty()) {
    binding.Destroy();
    return BindingHandle{};
  }
  return *binding.template Emplace<DelegateInstanceRecord<T, R(Args...), MethodPointer>>(object, method)->GetHandle();
}

// EventList::AddWeakMember: adds object's member function to list as a weak member callable and
// answers its handle (lives here, beside its callable, because core cannot name objects). What
// BindWeakMember cannot bind adds nothing and answers the null handle. The entry never keeps its
// object alive; once the object is freed it is stale and the list's next compaction drops it.
template <class... Args, class T, class MethodPointer>
BindingHandle AddWeakMember(EventList<Args...>& list, T* object, MethodPointer method) {
  typename EventList<Args...>::Binding binding;
  BindWeakMember(binding, object, method);
  return list.Add(std::move(binding));
}

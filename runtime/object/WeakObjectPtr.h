#pragma once
// WeakObjectPtr<T>: the typed weak reference. The rule of the whole program: an object pointer
// kept past the current call (a member, a list, a record, a captured callable) is a
// WeakObjectPtr (or a WeakObjectRef) or an owned sub-object, never a plain pointer. A plain
// pointer to a freed object cannot be told from the next object made at its address; this one
// resolves through the object table's slot and serial in constant time, so a destroyed object,
// and any object later made in its slot, reads as null.
//
// Get() is null once the object is marked for destruction; GetEvenIfDestroying() still reaches
// it until it is freed (for the destruction hooks that must tell their partners). Both apply the
// class test for T, so a slot can never hand back an object of another class.
#include <cstddef>
#include <type_traits>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

template <class T>
class WeakObjectPtr {
 public:
  WeakObjectPtr() = default;
  WeakObjectPtr(std::nullptr_t) {}
  // Implicit, so members read like the pointers they replace: `target_ = actor;`.
  WeakObjectPtr(const T* object) : ref_(AsBase(object)) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  WeakObjectPtr(const WeakObjectPtr<U>& other) : ref_(other.Ref()) {}

  WeakObjectPtr& operator=(const T* object) {
    ref_.Set(AsBase(object));
    return *this;
  }
  WeakObjectPtr& operator=(std::nullptr_t) {
    ref_.Reset();
    return *this;
  }

  T* Get() const { return Cast(ref_.Get()); }
  T* GetEvenIfDestroying() const { return Cast(ref_.GetEvenIfDestroying()); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() { ref_.Reset(); }
  // Never set (or reset), as against set from an object that has gone.
  bool IsEmpty() const { return ref_.IsEmpty(); }
  bool IsStale() const { return ref_.IsStale(); }
  const WeakObjectRef& Ref() const { return ref_; }

  // Same table entry (slot and serial): two references to different objects that have both
  // gone are not equal.
  friend bool operator==(const WeakObjectPtr& a, const WeakObjectPtr& b) { return a.ref_ == b.ref_; }
  // Against a pointer: true when this resolves to exactly that object; against null (a null
  // pointer or nullptr) true when it resolves to nothing, so `ptr != nullptr` reads as it does
  // for a plain pointer.
  friend bool operator==(const WeakObjectPtr& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const WeakObjectPtr& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  static const ObjectBase* AsBase(const T* object) {
    static_assert(std::is_base_of_v<ObjectBase, T>, "WeakObjectPtr holds objects of the object table");
    return object;
  }
  static T* Cast(ObjectBase* object) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, ObjectBase>) {
      return object;
    } else {
      return CastObject<T>(object);
    }
  }

  WeakObjectRef ref_;
};

// The held object as a T when it is live and passes the class test for T, else null.
template <class T, class U>
T* CastObject(const WeakObjectPtr<U>& object) {
  return CastObject<T>(static_cast<ObjectBase*>(object.Get()));
}

#pragma once
// DelegateBinding: one callable instance (see CallableInstance.h) held by value. Instances of up
// to 32 bytes (two 16-byte units) live in the inline storage; larger ones get a heap block of
// their size rounded up to whole units. An empty binding (unit count 0) allocates nothing.
// Copies copy the instance (same handle); moves take it over and leave the source empty.
//
// Layer above: a kind of its own is placed with Emplace<Kind>(...); deriving it from
// CallableInstanceOf<Kind, Signature> supplies GetHandle, DestroyInPlace and CopyInto for a kind
// that keeps its handle in a member named Handle.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "core/CallableInstance.h"

// The part of a binding that does not depend on the signature: storage and unit count.
// {inline storage 32 bytes, heap block, unit count}; the instance is at the heap block when one
// is set, else in the inline storage.
class alignas(16) DelegateBindingStorage {
 public:
  static constexpr std::size_t kUnitBytes = 16;
  static constexpr int32_t kInlineUnits = 2;
  static constexpr std::size_t kInlineBytes = kInlineUnits * kUnitBytes;

  // Destroys the held instance in place, sizes the storage for byteSize (whole 16-byte units:
  // inline up to two, a heap block beyond) and answers where the caller builds the new instance.
  // The unit count is set for that size, so the caller must build the instance right away.
  void* Allocate(std::size_t byteSize);
  // Destroys the held instance, frees a heap block, unit count 0. A second call does nothing.
  void Destroy();

  bool IsBound() const { return unitCount_ != 0; }
  // 16-byte units of the held instance; 0 when empty.
  int32_t GetUnitCount() const { return unitCount_; }
  // True when the storage is a heap block rather than the inline units.
  bool UsesHeap() const { return heapBlock_ != nullptr; }
  // The held instance; null when empty.
  const CallableInstanceBase* GetInstanceBase() const {
    if (unitCount_ == 0) return nullptr;
    const void* at = heapBlock_ != nullptr ? heapBlock_ : static_cast<const void*>(inline_);
    return std::launder(static_cast<const CallableInstanceBase*>(at));
  }
  CallableInstanceBase* GetInstanceBase() {
    return const_cast<CallableInstanceBase*>(std::as_const(*this).GetInstanceBase());
  }
  // The held instance's handle; the null handle when empty.
  BindingHandle GetHandle() const;

 protected:
  DelegateBindingStorage() = default;
  DelegateBindingStorage(const DelegateBindingStorage&) = default;
  DelegateBindingStorage& operator=(const DelegateBindingStorage&) = default;
  ~DelegateBindingStorage() = default;

  // Takes over other's instance and storage by copying the record; other is left empty. This
  // binding must be empty and hold no heap block.
  void TakeFrom(DelegateBindingStorage& other);

 private:
  friend class EventListBase;

  // Empties the binding but keeps a heap block, for entries emptied while their list broadcasts:
  // a handler may still be running from that block. The list frees it when it compacts.
  void DestroyKeepingBlock();
  void ResizeUnits(int32_t units);

  alignas(16) unsigned char inline_[kInlineBytes];
  void* heapBlock_ = nullptr;
  int32_t unitCount_ = 0;
};

template <class Signature>
class DelegateBinding;

template <class R, class... Args>
class DelegateBinding<R(Args...)> : public DelegateBindingStorage {
 public:
  using Instance = CallableInstance<R(Args...)>;
  using Function = R (*)(Args...);

  DelegateBinding() = default;
  DelegateBinding(const DelegateBinding& other) {
    if (other.IsBound()) other.GetInstance()->CopyInto(*this);
  }
  DelegateBinding(DelegateBinding&& other) noexcept { TakeFrom(other); }
  DelegateBinding& operator=(const DelegateBinding& other) {
    if (this == &other) return *this;
    if (other.IsBound()) {
      other.GetInstance()->CopyInto(*this);
    } else {
      Destroy();
    }
    return *this;
  }
  DelegateBinding& operator=(DelegateBinding&& other) noexcept {
    if (this != &other) {
      Destroy();
      TakeFrom(other);
    }
    return *this;
  }
  ~DelegateBinding() { Destroy(); }

  // Builds an instance of Kind in this binding (inline when it fits, heap otherwise), replacing
  // the one held. The arguments must not refer to the held instance: it is destroyed first.
  template <class Kind, class... CtorArgs>
  Kind* Emplace(CtorArgs&&... ctorArgs);

  // Binds a plain function (a new handle); a null function leaves the binding empty.
  void BindFunction(Function function);
  // A new binding of a plain function; empty for a null function.
  static DelegateBinding BindPlainFunction(Function function) {
    DelegateBinding binding;
    binding.BindFunction(function);
    return binding;
  }

  const Instance* GetInstance() const { return static_cast<const Instance*>(GetInstanceBase()); }

  // Runs the callable when one is bound and can run; false otherwise.
  bool ExecuteIfBound(Args... args) const {
    const Instance* instance = GetInstance();
    return instance != nullptr && instance->ExecuteIfBound(std::forward<Args>(args)...);
  }
  // Runs the bound callable; calling an empty binding is a programming error.
  R Execute(Args... args) const {
    assert(IsBound() && "Execute on an empty DelegateBinding");
    return GetInstance()->Execute(std::forward<Args>(args)...);
  }
};

// GetHandle, DestroyInPlace and CopyInto for an instance type Self with a member Handle.
template <class Self, class Signature>
class CallableInstanceOf : public CallableInstance<Signature> {
 public:
  const BindingHandle* GetHandle() const override { return &static_cast<const Self*>(this)->Handle; }
  void DestroyInPlace() override { static_cast<Self*>(this)->~Self(); }
  void CopyInto(DelegateBinding<Signature>& target) const override {
    target.template Emplace<Self>(static_cast<const Self&>(*this));
  }
};

// A plain function: {type, function pointer, handle}, 24 bytes, inline.
template <class Signature>
class FunctionInstance;

template <class R, class... Args>
class FunctionInstance<R(Args...)> final
    : public CallableInstanceOf<FunctionInstance<R(Args...)>, R(Args...)> {
 public:
  explicit FunctionInstance(R (*function)(Args...)) : Function(function) {}

  bool IsBoundTo(const void*) const override { return false; }
  bool IsStale() const override { return false; }
  bool ExecuteIfBound(Args... args) const override {
    Function(std::forward<Args>(args)...);
    return true;
  }
  R Execute(Args... args) const override { return Function(std::forward<Args>(args)...); }

  R (*Function)(Args...);
  BindingHandle Handle = NewDelegateHandle();
};

// A stateless callable (a lambda without captures): {type, handle}, no payload, inline. The
// callable is default-constructed for each call.
template <class Callable, class Signature>
class StatelessInstance;

template <class Callable, class R, class... Args>
class StatelessInstance<Callable, R(Args...)> final
    : public CallableInstanceOf<StatelessInstance<Callable, R(Args...)>, R(Args...)> {
  static_assert(std::is_empty_v<Callable> && std::is_default_constructible_v<Callable>,
                "a stateless callable carries no state");

 public:
  bool IsBoundTo(const void*) const override { return false; }
  bool IsStale() const override { return false; }
  bool ExecuteIfBound(Args... args) const override {
    Callable{}(std::forward<Args>(args)...);
    return true;
  }
  R Execute(Args... args) const override {
    if constexpr (std::is_void_v<R>) {
      Callable{}(std::forward<Args>(args)...);
    } else {
      return Callable{}(std::forward<Args>(args)...);
    }
  }

  BindingHandle Handle = NewDelegateHandle();
};

template <class R, class... Args>
template <class Kind, class... CtorArgs>
Kind* DelegateBinding<R(Args...)>::Emplace(CtorArgs&&... ctorArgs) {
  static_assert(std::is_base_of_v<Instance, Kind>, "a binding holds instances of its signature");
  static_assert(alignof(Kind) <= kUnitBytes, "instances are at most 16-byte aligned");
  Kind* instance = ::new (Allocate(sizeof(Kind))) Kind(std::forward<CtorArgs>(ctorArgs)...);
  assert(static_cast<void*>(static_cast<CallableInstanceBase*>(instance)) ==
             static_cast<void*>(instance) &&
         "the instance's interface part must sit at its start");
  return instance;
}

template <class R, class... Args>
void DelegateBinding<R(Args...)>::BindFunction(Function function) {
  if (function != nullptr) {
    Emplace<FunctionInstance<R(Args...)>>(function);
  } else {
    Destroy();
  }
}

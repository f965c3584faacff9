#pragma once
// The interface of a callable instance: the object a DelegateBinding holds (a plain function, a
// stateless callable, an object-bound member function, or any other kind a layer above defines).
// The binding owns the instance's storage; the instance answers the operations below, declared in
// the order of its table of virtual operations.
//
// Rules for every instance type (kinds of other layers included):
// - It derives from CallableInstance<Signature>, is at most 16-byte aligned, and its
//   CallableInstanceBase part sits at its start (single inheritance).
// - It is moved by copying its bytes (bindings move that way, and event lists copy entries on
//   growth and removal), so it holds plain values only: pointers, handles, weak references,
//   nothing that points into itself or needs its own copy constructor to move.
// - Its handle (a BindingHandle) is taken from NewDelegateHandle when it is made and kept by its
//   copies.
// - In a single DelegateBinding, after it has called out it does not touch its own members again:
//   the code it called may have rebound or destroyed that binding. (An EventList keeps a running
//   instance's bytes and heap block alive until the call returns.)
#include "core/BindingHandle.h"

template <class Signature>
class DelegateBinding;

// The operations that do not depend on the callable's signature.
class CallableInstanceBase {
 public:
  // True when the callable is bound to that object (compared by address, as it was bound).
  virtual bool IsBoundTo(const void* object) const = 0;
  // True when the callable can no longer run, for example because its bound object is gone.
  // Event lists drop stale entries when they compact.
  virtual bool IsStale() const = 0;
  // True when Execute may run now. A callable whose object is being destroyed is not stale yet
  // (lists keep its entry until the object is freed) but must not run.
  virtual bool CanExecute() const { return !IsStale(); }
  // The instance's handle, stored after its payload.
  virtual const BindingHandle* GetHandle() const = 0;
  // The destructor without freeing: the storage belongs to the binding.
  virtual void DestroyInPlace() = 0;

 protected:
  CallableInstanceBase() = default;
  CallableInstanceBase(const CallableInstanceBase&) = default;
  CallableInstanceBase& operator=(const CallableInstanceBase&) = default;
  ~CallableInstanceBase() = default;
};

template <class Signature>
class CallableInstance;

template <class R, class... Args>
class CallableInstance<R(Args...)> : public CallableInstanceBase {
 public:
  // Makes a copy of this instance in target, sized with target.Allocate (which destroys whatever
  // target held); the copy keeps this instance's handle. Target is never this instance's binding.
  virtual void CopyInto(DelegateBinding<R(Args...)>& target) const = 0;
  // Runs the callable when it can (a result it gives is dropped); false when it could not run,
  // for example because its bound object is gone.
  virtual bool ExecuteIfBound(Args... args) const = 0;
  // Runs the callable, which the caller knows can run, and answers its result.
  virtual R Execute(Args... args) const = 0;

 protected:
  CallableInstance() = default;
  CallableInstance(const CallableInstance&) = default;
  CallableInstance& operator=(const CallableInstance&) = default;
  ~CallableInstance() = default;
};

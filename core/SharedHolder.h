#pragma once
// SharedHolder: an object kept alive by several owners together. {object, controller}: the
// controller (SharedHolderCounts) counts the holders; the last strong release destroys the
// object, the last weak release the controller. The kind (Fast by default, or ThreadSafe) says
// how the counts change; see SharedHolderCounts.h. An empty holder has neither pointer.
//
// WeakSharedHolder observes without keeping the object alive and can turn into a holder while
// the object lives. MakeShared allocates an object with a controller that deletes it.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/SharedHolderCounts.h"

template <class T, SharedHolderKind Kind = SharedHolderKind::Fast>
class SharedHolder {
 public:
  SharedHolder() = default;
  // Adopts one strong count of controller for object (a new controller's first count).
  SharedHolder(T* object, SharedHolderCounts* controller) : object_(object), controller_(controller) {}

  // Copy: both pointers, then strong + 1.
  SharedHolder(const SharedHolder& other) : object_(other.object_), controller_(other.controller_) {
    AddStrong();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  SharedHolder(const SharedHolder<U, Kind>& other)  // NOLINT: converts like the pointers
      : object_(other.object_), controller_(other.controller_) {
    AddStrong();
  }
  SharedHolder(SharedHolder&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)),
        controller_(std::exchange(other.controller_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  SharedHolder(SharedHolder<U, Kind>&& other) noexcept  // NOLINT: converts like the pointers
      : object_(std::exchange(other.object_, nullptr)),
        controller_(std::exchange(other.controller_, nullptr)) {}
  ~SharedHolder() { Reset(); }

  SharedHolder& operator=(const SharedHolder& other) {
    if (other.controller_ != nullptr) other.controller_->template AddStrong<Kind>();
    SharedHolderCounts* old = std::exchange(controller_, other.controller_);
    object_ = other.object_;
    if (old != nullptr) old->template ReleaseStrong<Kind>();
    return *this;
  }
  // Move-assign: when both hold the same object nothing happens (itself included). Otherwise the
  // object moves (the source's is cleared), and when the controllers differ the controller moves
  // too and the old one is released; a shared controller stays with both and is not released.
  SharedHolder& operator=(SharedHolder&& other) noexcept {
    if (object_ == other.object_) return *this;
    object_ = std::exchange(other.object_, nullptr);
    if (controller_ != other.controller_) {
      SharedHolderCounts* old = std::exchange(controller_, std::exchange(other.controller_, nullptr));
      if (old != nullptr) old->template ReleaseStrong<Kind>();
    }
    return *this;
  }

  // Takes other's object and controller whatever they are; other is left empty and the old
  // controller released. Other must not be this holder.
  void TakeFrom(SharedHolder& other) {
    SharedHolderCounts* old = controller_;
    object_ = std::exchange(other.object_, nullptr);
    controller_ = std::exchange(other.controller_, nullptr);
    if (old != nullptr) old->template ReleaseStrong<Kind>();
  }

  // Releases the controller (strong - 1) and empties the holder.
  void Reset() {
    object_ = nullptr;
    if (SharedHolderCounts* old = std::exchange(controller_, nullptr)) {
      old->template ReleaseStrong<Kind>();
    }
  }

  T* Get() const { return object_; }
  SharedHolderCounts* GetController() const { return controller_; }
  explicit operator bool() const { return object_ != nullptr; }
  T* operator->() const
    requires(!std::is_void_v<T>)
  {
    return object_;
  }
  std::add_lvalue_reference_t<T> operator*() const
    requires(!std::is_void_v<T>)
  {
    return *object_;
  }

 private:
  template <class, SharedHolderKind>
  friend class SharedHolder;
  template <class, SharedHolderKind>
  friend class WeakSharedHolder;

  void AddStrong() {
    if (controller_ != nullptr) controller_->template AddStrong<Kind>();
  }

  T* object_ = nullptr;
  SharedHolderCounts* controller_ = nullptr;
};

// A weak observer: weak + 1 while it observes; it never keeps the object alive.
template <class T, SharedHolderKind Kind = SharedHolderKind::Fast>
class WeakSharedHolder {
 public:
  WeakSharedHolder() = default;
  explicit WeakSharedHolder(const SharedHolder<T, Kind>& holder)
      : object_(holder.object_), controller_(holder.controller_) {
    AddWeak();
  }
  WeakSharedHolder(const WeakSharedHolder& other) : object_(other.object_), controller_(other.controller_) {
    AddWeak();
  }
  WeakSharedHolder(WeakSharedHolder&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)),
        controller_(std::exchange(other.controller_, nullptr)) {}
  WeakSharedHolder& operator=(WeakSharedHolder other) noexcept {
    std::swap(object_, other.object_);
    std::swap(controller_, other.controller_);
    return *this;
  }
  ~WeakSharedHolder() { Reset(); }

  void Reset() {
    object_ = nullptr;
    if (SharedHolderCounts* old = std::exchange(controller_, nullptr)) {
      old->template ReleaseWeak<Kind>();
    }
  }

  // A holder of the object while it lives; empty once it is destroyed.
  SharedHolder<T, Kind> Lock() const {
    if (controller_ == nullptr || !controller_->template TryAddStrong<Kind>()) return {};
    return SharedHolder<T, Kind>(object_, controller_);
  }
  bool IsExpired() const { return controller_ == nullptr || controller_->GetStrongCount() == 0; }

 private:
  void AddWeak() {
    if (controller_ != nullptr) controller_->template AddWeak<Kind>();
  }

  T* object_ = nullptr;
  SharedHolderCounts* controller_ = nullptr;
};

// The controller of MakeShared: {operations, counts, object}; it deletes the object.
template <class T>
class SharedObjectController final : public SharedHolderCounts {
 public:
  explicit SharedObjectController(T* object) : object_(object) {}
  void DestroyObject() override {
    delete object_;
    object_ = nullptr;
  }
  void DeleteController() override { delete this; }

 private:
  ~SharedObjectController() = default;  // only DeleteController frees it

  T* object_;
};

// A new T held by a new controller (strong 1, weak 1).
template <class T, SharedHolderKind Kind = SharedHolderKind::Fast, class... CtorArgs>
SharedHolder<T, Kind> MakeShared(CtorArgs&&... ctorArgs) {
  T* object = new T(std::forward<CtorArgs>(ctorArgs)...);
  return SharedHolder<T, Kind>(object, new SharedObjectController<T>(object));
}

#pragma once
// What a timer calls: a callable with its bound arguments, optionally tied to an object. A tied
// callable is a weak one: once the object is gone (or marked for destruction) it does nothing,
// and the timer that holds it ends.
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/StdFunction.h"
#include "runtime/object/WeakObjectRef.h"

class TimerCallable {
 public:
  TimerCallable() = default;
  // Any callable taking no arguments; implicit, so StartTimer(handle, [] { ... }, 1.0f) reads plainly.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TimerCallable> &&
                                              std::is_invocable_r_v<void, F&>>>
  TimerCallable(F&& function) : function_(std::forward<F>(function)) {}
  TimerCallable(const ObjectBase* object, std::function<void()> function)
      : function_(std::move(function)), target_(object), tied_(true) {}

  // A method of the object with its arguments bound now: Weak(this, &Hero::Heal, 5).
  template <class T, class... Params, class... Args>
  static TimerCallable Weak(T* object, void (T::*method)(Params...), Args&&... args) {
    return TimerCallable(object, [object, method, bound = std::make_tuple(std::forward<Args>(args)...)]() {
      std::apply([object, method](const auto&... a) { (object->*method)(a...); }, bound);
    });
  }

  bool IsBound() const { return static_cast<bool>(function_); }
  bool IsTied() const { return tied_; }
  // Tied and its object no longer usable.
  bool IsTargetGone() const { return tied_ && target_.Get() == nullptr; }
  // The tied object, also while it is being destroyed; null when untied or freed.
  ObjectBase* GetTarget() const { return tied_ ? target_.GetEvenIfDestroying() : nullptr; }
  // Runs the callable unless it is unbound or its object is gone; answers whether it ran.
  bool Execute() const {
    if (!function_ || IsTargetGone()) return false;
    function_();
    return true;
  }

 private:
  std::function<void()> function_;
  WeakObjectRef target_;
  bool tied_ = false;
};

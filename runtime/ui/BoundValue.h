#pragma once
// BoundValue: a widget setting that is a value or follows a getter. Reading calls the getter when
// one is bound and keeps its answer as the value; assigning a value replaces it and drops the
// getter. IsSet tells a value given on purpose from the default.
#include <utility>

#include "core/DelegateBinding.h"

template <class T>
class BoundValue {
 public:
  BoundValue() = default;
  BoundValue(T value, bool isSet) : value_(std::move(value)), isSet_(isSet) {}  // NOLINT: values convert

  const T& Get() const {
    if (getter_.IsBound()) value_ = getter_.Execute();
    return value_;
  }
  void Set(T value) {
    value_ = std::move(value);
    isSet_ = true;
    getter_ = DelegateBinding<T()>();
  }
  void Bind(DelegateBinding<T()> getter) {
    getter_ = std::move(getter);
    isSet_ = true;
  }
  // Moves value, is-set flag and getter from the source; the source's getter is released.
  void TakeFrom(BoundValue& source) {
    value_ = std::move(source.value_);
    isSet_ = source.isSet_;
    getter_ = std::move(source.getter_);
    source.getter_ = DelegateBinding<T()>();
  }
  bool IsSet() const { return isSet_; }
  bool IsBound() const { return getter_.IsBound(); }

 private:
  mutable T value_{};
  bool isSet_ = false;
  DelegateBinding<T()> getter_;
};

#pragma once
// UserOptionsBase: the runtime's base class of the program-wide user options object, which the
// engine keeps as its session object for the whole run (across worlds). The runtime part stores
// what it is given and counts its steps; the program's class adds the options themselves and
// overrides the apply and defaults operations (calling these first or last as it needs).
#include <cstdint>

#include "runtime/object/ObjectBase.h"

class UserOptionsBase : public ObjectBase {
  GW_CLASS(UserOptionsBase, ObjectBase)

 public:
  // Applies the options to the runtime.
  virtual void ApplyUserOptions() { ++applyCount_; }
  // Resets the runtime's part of the options to its defaults.
  virtual void SetUserOptionDefaults(bool first, bool second) {
    (void)first, (void)second;
    ++defaultsCount_;
  }
  // Takes the runtime's current values again (the defaults run it with true).
  void ReadRuntimeValues(bool force) { (void)force; }
  // Sets the runtime's scalable quality levels: one overall level and two scales.
  virtual void SetQualityLevels(int32_t overall, float first, float second) {
    QualityOverall = overall, QualityFirst = first, QualitySecond = second;
  }
  // The two steps that follow the defaults; the second answers whether anything changed.
  virtual void ValidateUserOptions() {}
  virtual bool ConfirmUserOptions() { return true; }
  // Keeps the options for the next run.
  virtual void StoreUserOptions() { ++storeCount_; }
  // The three-argument load step of the options (user index, a reload flag, a flags word).
  virtual void LoadUserOptions(int32_t userIndex, bool reload, int32_t flags) {
    (void)userIndex, (void)reload, (void)flags;
  }
  // The runtime's base float value (its resolution scale in percent; our choice of default 100).
  float GetBaseScaleValue() const { return BaseScaleValue; }

  // The level integer (the program keeps it at its level option + 2), the menu integer and the
  // reset integer.
  int32_t LevelInteger = 0;
  int32_t MenuInteger = 0;
  int32_t ResetInteger = 0;
  float BaseScaleValue = 100.0f;
  int32_t QualityOverall = 0;
  float QualityFirst = 0.0f;
  float QualitySecond = 0.0f;

  int32_t GetApplyCount() const { return applyCount_; }
  int32_t GetDefaultsCount() const { return defaultsCount_; }
  int32_t GetStoreCount() const { return storeCount_; }

 private:
  int32_t applyCount_ = 0;
  int32_t defaultsCount_ = 0;
  int32_t storeCount_ = 0;
};

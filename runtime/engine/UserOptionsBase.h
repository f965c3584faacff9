#pragma once
// UserOptionsBase: the runtime's base class of the program-wide user options object, which the
// engine keeps as its session object for the whole run (across worlds). The program's class adds
// the options themselves (as described members) and overrides the apply and defaults operations
// (calling these first or last as it needs). The base keeps the options from run to run: every
// described member of a plain kind (bool, integer, float, text) is one key of the user's
// options.ini [UserOptions] in the user configuration folder ($XDG_CONFIG_HOME/gridwalk/), never
// in data/. The engine reads them when it makes the session object.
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
  // Keeps the options for the next run: writes every stored member and flushes the file; false
  // when there is no configuration store or the file could not be written.
  virtual bool StoreUserOptions();
  // The three-argument load step of the options (user index, a reload flag, a flags word; this
  // program has one set of options, so neither changes what is read): every stored key sets its
  // member. A value that does not fit its member's kind is logged and skipped, and the member
  // keeps its value. Answers through HasStoredOptions whether anything was read.
  virtual void LoadUserOptions(int32_t userIndex, bool reload, int32_t flags);
  // Whether the last load found stored options (a later run of the program).
  bool HasStoredOptions() const { return loadedCount_ > 0; }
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
  int32_t loadedCount_ = 0;
};

// Where the options are kept (our choice): the user layer of this configuration file and section.
inline constexpr const char* kUserOptionsFile = "options";
inline constexpr const char* kUserOptionsSection = "UserOptions";

#pragma once
// A holdable that writes its equip, unequip and release calls, with its tag, to one call log the
// holder tests read to check the order a holder hands and lets go of its actors.
#include <string>
#include <vector>

#include "game/framework/HoldableActor.h"

inline std::vector<std::string>& HoldableCallLog() {
  static std::vector<std::string> log;
  return log;
}

class LoggingHoldable : public HoldableActor {
  GW_CLASS(LoggingHoldable, HoldableActor)

 public:
  std::string tag;
  void OnEquipped() override {
    HoldableCallLog().push_back("equip " + tag);
    HoldableActor::OnEquipped();
  }
  void OnUnequipped() override { HoldableCallLog().push_back("unequip " + tag); }
  void OnReleased() override {
    HoldableCallLog().push_back("release " + tag);
    HoldableActor::OnReleased();
  }
};

#pragma once
// ChargeItem: an item holding a list of charges, each naming one of its use points. A use plays
// the last charge that can be played; when the last is gone the item is finished, says so and
// records it, and at the next start of play a finished item removes itself (or switches off).
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/HeldItemInfo.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameActorBase.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"

class ComponentA;

class ChargeItem : public GameActorBase, public HeldItemInfo {
  GW_CLASS(ChargeItem, GameActorBase)

 public:
  static inline const ScriptEvent<void(DynamicArray<NameValue>)> OnChargesSet{"OnChargesSet", {"Charges"}};
  static inline const ScriptEvent<void(ObjectBase*, bool)> OnUsePointMarked{"OnUsePointMarked", {"Point", "Charged"}};
  static inline const ScriptEvent<void(ObjectBase*)> OnChargeUsed{"OnChargeUsed", {"Point"}};
  static inline const ScriptEvent<void()> OnFinished{"OnFinished"};
  static inline const ScriptEvent<void()> OnReady{"OnReady"};

  // Our choices: the progress name the finished state is kept under, and its 5-character text.
  static inline const char16_t kFinishedText[] = u"Spent";
  static NameValue FinishedProgressName() { return NameValue("ChargeItemState"); }

  NamedBindingList FinishedEvent;  // told with a bool: finished at start, or the stored flag
  uint8_t DestroyWhenFinished = 1;
  DynamicArray<WeakObjectPtr<Actor>> LinkedActors;  // removed with a finished item
  DynamicArray<NameValue> Charges;                  // remaining charges, tried from the last
  int32_t TotalCharges = 0;

  void SetCharges(DynamicArray<NameValue> charges);
  // Charges drawn at random from the own use points' names: min plus up to (max - min) more
  // (just min when max < min), each name at most once, then SetCharges with them.
  void RandomizeCharges(int32_t min, int32_t max);
  void RaiseFinished();
  void RaiseReady();
  // Used over total charge; 0 with no total.
  float GetUsedChargeFraction() const override;
  // As the player's held item (our choice): item class 2, held and counted by its charges left.
  int32_t GetItemClass() const override { return 2; }
  int32_t GetHeldValue() const override { return Charges.Num(); }
  int32_t GetHeldCount() const override { return Charges.Num(); }
  // The own use point of that name; null for none.
  ComponentA* FindUsePoint(NameValue name) const;
  void ActivateWithDelay(ObjectBase* instigator) override;

 protected:
  void OnStartPlay() override;
};

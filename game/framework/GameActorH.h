#pragma once
// GameActorH: one placed class with two uses.
//  - A mode gate of the hub: it stands until its mode reaches its stage (0 when the mode is seen,
//    1 when it is unlocked, 2 when it is completed and the gate's counter is negative); the run
//    rules group and remove the gates.
//  - An unlock pedestal: activated, it explains an information kind, reports whether a mode is
//    open, or sells an unlock for the banked score. Once done (sold, or the unlock already held)
//    it removes itself at the start of play and after an activation.
// A gate's pedestal members keep their defaults (information kind 0 of id 0), which is never
// done and shows nothing, so a gate is never removed by its pedestal side.
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameActorBase.h"

class GameActorH : public GameActorBase {
  GW_CLASS(GameActorH, GameActorBase)

 public:
  // Our choice of the default text shown on a purchase (25 characters).
  static constexpr const char16_t* kDefaultLabelText = u"Unlocked. Enjoy the mode!";
  // The progress the pedestal records on a purchase: its inner key and its 5-character value.
  static constexpr const char16_t* kPurchaseProgressName = u"PedestalSold";
  static constexpr const char16_t* kPurchaseProgressText = u"Sold.";

  enum Kind : uint8_t { Information = 0, RulesStatus = 1, Purchase = 2 };

  // The pedestal's own flags on the actor's flag byte: bit 1 set, bit 2 cleared.
  GameActorH();

  uint8_t ModeByte = 0;
  uint8_t StageByte = 0;
  int32_t Counter = 0;

  int32_t Cost = -1;            // a negative cost takes the rules table's price of UnlockId
  // The purchase's line (the base's LabelText is the state component's label, so this one has
  // its own name).
  WideText PurchaseLabelText{kDefaultLabelText};
  uint8_t UnlockId = 0;         // a rules-table row, a byte of the unlock list, or an information kind
  uint8_t UnlockKind = Information;

  // With a negative cost: a purchase is done when the save's unlock list holds the id, a status
  // when the id's mode has a positive count, information when the run rules have seen the row;
  // with a cost of 0 or more, when the pedestal's own progress records the sale.
  bool IsAlreadyDone() const;
  // The popup lines of an activation by kind; a purchase with the banked score for it pays,
  // adds the unlock once, records the sale and asks for a save. Only under run rules.
  void FinishActivation() override;

 protected:
  void OnStartPlay() override;

 private:
  void EndPedestal();
};

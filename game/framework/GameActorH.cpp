/*
 * Runs a pedestal that informs, sells an unlock or reports a mode's status, depending on
 * UnlockKind. IsAlreadyDone is the shared test: start of play uses it to remove a finished
 * pedestal, and FinishActivation asks it before and after doing its work. Activation gathers popup
 * lines, and a purchase also changes the save data that the test reads.
 */
#include "game/framework/GameActorH.h"

#include <cstdlib>
#include <string>

#include "core/TextEncoding.h"
#include "game/central/CentralAccess.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveKindTables.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

GameActorH::GameActorH() {
  SetActorFlagBit(2, false);
  SetActorFlagBit(1, true);
}

GW_DESCRIBE_CLASS(GameActorH, d) {
  d.Member("ModeByte", &GameActorH::ModeByte)
      .Member("StageByte", &GameActorH::StageByte)
      .Member("Counter", &GameActorH::Counter)
      .Member("Cost", &GameActorH::Cost)
      .Member("PurchaseLabelText", &GameActorH::PurchaseLabelText)
      .Member("UnlockId", &GameActorH::UnlockId)
      .Member("UnlockKind", &GameActorH::UnlockKind)
      .Function("IsAlreadyDone", &GameActorH::IsAlreadyDone);
}

namespace {

// Our choices of the popup texts (their lengths as the pedestal's kinds need them).
constexpr const char16_t* kInfoHeader = u"--";                        // 2 characters
constexpr const char16_t* kInfoBankedPattern = u"Banked score so far: "; // then the score
constexpr const char16_t* kInfoLineId2 = u"Play";                     // 4 characters
constexpr const char16_t* kInfoLineId4 = u"Shop";                     // 4 characters
constexpr const char16_t* kShortHeader = u"!!";                       // 2 characters
constexpr const char16_t* kShortPattern = u"Not enough banked score, short ";  // then the amount
constexpr const char16_t* kModeOpenPattern = u"This mode is open, row ";       // then the id
constexpr const char16_t* kModeClosedPattern = u"This mode is shut, row ";     // then the id

GameSaveData* SaveDataOf(const ObjectBase* actor) {
  GameStateManager* manager = GetGameStateManager(const_cast<ObjectBase*>(actor));
  return manager ? manager->GetSaveData() : nullptr;
}

RunRules* RunRulesOf(const Actor* actor) {
  World* world = actor->GetWorld();
  return AsRunRules(world ? world->GetRulesObject() : nullptr);
}

// The pattern needs its own trailing space, because the number is appended directly: a pattern
// ending in "short " with 180 ends in "short 180".
WideText WithNumber(const char16_t* pattern, int64_t value) {
  WideText line(pattern);
  const std::string digits = std::to_string(value);
  line.Append(std::u16string(digits.begin(), digits.end()));
  return line;
}

}  // namespace

bool GameActorH::IsAlreadyDone() const {
  // A cost of zero or more means the pedestal has its own price, and its own progress record
  // decides, whatever UnlockKind says. A negative cost falls through to the checks by kind.
  if (Cost >= 0) return FindActorProgress(NameValue(kPurchaseProgressName)).View() == kPurchaseProgressText;
  GameSaveData* save = SaveDataOf(this);
  switch (UnlockKind) {
    case Purchase:
      return save && save->KindTables.ByteList.Contains(UnlockId);
    case RulesStatus: {
      const SaveKindEntry* entry = save ? FindKindEntry(save->KindTables, UnlockId) : nullptr;
      return entry && entry->BestLevel > 0;
    }
    case Information:
      return MarkRulesRowSeen(RunRulesOf(this), UnlockId);
    default:
      return false;
  }
}

void GameActorH::OnStartPlay() {
  Super::OnStartPlay();
  if (IsAlreadyDone()) Destroy();
}

void GameActorH::EndPedestal() {
  // The flag is cleared while the actor is still alive; Destroy comes last.
  SetActorComponentFlag(this, false);
  Destroy();
}

void GameActorH::FinishActivation() {
  RunRules* rules = RunRulesOf(this);
  // Without run rules the activation does nothing: no popup, no payment and no removal.
  if (!rules) return;
  if (IsAlreadyDone()) {
    EndPedestal();
    return;
  }
  DynamicArray<WideText> lines;
  GameSaveData* save = SaveDataOf(this);
  switch (UnlockKind) {
    case Information:
      if (UnlockId == 3) {
        lines.Add(WideText(kInfoHeader));
        // Without save data the score is shown as 0. An id other than 2, 3 or 4 adds no line, so
        // no popup follows.
        lines.Add(WithNumber(kInfoBankedPattern, save ? save->KindTables.Total : 0));
      } else if (UnlockId == 2) {
        lines.Add(WideText(kInfoLineId2));
      } else if (UnlockId == 4) {
        lines.Add(WideText(kInfoLineId4));
      }
      break;
    case Purchase: {
      // The pedestal's own cost wins, including a cost of 0; a negative one takes the price from
      // the rules row.
      const int32_t price = Cost >= 0 ? Cost : GetRulesRowUnlockCost(rules, UnlockId);
      const int32_t currency = save ? save->KindTables.Total : 0;
      // An exact match is enough to buy. With a price of 500 and a total of 320, the popup reports
      // 180 short and nothing is changed. The price is widened to 64 bits before the subtraction
      // so that the difference cannot overflow.
      if (currency < price) {
        lines.Add(WideText(kShortHeader));
        lines.Add(WithNumber(kShortPattern, std::llabs(static_cast<int64_t>(price) - currency)));
        break;
      }
      // No save data: nothing to pay from or to record in; the pedestal stays.
      if (!save) break;
      lines.Add(PurchaseLabelText);
      save->KindTables.Total -= price;
      // The id is recorded once even if it was bought elsewhere. This list is what IsAlreadyDone
      // reads for a negative cost, and the progress record below is what it reads otherwise, so
      // both are written.
      if (!save->KindTables.ByteList.Contains(UnlockId)) save->KindTables.ByteList.Add(UnlockId);
      RecordActorProgress(NameValue(kPurchaseProgressName), WideText(kPurchaseProgressText));
      // The save is requested after the payment, the unlock and the progress record are all in
      // place, so they are stored together.
      if (GameStateManager* manager = GetGameStateManager(this)) manager->RequestSave(true);
      break;
    }
    case RulesStatus:
      lines.Add(WithNumber(IsRulesModeUnlocked(rules, UnlockId) ? kModeOpenPattern : kModeClosedPattern, UnlockId));
      break;
    default:
      break;
  }
  if (lines.Num() > 0) ShowStandardPopupIfAllowed(this, std::move(lines));
  // A purchase that has just been recorded now counts as done, so the pedestal is removed in the
  // same activation. One that could not be paid for stays.
  if (IsAlreadyDone()) EndPedestal();
}

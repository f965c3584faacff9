/*
 * Runs the purchase of a locked item from a category screen's value row. Choosing an entry leads
 * to SetActiveEntry, which applies an owned item at once and asks a question for a locked one that
 * is offered and affordable. The answer comes back later through OnPurchaseConfirmed or
 * OnPurchaseDeclined, so the confirming side looks up the row, the statistics and the entry
 * afresh. The payment and the unlocking are left to the data screen's TryUnlock.
 */
#include <string_view>

#include "core/DecimalText.h"
#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CarouselWidget.h"
#include "game/framework/StateHost.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryScreens.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/SaveOptionsRecord.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Fixes the key's length at compile time: a key of any other length stops the build.
static_assert(std::u16string_view(CategoryScreenBase::kPurchasedLabelKey).size() == 14);

// The stored entry GetCategoryEntryWrapped answers, writable so that the purchase unlocks it in
// the statistics themselves; null for an empty category.
CompletionEntry* WrappedEntry(CompletionStats& stats, int32_t index, int32_t category) {
  DynamicArray<CompletionEntry>& entries = stats.GetCategoryArray(category);
  if (entries.IsEmpty()) return nullptr;
  const CompletionEntry& wrapped = stats.GetCategoryEntryWrapped(index, category);
  // The wrapped entry comes back const, so its distance from the first element is used as the
  // index of the writable one. With five entries, an entry two places after the first gives index
  // 2.
  const auto at = &wrapped - &entries[0];
  return at >= 0 && at < entries.Num() ? &entries[static_cast<int32_t>(at)] : nullptr;
}
}  // namespace

void CategoryScreenBase::OnPurchaseConfirmed() {
  OptionRow* row = ValueRow.Get();
  auto* data = CastObject<CategoryDataScreen>(DataScreen.Get());
  ScreenManager* manager = GetScreenManager();
  CompletionStats* stats = manager ? GetHubCompletionStats(manager->GetOwnerHub()) : nullptr;
  if (!row || !data || !stats) return;
  const int32_t index = row->SelectorCurrentIndex();
  CompletionEntry* entry = WrappedEntry(*stats, index, Category);
  // TryUnlock checks the lock and the count again, since either may have changed while the
  // question was open. On refusal the row and the stored index stay as they were.
  if (!entry || !data->TryUnlock(*entry)) return;
  // Stored only now: OnValueIndexChanged does not store the index of a locked item, so the
  // purchase has to do it.
  data->SelectedIndexSlot(Category) = index;
  if (CarouselWidget* map = data->GetEntryMap())
    if (ValueDisplayWidget* bought = map->FindEntryByKey(CategoryDataScreen::kBoughtEntryKey)) bought->ShowAlternateChild(true);
  row->SetSelectorLabel(MakeKeyedText(WideText(kPurchasedLabelKey)));
  if (OptionSelector* selector = row->Selector.Get())
    if (TextWidget* value = selector->ValueTextChild.Get()) value->SetText(MakeKeyedText(entry->Name));
  // Category 6 gets a second record besides the one TryUnlock appended. Its first text is the
  // level name followed by the entry's name, and it also carries a kind and the reference "0".
  if (Category != 6) return;
  GameStateManager* state = GetGameStateManager(this);
  GameSaveData* save = state ? state->GetSaveData() : nullptr;
  if (!save) return;
  TwoTextEntry record;
  record.FirstText = WideText(GetCurrentLevelName(this, true));
  record.FirstText += entry->Name.View();
  record.SecondText = entry->Title.Length() > 1 ? entry->Title : entry->Name;
  record.Kind = kLevelPurchaseKind;
  record.Reference = NameValue(std::u16string_view(DecimalText(0)));
  TwoTextEntry& added = AppendTwoTextEntry(FindOrAddKeyedProgress(*save, WideText(CategoryDataScreen::kPurchaseKey)).Records, record);
  added.NewFlag = 0;
  SaveOptionsRecord& options = *save->GetOptions();
  options.AddUniqueName(added.SecondText);
}

static_assert(std::u16string_view(CategoryScreenBase::kPurchaseQuestionKey).size() == 14);

void CategoryScreenBase::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  OptionRow* row = ValueRow.Get();
  ScreenManager* manager = GetScreenManager();
  CompletionStats* stats = manager ? GetHubCompletionStats(manager->GetOwnerHub()) : nullptr;
  if (!row || !stats) return;
  // Points into the statistics, so the lock state read below is the current one and not a copy's.
  const CompletionEntry* chosen = WrappedEntry(*stats, row->SelectorCurrentIndex(), Category);
  if (!chosen) return;
  if (chosen->Locked == 0) {
    OnItemChosen(entry);
    return;
  }
  GameStateManager* state = GetGameStateManager(this);
  GameSaveData* save = state ? state->GetSaveData() : nullptr;
  // A count equal to the cost is enough: 50 against a cost of 50 goes on to the question, 49
  // returns without one. An entry that is not offered also ends here silently.
  if (!chosen->Offered || !save || save->GetOptions()->OptionInt < chosen->Cost) return;
  MessageMenu* message = manager->ShowMessageScreen(MakeKeyedText(WideText(kPurchaseQuestionKey)).GetText());
  if (!message) return;
  // Both answers are emptied before binding, so handlers left from an earlier question cannot
  // answer this one.
  message->FirstAnswer.Destroy();
  message->SecondAnswer.Destroy();
  // Bound weakly, so an open question does not keep this screen alive.
  BindWeakMember(message->FirstAnswer, this, &CategoryScreenBase::OnPurchaseConfirmed);
  BindWeakMember(message->SecondAnswer, this, &CategoryScreenBase::OnPurchaseDeclined);
}

void CategoryScreenBase::OnItemChosen(OptionRow* row) {
  (void)row;  // the value row's index already names the item
  ApplySelectedItem();
}

// Declining still applies the item the row points at; as that is normally still locked,
// ApplySelectedItem takes its locked branch.
void CategoryScreenBase::OnPurchaseDeclined() { ApplySelectedItem(); }

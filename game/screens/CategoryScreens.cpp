#include "game/screens/CategoryScreens.h"
#include "runtime/ui/PanelSlot.h"

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/ScreenManager.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/reflect/Describe.h"

void CategoryScreenBase::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  if (OptionSelector* selector = ValueRow.Get() ? ValueRow->Selector.Get() : nullptr)
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, HandlerNameOf(u"GameWidgetBaseTwo::OnSelectorCommitted"));
}

void CategoryScreenBase::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ModeFlag = 1;
  ScreenManager* manager = GetScreenManager();
  auto* data = manager ? CastObject<CategoryDataScreen>(manager->RootMenu.Get()) : nullptr;
  DataScreen = data;
  CompletionEntryViewer* viewer = data ? data->GetListWidget() : nullptr;
  if (viewer) viewer->Category = Category;
  OptionRow* row = ValueRow.Get();
  OptionSelector* selector = row ? row->Selector.Get() : nullptr;
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  // Without the data screen there is no stored index to show.
  if (data && selector && stats) {
    const int32_t stored = data->SelectedIndexSlot(Category);
    DynamicArray<DisplayText> options;
    selector->SetOptions(stats->ListCategoryEntries(options, Category), stored, true, -1);
    selector->SetIndex(stored, true);
    if (viewer) {
      viewer->SetVisibility(WidgetVisibility_Shown);
      viewer->AttachSelector(Category, selector);
    }
    const bool hasEntries = stats->GetCategoryArray(Category).Num() > 0;
    row->SetIndicatorVisible(hasEntries && stats->GetCategoryEntryWrapped(stored, Category).New != 0);
  }
  PlaceEntryList();
}

void CategoryScreenBase::PlaceEntryList() {
  // The data screen's entry list sits beside the value row, just above this screen's position.
  auto* own = CastObject<FreePlacementSlot>(GetSlot());
  auto* data = CastObject<CategoryDataScreen>(DataScreen.Get());
  OptionRow* row = ValueRow.Get();
  Widget* list = data && row ? data->GetEntryList() : nullptr;
  auto* listSlot = list ? CastObject<FreePlacementSlot>(list->GetSlot()) : nullptr;
  if (!own || !listSlot) return;
  const WidgetVector2 at = own->GetPosition();
  listSlot->SetPosition(WidgetVector2{row->GetDesiredSize().X * kEntryListRowFactor,
                                      at.Y - list->GetDesiredSize().Y * kEntryListHeightFactor});
}

GW_DESCRIBE_CLASS(CategoryScreenBase, d) {
  d.Member("ValueRow", &CategoryScreenBase::ValueRow).Member("Category", &CategoryScreenBase::Category);
  d.Member("DataScreen", &CategoryScreenBase::DataScreen).Member("ModeByte", &CategoryScreenBase::ModeByte);
  d.Member("ModeFlag", &CategoryScreenBase::ModeFlag);
}
GW_DESCRIBE_CLASS(CategoryScreenZero, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenOne, d) { d.Member("LinkedObject", &CategoryScreenOne::LinkedObject); }
GW_DESCRIBE_CLASS(CategoryScreenTwo, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenThree, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenFour, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenFive, d) { (void)d; }
GW_DESCRIBE_CLASS(CategoryScreenSix, d) { d.Member("CompanionClass", &CategoryScreenSix::CompanionClass); }
GW_DESCRIBE_CLASS(ChildClassMenu, d) {
  d.Member("ChildWidget", &ChildClassMenu::ChildWidget).Member("ChildClass", &ChildClassMenu::ChildClass);
}
GW_DESCRIBE_CLASS(MenuWidgetIntermediate, d) { d.Member("MenuMode", &MenuWidgetIntermediate::MenuMode); }
GW_DESCRIBE_CLASS(ModeSixMenu, d) { (void)d; }
GW_DESCRIBE_CLASS(TuningSubComponent, d) {
  d.Member("TuningObject", &TuningSubComponent::TuningObject).Member("TuningFloatA", &TuningSubComponent::TuningFloatA);
  d.Member("TuningFloatB", &TuningSubComponent::TuningFloatB).Member("TuningCount", &TuningSubComponent::TuningCount);
  d.Member("TuningAsset", &TuningSubComponent::TuningAsset).Member("TuningSwitch", &TuningSubComponent::TuningSwitch);
  d.Member("TuningFloatC", &TuningSubComponent::TuningFloatC).Member("TuningFloatD", &TuningSubComponent::TuningFloatD);
}

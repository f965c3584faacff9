#include "game/screens/CategoryScreens.h"

#include "game/base/NamedBindingList.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/reflect/Describe.h"

void CategoryScreenBase::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  if (OptionSelector* selector = ValueRow.Get() ? ValueRow->Selector.Get() : nullptr)
    AddUniqueDynamicBinding(selector->ConfirmedHandlers, this, HandlerNameOf(u"GameWidgetBaseTwo::OnSelectorCommitted"));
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

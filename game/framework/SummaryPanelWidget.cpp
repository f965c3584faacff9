#include "game/framework/SummaryPanelWidget.h"

#include <string>

#include "game/framework/NumberLabelWidget.h"
#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"

OptionRow* SummaryPanelWidget::GetRow() {
  if (!Row.Get()) Row = CastObject<OptionRow>(FindChildByName(NameValue(kRowName)));
  return Row.Get();
}

OptionRow* SummaryPanelWidget::GetSecondRow() {
  if (!SecondRow.Get()) SecondRow = CastObject<OptionRow>(FindChildByName(NameValue(kSecondRowName)));
  return SecondRow.Get();
}

NumberLabelWidget* SummaryPanelWidget::GetNumberChild(int32_t index) {
  if (index < 0 || index >= kNumberCount) return nullptr;
  return CastObject<NumberLabelWidget>(FindChildByName(NameValue(("Number" + std::to_string(index)).c_str())));
}

void SummaryPanelWidget::Refresh() {
  OptionRow* row = GetRow();
  const int32_t index = row ? row->SelectorCurrentIndex() : 0;
  for (const char* name : kStatusNames)
    if (Widget* status = FindChildByName(NameValue(name)))
      status->SetVisibility(index != 0 ? WidgetVisibility_Collapsed : WidgetVisibility_Shown);
}

void SummaryPanelWidget::ShowStatistics(const std::array<int32_t, 9>& statistics) {
  static constexpr int32_t kValueOfChild[kNumberCount] = {0, 1, 7, 5, 3, 8};
  for (int32_t child = 0; child < kNumberCount; ++child) {
    NumberLabelWidget* number = GetNumberChild(child);
    if (!number) continue;
    number->DurationFormat = child == 4 ? 1 : 0;
    number->SetValue(statistics[static_cast<size_t>(kValueOfChild[child])]);
  }
}

void SummaryPanelWidget::SetTitle(const DisplayText& title) {
  if (!(title.GetText().View() == Title.GetText().View())) Title = title;
  if (OptionRow* row = GetRow()) row->SetSelectorLabel(Title);
}

void SummaryPanelWidget::SetName(const WideText& name) {
  if (CompareWideTextNoCase(name.CStr(), Name.CStr()) != 0) Name = name;
  if (OptionRow* row = GetSecondRow()) row->SetValueText(DisplayText(Name));
}

GW_DESCRIBE_CLASS(SummaryPanelWidget, d) {
  d.Member("RankedTotals", &SummaryPanelWidget::RankedTotals).Member("Title", &SummaryPanelWidget::Title);
  d.Member("Name", &SummaryPanelWidget::Name);
  d.Function("Refresh", &SummaryPanelWidget::Refresh);
}

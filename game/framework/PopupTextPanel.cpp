/*
 * Builds rows of text and icon widgets from keyed text lines. SetLines resolves each line, creates
 * its row, cuts the line into tokens and raises one event per run; AddTextRun and AddIconRun, the
 * native handling of those events, put a widget into the row's runs panel. A row joins the row
 * panel only after its runs were raised. The panels share one icon table, held weakly.
 */
#include "game/framework/PopupTextPanel.h"

#include <string>
#include <vector>

#include "game/base/KeyedText.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/TextWidget.h"

namespace {

// Splits at each separator and drops empty parts: "a||b" cut at '|' gives "a" and "b", and an
// empty text gives no parts.
std::vector<std::u16string> SplitDroppingEmpty(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    // The end of the text counts as a separator, so the last part is kept; start then becomes size
    // + 1, which ends the loop.
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

TextureAsset* PopupIconTable::FindIcon(std::u16string_view name) const {
  // The first entry with the name decides, even when its icon is gone and the result is null.
  for (const PopupIconEntry& entry : Icons)
    if (entry.Name.View() == name) return entry.Icon.Get();
  return nullptr;
}

void PopupTextRow::SetModeByteAndPropagate(uint8_t mode) {
  ModeByte = mode;
  ForEachDescendant([mode](Widget* visited) {
    if (auto* row = CastObject<PopupTextRow>(visited)) row->ModeByte = mode;
  });
}

Panel* PopupTextRow::GetRunsPanel() { return CastObject<Panel>(FindChildByName(NameValue(kRunsName))); }

PopupIconTable* PopupTextPanel::GetIconTable() {
  // Made once from its data class; made again only when it was never made or has gone.
  static WeakObjectRef table;
  // A failed load leaves the reference empty, so the next call tries again.
  if (!table.Get())
    if (ClassRecord* cls = LoadClassByPath(WideText(kIconTablePath), PopupIconTable::StaticClass()))
      table = WeakObjectRef(CreateObject(cls, nullptr, NameValue("PopupIcons")));
  return table.GetAs<PopupIconTable>();
}

Panel* PopupTextPanel::GetRowPanel() {
  if (!RowPanel.Get()) RowPanel = CastObject<Panel>(FindChildByName(NameValue(kRowPanelName)));
  return RowPanel.Get();
}

// Rows are added after those already in the panel, while LineCount is replaced by the count of
// this call.
void PopupTextPanel::SetLines(DynamicArray<WideText> lines) {
  for (WideText& line : lines) line = WideText(MakeKeyedText(line).GetText().View());
  PopupIconTable* icons = GetIconTable();
  LineCount = lines.Num();
  Panel* rows = GetRowPanel();
  ClassRecord* rowClass = LoadClassByPath(WideText(kRowClassPath), PopupTextRow::StaticClass());
  const size_t markerLength = std::char_traits<char16_t>::length(kIconMarker);
  for (int32_t i = 0; i < lines.Num(); ++i) {
    // Without the row panel or the row class the row is null; the run events are still raised, and
    // the native handlers ignore a null row.
    auto* row = rows && rowClass ? CastObject<PopupTextRow>(CreateWidgetUnder(rowClass, rows, NameValue(),
                                                                            GetWorldContext(), GetOwningPlayer()))
                                 : nullptr;
    for (const std::u16string& token : SplitDroppingEmpty(lines[i].View(), kTokenSeparator)) {
      // The line "Win|ico:gold|a^b" raises the text "Win" with the suffix, the icon named "gold",
      // then "a" and "b", each with the suffix. A token shorter than the marker never matches it.
      if (token.compare(0, markerLength, kIconMarker) == 0) {
        TextureAsset* icon = icons ? icons->FindIcon(std::u16string_view(token).substr(markerLength)) : nullptr;
        AddIconRunEvent.Raise(this, row, icon, i);
        continue;
      }
      for (const std::u16string& piece : SplitDroppingEmpty(token, kPieceSeparator))
        AddTextRunEvent.Raise(this, row, WideText(piece + kPieceSuffix), i);
    }
    if (row) {
      // Set after the run events, so the mode also reaches rows that a handler has nested in this
      // one by then.
      row->SetModeByteAndPropagate(2);
      rows->AddChild(row);
    }
  }
}

void PopupTextPanel::AddTextRun(Widget* row, WideText text, int32_t lineIndex) {
  (void)lineIndex;
  auto* popupRow = CastObject<PopupTextRow>(row);
  Panel* runs = popupRow ? popupRow->GetRunsPanel() : nullptr;
  // A row of another class, or one without its runs panel, takes no run.
  if (!runs) return;
  auto* run = CastObject<TextWidget>(CreateWidgetUnder(TextWidget::StaticClass(), runs, NameValue(), GetWorldContext(),
                                                       GetOwningPlayer()));
  if (!run) return;
  run->SetText(DisplayText(text));
  run->SetFont(GetOwnerFont());
  run->SetFontSize(static_cast<float>(FontSize));
  runs->AddChild(run);
}

void PopupTextPanel::AddIconRun(Widget* row, ObjectBase* icon, int32_t lineIndex) {
  (void)lineIndex;
  auto* popupRow = CastObject<PopupTextRow>(row);
  Panel* runs = popupRow ? popupRow->GetRunsPanel() : nullptr;
  if (!runs) return;
  auto* image = CastObject<ImageLeafWidget>(CreateWidgetUnder(ImageLeafWidget::StaticClass(), runs, NameValue(),
                                                             GetWorldContext(), GetOwningPlayer()));
  if (!image) return;
  // An icon name missing from the table still yields an image of the usual size, given a null
  // texture.
  image->SetTexture(CastObject<TextureAsset>(icon));
  image->SetImageSize({kIconSize, kIconSize});
  runs->AddChild(image);
}

GW_DESCRIBE_STRUCT(PopupIconEntry, d) { d.Member("Name", &PopupIconEntry::Name).Member("Icon", &PopupIconEntry::Icon); }
GW_DESCRIBE_CLASS(PopupIconTable, d) { d.Member("Icons", &PopupIconTable::Icons); }
GW_DESCRIBE_CLASS(PopupTextRow, d) {
  d.Member("ModeByte", &PopupTextRow::ModeByte);
  d.Function("SetModeByteAndPropagate", &PopupTextRow::SetModeByteAndPropagate, {"Mode"});
}
GW_DESCRIBE_CLASS(PopupTextPanel, d) {
  d.Member("FontSize", &PopupTextPanel::FontSize).Member("LineCount", &PopupTextPanel::LineCount);
  d.Event(PopupTextPanel::AddTextRunEvent, &PopupTextPanel::AddTextRun);
  d.Event(PopupTextPanel::AddIconRunEvent, &PopupTextPanel::AddIconRun);
  d.Function("SetLines", &PopupTextPanel::SetLines, {"Lines"});
}

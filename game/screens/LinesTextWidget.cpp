/*
 * Turns entry keys into short codes and joins them, one per line, into the text a widget shows.
 * Construction, a native rebuild and the reflected ReapplyText function all end in the same choice
 * between FixedText and rebuilt lines. The text is a snapshot: a later change of EntryCode, the
 * excluded keys or either table shows only after another ReapplyText or RebuildTextLines.
 */
#include "game/screens/LinesTextWidget.h"

#include <array>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"

namespace {

bool IsExcluded(const LinesTextWidget& widget, uint8_t key) {
  for (const uint8_t excluded : widget.ExcludedKeys)
    if (excluded == key) return true;
  return false;
}

WideText CodeOf(uint8_t key) {
  const std::u16string_view name = EntryKeyName(key).View();
  // Key 7 is named Entry007, so its code is 007 and the suffix. The length test keeps the start
  // from dropping below zero on a name under three characters.
  WideText code(name.substr(name.size() >= 3 ? name.size() - 3 : 0));
  code.Append(LinesTextWidget::kCodeSuffix);
  return code;
}

}  // namespace

const WideText& EntryKeyName(uint8_t key) {
  static const std::array<WideText, 256> names = [] {
    std::array<WideText, 256> table;
    for (int k = 0; k < 256; ++k) {
      // Key 205 gives 2, 0 and 5 (205 / 100, 205 / 10 % 10, 205 % 10); the closing 0 ends the
      // string for Append.
      const char16_t digits[] = {char16_t(u'0' + k / 100), char16_t(u'0' + k / 10 % 10), char16_t(u'0' + k % 10), 0};
      table[k] = WideText(u"Entry");
      table[k].Append(digits);
    }
    return table;
  }();
  return names[key];
}

DynamicArray<WideText> EntryCodeTexts(const LinesTextWidget& widget, uint8_t filter) {
  DynamicArray<WideText> texts;
  const DynamicArray<OptionEntryRecord>* table = GetProgramEntryTable();
  if (!table) return texts;  // the option-3 index is outside the options' tables
  for (const OptionEntryRecord& entry : *table)
    if (!IsExcluded(widget, entry.Key) && entry.HasClass(filter) && entry.Count > 0) texts.Add(CodeOf(entry.Key));
  if (!texts.IsEmpty()) return texts;
  // Reached when the program's table exists but each entry was excluded, of another class or at a
  // count of 0.
  for (const OptionEntryRecord& entry : widget.KeyMap)
    if (!IsExcluded(widget, entry.Key) && entry.HasClass(filter)) texts.Add(CodeOf(entry.Key));
  return texts;
}

void LinesTextWidget::BaseInitialize() {
  TextWidget::BaseInitialize();
  ReapplyText();
}

void LinesTextWidget::ReapplyText() {
  if (FixedText.GetText().IsEmpty())
    RebuildTextLines();
  else
    SetText(FixedText);
}

SharedHolder<NativeWidget> LinesTextWidget::ReapplyTextB() {
  SharedHolder<NativeWidget> made = TextWidget::CreateNativeWidget();
  ReapplyText();
  return made;
}

void LinesTextWidget::RebuildTextLines() {
  const DynamicArray<WideText> texts = EntryCodeTexts(*this, EntryCode);
  WideText joined;
  for (int32_t i = 0; i < texts.Num(); ++i) {
    if (i > 0) joined.Append(kBetween);
    joined.Append(MakeKeyedText(texts[i]).GetText().View());
    for (const char16_t* after : kAfterEach) joined.Append(after);
  }
  SetText(DisplayText(joined));
}

GW_DESCRIBE_CLASS(LinesTextWidget, d) {
  d.Member("EntryCode", &LinesTextWidget::EntryCode).Member("FixedText", &LinesTextWidget::FixedText);
  d.Function("ReapplyText", &LinesTextWidget::ReapplyText);
}

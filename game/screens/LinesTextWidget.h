#pragma once
// LinesTextWidget: a text that lists the entries of one class. Unless it has a fixed text it shows
// the short codes of the entries whose class bytes hold its EntryCode: those of the program
// options' entry table for the current option-3 index, or, when that gives none, those of its own
// key map. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/base/OptionEntryRecord.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/TextWidget.h"

class LinesTextWidget : public TextWidget {
  GW_CLASS(LinesTextWidget, TextWidget)

 public:
  // Our choices: the text after each entry's code, the three texts after each keyed text and the
  // one between two (a line break, so each entry has its own line).
  static inline const char16_t* const kCodeSuffix = u".";
  static inline const char16_t* const kAfterEach[3] = {u"  ", u"  ", u"  "};
  static inline const char16_t* const kBetween = u" \n";

  // The construction step: the text is set up once the widget is made.
  void BaseInitialize() override;
  // A fixed text is shown as it is; without one the lines are rebuilt.
  void ReapplyText();
  // The native widget's rebuild: the toolkit's step, then the same choice as ReapplyText, so a
  // rebuilt widget shows the lines again; answers what the toolkit made.
  SharedHolder<NativeWidget> CreateNativeWidget() override { return ReapplyTextB(); }
  SharedHolder<NativeWidget> ReapplyTextB();
  void RebuildTextLines();

  uint8_t EntryCode = 0;
  DisplayText FixedText;
  DynamicArray<uint8_t> ExcludedKeys;
  DynamicArray<OptionEntryRecord> KeyMap;  // the widget's own entries (their counts unused)
};

// The name of a one-byte entry key (a table made once): "Entry" and the key's three digits.
const WideText& EntryKeyName(uint8_t key);
// The codes (last three characters of the key's name and the suffix) of the entries of a class.
DynamicArray<WideText> EntryCodeTexts(const LinesTextWidget& widget, uint8_t filter);

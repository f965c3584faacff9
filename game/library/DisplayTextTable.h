#pragma once
// The display-text table: named display texts the scripts look up by their exact name, read from
// its data table the first time one is asked for.
#include "core/WideText.h"
#include "runtime/reflect/DisplayText.h"

inline constexpr char16_t kDisplayTextTablePath[] = u"/Data/tables/DisplayTexts.DisplayTexts";

struct DisplayTextRow {
  DisplayText Text;
};

// The text of the first row (in table order) whose name equals the key exactly, letter case
// included; an empty display text when none does or the table does not load.
DisplayText LookupRuntimeDisplayText(const WideText& key);

/*
 * Resets the options, prints them as a debug line and describes them to reflection.
 */
#include "game/state/SaveOptionsRecord.h"
#include "runtime/reflect/Describe.h"
#include "game/base/KeyedMapReflection.h"

#include <cstdio>
#include <utility>

const char16_t* const DefaultOptionText = u"Player";

void ResetSaveOptions(SaveOptionsRecord& options) {
  // The texts are moved out first because the assignment below replaces the whole record, and
  // moving them back avoids copying each string.
  DynamicArray<WideText> kept = std::move(options.CollectedTexts);
  options = SaveOptionsRecord();
  options.CollectedTexts = std::move(kept);
}

WideText& FormatSaveOptions(const SaveOptionsRecord& options, WideText& out) {
  char line[128];
  // Levels print in the order 0, 2, 1, 3, not by number. The longest possible line, with
  // three-digit levels and an eleven-character int, is 64 characters, so the buffer does not cut
  // it.
  std::snprintf(line, sizeof line, "Options: levels %u %u %u %u, int %d, progress %u",
                unsigned(options.OptionLevel0), unsigned(options.OptionLevel2), unsigned(options.OptionLevel1),
                unsigned(options.OptionLevel3), int(options.OptionInt), unsigned(options.ProgressLevel));
  out = WideText::FromUtf8(line);
  return out;
}

GW_DESCRIBE_STRUCT(SaveOptionsRecord, d) {
  using R = SaveOptionsRecord;
  d.Member("OptionText", &R::OptionText)
      .Member("OptionLevel0", &R::OptionLevel0)
      .Member("OptionLevel1", &R::OptionLevel1)
      .Member("OptionLevel2", &R::OptionLevel2)
      .Member("OptionLevel3", &R::OptionLevel3)
      .Member("OptionInt", &R::OptionInt)
      .Member("ProgressLevel", &R::ProgressLevel)
      .Member("SecondOptionText", &R::SecondOptionText)
      .Member("SavedCounter", &R::SavedCounter)
      .Member("CollectedTexts", &R::CollectedTexts)
      .Member("OptionFlag", &R::OptionFlag)
      .Member("Flags", &R::Flags);
}

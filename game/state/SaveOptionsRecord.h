#pragma once
// SaveOptionsRecord: the player's options, option levels and option flags in the save data.
#include "game/state/SaveFlagTable.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"

#include <cstdint>

// The option text a record starts with and returns to on a reset (our choice, 6 characters).
extern const char16_t* const DefaultOptionText;

struct SaveOptionsRecord {
  WideText OptionText{DefaultOptionText};
  uint8_t OptionLevel0 = 0; // kept at most 5 by GameStateManager::SetOptionLevel0
  uint8_t OptionLevel1 = 0; // at most 4
  uint8_t OptionLevel2 = 0; // at most 5
  uint8_t OptionLevel3 = 0; // at most 4
  int32_t OptionInt = 0;  // the count collections add to and purchases spend
  uint16_t ProgressLevel = 0; // raised stage by stage by the migration, never lowered there
  WideText SecondOptionText;
  int32_t SavedCounter = 5; // kept in 0..5 by the player control
  DynamicArray<WideText> CollectedTexts;
  uint8_t OptionFlag = 0;
  SaveFlagTable Flags;

  bool operator==(const SaveOptionsRecord&) const = default;
  // Appends the text to CollectedTexts unless they hold it already.
  void AddUniqueName(const WideText& text) {
    if (CollectedTexts.Find(text) < 0) CollectedTexts.Add(text);
  }
};


// Returns every member to its default except the collected texts, which are kept.
void ResetSaveOptions(SaveOptionsRecord& options);

// The option levels, option int and progress level as one debug line.
WideText& FormatSaveOptions(const SaveOptionsRecord& options, WideText& out);

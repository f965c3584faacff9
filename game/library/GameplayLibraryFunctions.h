#pragma once
// GameplayLibraryFunctions: the script library's later gameplay functions (hex texts, the hint
// and option-level popups, the progress bytes, the process-wide mode values, the player's
// character state and its placing at the active checkpoint). Static and script-callable; each takes a context object where it needs a
// world, and a missing world, state manager or save data gives the neutral result.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"

class GameplayLibraryFunctions : public ObjectBase {
  GW_CLASS(GameplayLibraryFunctions, ObjectBase)

 public:
  // The hint shows while the options' hint counter is below this.
  static constexpr uint8_t kHintShows = 4;
  // The hint's 19 characters and the option-level popup's 19 characters (our texts).
  static constexpr char16_t kHintText[] = u"Hold still to hide.";
  static constexpr char16_t kOptionLevelText[] = u"A new level is open";
  // The popups' standard duration in seconds (our choice).
  static constexpr float kStandardPopupSeconds = 4.0f;

  // Hex digit pairs into bytes, from the first character up to the first that is no hex digit;
  // an odd count of digits makes the first digit a byte of its own. Answers the byte count.
  static int32_t HexTextToBytes(WideText text, DynamicArray<uint8_t>& out);
  // Below kHintShows: shows the hint once more and counts it in the save data (saved); true.
  static bool ShowHintOnce(ObjectBase* context);
  // Whether the progress record's byte list holds any of the values 0 to 7.
  static bool HasAnyProgressByte(ObjectBase* context);
  // When the options' third level is below the threshold: a popup, that level := level (saved)
  // and true; otherwise false.
  static bool RaiseOptionLevelIfBelow(ObjectBase* context, uint8_t level, int32_t threshold);
  // The character state of the player's character when it is a main player character.
  static void SetPlayerCharacterState(ObjectBase* context, int32_t value);

  // Puts the character at the marker of the first checkpoint of its world that is the active
  // one, turning its controller to the marker's rotation; nothing when none is.
  static void PlaceAtActiveAnchor(ObjectBase* character);

  static int32_t GetGlobalModeValue() { return ModeValue; }
  static void SetGlobalModeValue(int32_t value) { ModeValue = value; }
  static int32_t GetSecondModeValue() { return SecondModeValue; }
  static void SetSecondModeValue(int32_t value) { SecondModeValue = value; }

  static inline int32_t ModeValue = 0;
  static inline int32_t SecondModeValue = 0;
};

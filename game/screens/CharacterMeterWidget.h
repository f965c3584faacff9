#pragma once
// CharacterMeterWidget: two fill bars (first and second fill, 0..1) with a frame each, following
// a tracked character. A fill bar is an image scaled along its width from its left edge, whose
// material (the widget's own mutable instance) gets the fill as a scalar; a frame is sized to
// the capped fill and its material shows the second fill. Children missing by name are skipped.
// Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"

class GameCharacter;
class ImageWidget;
class MutableMaterial;

class CharacterMeterWidget : public GameWidgetBase {
  GW_CLASS(CharacterMeterWidget, GameWidgetBase)

 public:
  // Our choices: the child names, the material parameters, the frame cap and the second frame's
  // factor, the first fill a show starts with.
  static constexpr const char* kFirstBarName = "FirstFillBar";
  static constexpr const char* kSecondBarName = "SecondFillBar";
  static constexpr const char* kFirstFrameName = "FirstFrame";
  static constexpr const char* kSecondFrameName = "SecondFrame";
  static constexpr const char* kIconName = "MeterIcon";
  static inline const char* const kFillParameter = "Fill";
  static inline const char* const kFrameParameter = "Frame";
  static constexpr float kFrameCap = 0.95f;
  static constexpr float kSecondFrameFactor = 0.5f;
  static constexpr float kShownFirstFill = 1.0f;
  static constexpr float kShownTuning = 0.25f;

  // Clamped to 0..1 and stored; the bar, its material and the frame follow.
  void SetFirstFill(float fill);
  void SetSecondFill(float fill);
  // Follows the character with the two tuning values: the icon shows (state 0), the character's
  // linked object, when it has one, gets CharacterCallB, and its animation logic integer event 1.
  void Track(GameCharacter* character, float tuningA, float tuningB);
  // The call a tracked character's linked object gets (our choice: a script event without
  // parameters, so the linked object's class or its data answers it).
  static inline const ScriptEvent<void()> CharacterCallB{"CharacterCallB"};
  // The base show, then the icon collapsed, the widget shown, the tuning values and fills reset.
  void Show() override;
  // The property refresh: both fills shown again.
  void BaseHandlerE() override;

  float FirstFill = 0.0f;
  float SecondFill = 0.0f;
  float TuningA = 0.0f;
  float TuningB = 0.0f;
  uint8_t Tracking = 0;
  WeakObjectPtr<GameCharacter> TrackedCharacter;

 private:
  void ShowFill(float fill, const char* barName, const char* frameName, float frameFactor);
};

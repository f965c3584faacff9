#pragma once
// IndexedSlider: a float position over a list of item texts. The integer part of the position
// (truncated toward zero) picks the item its value display shows; the slider image's material
// follows the position and a highlight rate, gliding toward them each frame; from Span on the
// slider is highlighted. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/reflect/DisplayText.h"

class ImageWidget;
class MaterialVariant;
class ValueDisplayWidget;

class IndexedSlider : public GameWidgetBase {
  GW_CLASS(IndexedSlider, GameWidgetBase)

 public:
  // Child names (our choice).
  static inline const char* const kImageName = "SliderImage";
  static inline const char* const kValueDisplayName = "ValueDisplay";
  // Tuning (our choices): the highlight rate at or below which the slider counts as plain, the
  // blend speed of the rate relative to the position's, the switch parameter's value, the
  // colour of the plain slider and the blend's epsilon.
  static constexpr float kPlainRateLimit = 0.5f;
  static constexpr float kRateBlendFactor = 4.0f;
  static constexpr float kSwitchValue = 1.0f;
  static constexpr LinearColour kPlainColour{0.55f, 0.62f, 0.75f, 1.0f};
  static constexpr float kBlendEpsilon = 0.001f;

  static inline const ScriptEvent<void(float, float, bool)> PositionEvent{"PositionEvent", {"Position", "Change", "FromUser"}};
  static inline const ScriptEvent<void(uint8_t)> ModeEvent{"ModeEvent", {"Mode"}};
  static inline const ScriptEvent<void(bool)> HighlightEvent{"HighlightEvent", {"Highlighted"}};

  IndexedSlider();

  void SetPosition(float position, bool fromUser);
  void SetRate(float rate, bool apply);
  float GetMaterialScalar(NameValue parameter) const;
  // Replaces the items when given, jumps to target and reports the mode.
  IndexedSlider* SetTarget(int32_t target, uint8_t mode, const DynamicArray<DisplayText>* items);
  void SnapToTarget(bool fromUser) { SetPosition(static_cast<float>(TargetIndex), fromUser); }
  int32_t CommitPosition();
  void SetMode(uint8_t mode);
  void ShowItemText(const DisplayText& text);
  // Moves the parameter the fraction factor of the way to target (snapping within the epsilon).
  void BlendParameter(float factor, NameValue parameter, float target);
  // The item shown for a position: its integer part when inside the items, else -1.
  int32_t ItemIndexOf(float position) const;

  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  NameValue PositionParam;
  NameValue RateParam;
  NameValue SwitchParam;
  NameValue ColourParam;
  NameValue ColourSourceParam;
  float Span = 4.0f;
  float Position = 0.0f;
  float Rate = 0.1f;
  int32_t TargetIndex = 0;
  uint8_t Mode = 0;
  bool SettledByCode = false;
  DynamicArray<DisplayText> ItemTexts;
  // Told (with the slider) of each new position the player's input sets (SetPosition from the
  // user); code that places the slider tells nobody.
  NamedBindingList ChangeHandlers;
  WeakObjectPtr<ValueDisplayWidget> ValueDisplay;
  WeakObjectPtr<MaterialVariant> Material;

 private:
  void ShowItemAt(float position);
};

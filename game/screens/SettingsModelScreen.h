#pragma once
// SettingsModelScreen: the root screen of the settings area. Besides being a screen it keeps the
// settings model: the option texts the rows show, the value of every option as last stored (the
// settings menus compare their rows with these), the screen sizes offered and the languages.
// The stored values are read again from the options object each time the screen is shown.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/screens/ScreenBase.h"
#include "runtime/engine/RuntimeSettings.h"
#include "runtime/reflect/DisplayText.h"

class LayoutIconsWidget;
class ProgramContext;

class SettingsModelScreen : public ScreenBase {
  GW_CLASS(SettingsModelScreen, ScreenBase)

 public:
  using TextList = DynamicArray<DisplayText>;

  // The texts of the three list shapes (our choice; the program shows texts as written).
  static constexpr const char16_t* kLevelTexts[4] = {u"Low", u"Medium", u"High", u"Epic"};
  static constexpr const char16_t* kTwoStateTexts[2] = {u"Off", u"On"};
  static constexpr const char16_t* kModeTexts[3] = {u"Windowed", u"Borderless", u"Fullscreen"};
  // Between width and height in a size's text (three characters).
  static constexpr const char16_t* kResolutionSeparator = u" x ";
  // Sizes narrower than this (width / height) are not offered (our choice: 4:3).
  static constexpr float kMinimumAspect = 4.0f / 3.0f;
  // Offered whatever the display lists, in this order.
  static constexpr ScreenSize kFixedSizes[5] = {{1280, 720}, {1920, 1080}, {1920, 1200}, {4096, 2304}, {3840, 2400}};
  // The language used when the runtime offers none (a three-character code).
  static constexpr const char16_t* kDefaultLanguageCode = u"eng";
  static constexpr const char16_t* kDefaultLanguageName = u"English";
  static constexpr const char* kDetailChildName = "Detail";

  // The screen's construction, then the options object and the lists.
  void BaseInitialize() override;
  void OnShown() override;
  void BuildLists();
  void RefreshStoredValues();

  TextList& BuildResolutionTexts(TextList& out) const;
  // The size at the position; {0, 0} for a position outside the list.
  ScreenSize GetResolutionAt(int32_t index) const;
  // The first equal size's position; the last position when none is equal; -1 on an empty list.
  int32_t FindResolution(ScreenSize size) const;
  TextList& GetLanguageDisplayTexts(TextList& out) const;
  int32_t FindLanguageIndex(const WideText& code) const;
  WideText GetLanguageCodeAt(int32_t index) const;
  GameWidgetBase* GetCachedDetailChild();

  TextList ToggleTextsA, ToggleTextsB, ToggleTextsC, ToggleTextsD;
  float StoredMirroredValue = 0.5f;
  float StoredScaledValue = 1.0f;
  TextList QualityTexts;
  int32_t StoredOption2 = 0;
  TextList RuntimeFlagTexts;
  int32_t StoredRuntimeFlag = 0;
  TextList ResolutionTextsSpare;
  int32_t StoredResolution = 0;
  TextList LevelATexts;
  int32_t StoredLevelA = 0;
  TextList LevelCTexts;
  int32_t StoredLevelC = 0;
  TextList LevelBTexts;
  int32_t StoredLevelB = 0;
  TextList LevelOptionTexts;
  int32_t StoredLevelOption = 0;
  TextList Toggle4Texts;
  int32_t StoredToggle4 = 0;
  TextList ModeTexts;
  int32_t StoredMode = 0;
  int32_t StoredToggle5 = 0;
  int32_t StoredLanguage = 0;
  int32_t StoredOption15 = 0;
  TextList Toggle1Texts;
  uint8_t StoredToggle1 = 0;
  TextList Toggle2Texts;
  uint8_t StoredToggle2 = 0;
  TextList Toggle3Texts;
  uint8_t StoredToggle3 = 0;
  float SpareFloatA = 0.5f, SpareFloatB = 0.5f;
  TextList ToggleTextsE;
  // The options object (a ProgramContext; read through GetOptions).
  WeakObjectPtr<ObjectBase> Options;
  ProgramContext* GetOptions() const;
  DynamicArray<ScreenSize> Resolutions;
  // Language code -> display name, in the order added (codes are unique).
  DynamicArray<CultureName> Languages;
  WeakObjectPtr<GameWidgetBase> SpareChild;
  WeakObjectPtr<GameWidgetBase> DetailChild;
  // The layout icons the layout choice shows: the detail child, taken on first use.
  WeakObjectPtr<LayoutIconsWidget> LayoutIcons;
};

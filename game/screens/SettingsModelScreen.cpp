/*
 * Holds the choices the settings rows offer and a snapshot of the current settings as indexes into
 * those choices. Initialisation takes the options object and builds the lists; each showing then
 * re-reads the snapshot and pushes it into the area's settings menus. SettingsMenu compares its
 * rows with the snapshot and updates it on commit, so the snapshot means "last stored", not "live
 * now". Sizes and languages are passed around as list positions, which makes the order of those
 * lists part of the contract.
 */
#include "game/screens/SettingsModelScreen.h"

#include <string>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/screens/SettingsMenu.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/reflect/Describe.h"

namespace {
// The array length is deduced from the key table, so a table can grow without a count to maintain.
// The list is emptied first, which lets it be rebuilt without doubling its entries.
template <std::size_t N>
void FillTexts(SettingsModelScreen::TextList& list, const char16_t* const (&keys)[N]) {
  list.Empty();
  for (const char16_t* key : keys) list.Add(MakeKeyedText(WideText(key)));
}
}  // namespace

void SettingsModelScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  Options = GetProgramSessionObject();
  BuildLists();
}

// Every list is emptied before it is filled, so a second call gives the same result. Rebuilding
// may shift positions, so stored indexes have to be refreshed afterwards.
void SettingsModelScreen::BuildLists() {
  Resolutions.Empty();
  for (const ScreenSize& size : RuntimeSettings::ListSupportedResolutions()) {
    // A height of zero or less is dropped before it can become the divisor in the aspect ratio
    // below.
    if (size.Height <= 0) continue;
    // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would
    // give 1.
    const bool wideEnough = static_cast<float>(size.Width) / static_cast<float>(size.Height) >= kMinimumAspect;
    if (wideEnough && Resolutions.Find(size) < 0) Resolutions.Add(size);
  }
  // The fixed sizes follow the supported ones and skip only duplicates; the aspect test is not
  // applied to them.
  for (const ScreenSize& size : kFixedSizes)
    if (Resolutions.Find(size) < 0) Resolutions.Add(size);
  FillTexts(ModeTexts, kModeTexts);
  for (TextList* list : {&QualityTexts, &LevelBTexts, &LevelCTexts, &LevelATexts, &LevelOptionTexts}) FillTexts(*list, kLevelTexts);
  for (TextList* list : {&Toggle3Texts, &Toggle1Texts, &Toggle2Texts, &RuntimeFlagTexts, &ToggleTextsA, &ToggleTextsB,
                         &ToggleTextsC, &ToggleTextsD, &Toggle4Texts, &ToggleTextsE})
    FillTexts(*list, kTwoStateTexts);
  Languages.Empty();
  for (const CultureName& culture : RuntimeSettings::ListCultures()) {
    bool listed = false;
    // Languages are the same if their codes are equal, and the first one listed keeps its place
    // and display name.
    for (const CultureName& held : Languages) listed = listed || held.Code == culture.Code;
    if (!listed) Languages.Add(culture);
  }
  // Guarantees at least one language, so the last-entry fallback of FindLanguageIndex is a valid
  // position once the lists are built.
  if (Languages.Num() == 0) Languages.Add(CultureName{WideText(kDefaultLanguageCode), WideText(kDefaultLanguageName)});
}

// The values are read before the menus are filled, or the rows would show the previous snapshot.
void SettingsModelScreen::OnShown() {
  ScreenBase::OnShown();
  RefreshStoredValues();
  // The area's settings menus show the values just read.
  for (const WeakObjectPtr<GameWidgetBase>& held : Menus)
    if (auto* menu = CastObject<SettingsMenu>(held.Get())) {
      // Hands itself to a menu that has not found its model yet, so that the fill on the next line
      // does not depend on the root menu lookup.
      if (!menu->Model) menu->Model = this;
      menu->FillRowsFromModel();
    }
}

// Without the options object the whole snapshot stays as it was, including the values that come
// from the runtime settings.
void SettingsModelScreen::RefreshStoredValues() {
  ProgramContext* options = GetOptions();
  if (!options) return;
  StoredLanguage = FindLanguageIndex(SessionSettings::CopyShortText(options));
  StoredResolution = FindResolution(RuntimeSettings::GetResolution());
  StoredOption2 = SessionSettings::GetOption2(options);
  StoredLevelB = RuntimeSettings::GetLevelB();
  StoredLevelC = RuntimeSettings::GetLevelC();
  StoredLevelA = RuntimeSettings::GetLevelA();
  // Toggles 1 to 3 are kept as read, and the menu compares them as zero or non-zero. Toggles 4 and
  // 5 are reduced to 0 or 1 below because the menu compares those directly with a row index.
  StoredToggle3 = SessionSettings::GetToggle(options, 3);
  StoredToggle1 = SessionSettings::GetToggle(options, 1);
  StoredToggle2 = SessionSettings::GetToggle(options, 2);
  StoredRuntimeFlag = SessionSettings::GetRuntimeFlag(options);
  StoredMirroredValue = SessionSettings::GetMirroredEngineFloat(options);
  StoredLevelOption = SessionSettings::GetLevelOption(options);
  StoredToggle4 = SessionSettings::GetToggle(options, 4) ? 1 : 0;
  // The mode is stored unconverted and used as a row index; for 0, 1 and 2 the menu's ModeOfIndex
  // maps it back to the same number.
  StoredMode = GameQueries::GetModeA(nullptr);
  StoredOption15 = SessionSettings::GetOption15(options) ? 1 : 0;
  StoredToggle5 = SessionSettings::GetToggle(options, 5) ? 1 : 0;
  StoredScaledValue = SessionSettings::NormalisedEngineValue(options);
}

// Produces one text per size in list order, so text position and size index agree. The caller's
// list is cleared, filled and returned, which allows the call to be used inside an argument list.
SettingsModelScreen::TextList& SettingsModelScreen::BuildResolutionTexts(TextList& out) const {
  out.Empty();
  for (const ScreenSize& size : Resolutions) {
    std::u16string text;
    // The digits from to_string are plain ASCII, so widening each char gives the right character.
    // A 1280 by 720 entry becomes 1280, the separator, then 720.
    for (char c : std::to_string(size.Width)) text.push_back(static_cast<char16_t>(c));
    text += kResolutionSeparator;
    for (char c : std::to_string(size.Height)) text.push_back(static_cast<char16_t>(c));
    out.Add(DisplayText(WideText(std::u16string_view(text))));
  }
  return out;
}

// An index outside the list, including the -1 that FindResolution gives for an empty list, yields
// a default ScreenSize instead of reading past the end.
ScreenSize SettingsModelScreen::GetResolutionAt(int32_t index) const {
  return index >= 0 && index < Resolutions.Num() ? Resolutions[index] : ScreenSize{};
}

// An unlisted size falls back to the last entry: with five sizes the result is 4. The row then
// shows that entry although the active size is a different one.
int32_t SettingsModelScreen::FindResolution(ScreenSize size) const {
  const int32_t found = Resolutions.Find(size);
  return found >= 0 ? found : Resolutions.Num() - 1;
}

SettingsModelScreen::TextList& SettingsModelScreen::GetLanguageDisplayTexts(TextList& out) const {
  out.Empty();
  for (const CultureName& language : Languages) out.Add(DisplayText(language.DisplayName));
  return out;
}

// The first match wins, and an unknown code selects the last language. The comparison ignores
// case, unlike the duplicate check in BuildLists.
int32_t SettingsModelScreen::FindLanguageIndex(const WideText& code) const {
  for (int32_t i = 0; i < Languages.Num(); ++i)
    if (FindWideTextNoCase(Languages[i].Code.CStr(), code.CStr())) return i;
  return Languages.Num() - 1;
}

// The reverse of FindLanguageIndex, with an empty text for an index outside the list.
WideText SettingsModelScreen::GetLanguageCodeAt(int32_t index) const {
  return index >= 0 && index < Languages.Num() ? Languages[index].Code : WideText();
}

// The child is searched for only while the weak reference is empty, so a failed search is repeated
// at the next call and a destroyed child is looked up anew.
GameWidgetBase* SettingsModelScreen::GetCachedDetailChild() {
  if (!DetailChild) DetailChild = CastObject<GameWidgetBase>(FindChildByName(NameValue(kDetailChildName)));
  return DetailChild.Get();
}

ProgramContext* SettingsModelScreen::GetOptions() const { return AsProgramContext(Options.Get()); }

// Registers the snapshot fields by name. StoredToggle1, StoredToggle2 and StoredToggle3 are not
// among them, so they can be reached only from code.
GW_DESCRIBE_CLASS(SettingsModelScreen, d) {
  d.Member("StoredMirroredValue", &SettingsModelScreen::StoredMirroredValue)
      .Member("StoredScaledValue", &SettingsModelScreen::StoredScaledValue)
      .Member("StoredOption2", &SettingsModelScreen::StoredOption2)
      .Member("StoredRuntimeFlag", &SettingsModelScreen::StoredRuntimeFlag)
      .Member("StoredResolution", &SettingsModelScreen::StoredResolution)
      .Member("StoredLevelA", &SettingsModelScreen::StoredLevelA)
      .Member("StoredLevelC", &SettingsModelScreen::StoredLevelC)
      .Member("StoredLevelB", &SettingsModelScreen::StoredLevelB)
      .Member("StoredLevelOption", &SettingsModelScreen::StoredLevelOption)
      .Member("StoredToggle4", &SettingsModelScreen::StoredToggle4)
      .Member("StoredMode", &SettingsModelScreen::StoredMode)
      .Member("StoredToggle5", &SettingsModelScreen::StoredToggle5)
      .Member("StoredLanguage", &SettingsModelScreen::StoredLanguage)
      .Member("StoredOption15", &SettingsModelScreen::StoredOption15)
      .Member("SpareFloatA", &SettingsModelScreen::SpareFloatA)
      .Member("SpareFloatB", &SettingsModelScreen::SpareFloatB);
}

/*
 * Converts option values between the slider range, the stored members and the units the runtime
 * expects, and pushes them out. Single setters change one option; loading, defaults and applying
 * work on the whole set and wrap the base class's own steps. The overrides in the class lead back
 * into these methods, so they call the base by its qualified name. Engine, viewport and player
 * control are fetched anew at each use and may be absent, in which case the push is skipped while
 * the member keeps its value.
 */
#include "game/central/ProgramContext.h"

#include "runtime/engine/RuntimeSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/ProgramEntryTables.h"
#include "game/base/PackedKey.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/WorldHub.h"
#include "game/state/GameSaveData.h"
#include "game/state/SharedAccessors.h"
#include "game/state/GameStateManager.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/IniDocument.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/ParameterDevice.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/engine/ViewportObject.h"
#include "runtime/reflect/Describe.h"

namespace {

// The setting flag word of every value the options push (the game's own source tag).
constexpr uint32_t kOptionSettingFlags = kSettingSourceGame;
// The fixed float format of setting texts (our choice).
constexpr const char* kFloatFormat = "%.4f";
// Country code: the system text's "-" becomes "_", and the first "_"-separated part is taken
// (our choice of the three literals); the status text's format.
constexpr std::u16string_view kCountrySearch = u"-";
constexpr std::u16string_view kCountryReplacement = u"_";
constexpr char16_t kCountryDelimiter = u'_';
constexpr std::u16string_view kCountryStatusPrefix = u"Country code: ";

// The override bits of the effect settings, per toggle: (word index, mask).
constexpr uint32_t kToggle1Bits = 1u << 24;                  // word 2
// The word numbers in these notes count from one: word 2 is FlagWords[1] in ApplyToggle1.
constexpr uint32_t kToggle2Bits = 1u << 16;                  // word 3
constexpr uint32_t kToggle3Bits = (1u << 25) | (1u << 26);   // word 2
constexpr uint32_t kToggle4Bits = 1u << 10;                  // word 1

// The negated test also catches NaN, for which every comparison is false. An input of 1.7 comes
// back as 1.0.
float ClampSlider(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // negative and NaN
  return std::fmin(value, ProgramContext::K);
}

// The sense is inverted: a toggle that is on clears its override bits, one that is off sets them.
// Other bits stay as they are, since several toggles share a word.
void SetOverride(uint32_t& word, uint32_t bits, bool toggleOn) {
  if (toggleOn) {
    word &= ~bits;
  } else {
    word |= bits;
  }
}

EngineObject* Engine() { return GetEngineObject(); }

// The engine's viewport object when it is the runtime's viewport class.
ViewportObject* EngineViewportObject() {
  EngineObject* engine = Engine();
  return engine ? engine->GetViewportObject() : nullptr;
}

// The system locale's country: the part after "_" of LC_ALL, else LC_CTYPE, else LANG
// ("de_DE.UTF-8" gives "DE"); empty when there is none ("C", "POSIX", unset).
std::u16string SystemLocaleCountry() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset and the next one is tried.
    if (!value || !*value) continue;
    const std::string locale(value);
    const size_t underscore = locale.find('_');
    // The first variable with a value decides: with LC_ALL set to "C", a LANG of "de_DE" is not
    // looked at.
    if (underscore == std::string::npos) return {};
    // Cuts off the encoding or modifier, whichever comes first: "ca_ES.UTF-8@valencia" leaves
    // "ES".
    const size_t end = locale.find_first_of(".@", underscore + 1);
    const std::string country = locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
    if (country.empty()) return {};
    return std::u16string(WideText::FromUtf8(country).View());
  }
  return {};
}

// Copies the stretches between matches to a new text and carries on after each match, so inserted
// text is not searched again. "a-b-c" with "-" and "_" gives "a_b_c".
std::u16string ReplaceNoCase(std::u16string text, std::u16string_view search, std::u16string_view replacement) {
  if (search.empty()) return text;
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const char16_t* found = FindWideTextNoCase(text.c_str() + i, std::u16string(search).c_str());
    if (!found) break;
    // The source text is not changed in the loop, so the found pointer can be turned into an index
    // from its start.
    const size_t at = static_cast<size_t>(found - text.c_str());
    out.append(text, i, at - i).append(replacement);
    i = at + search.size();
  }
  out.append(text, i, std::u16string::npos);
  return out;
}

std::vector<std::u16string> SplitDroppingEmpty(const std::u16string& text, char16_t delimiter) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  // Runs one step past the last character so that the final part is closed without a trailing
  // delimiter. "_US__x" gives "US" and "x".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == delimiter) {
      if (i > start) parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

void SetSettingFromFloat(Setting* setting, float value, uint32_t flagWord) {
  if (!setting) return;
  // Even the largest finite float fits: sign, 39 digits, the point and four decimals make 45
  // characters plus the terminator.
  char buffer[48];
  std::snprintf(buffer, sizeof(buffer), kFloatFormat, static_cast<double>(value));
  setting->SetFromText(WideText::FromUtf8(buffer).View(), flagWord);
}

void ApplyEffectObjectToggle(ViewportObject* viewport, bool on) {
  if (!viewport) return;
  WorldHub* hub = AsWorldHub(viewport->Hub.Get());
  ObjectBase* effect = GetHubEffectObject(hub);
  if (!effect) return;
  if (on) {
    viewport->Effects.WeightedObjects.Set({effect}, ProgramContext::K);
  } else {
    viewport->Effects.WeightedObjects.Remove({effect});
  }
}

// The default code stands until a load, a query or a setter replaces it. The level setting is
// looked up once here, and later pushes go through the kept handle.
ProgramContext::ProgramContext() {
  CountryCode = DefaultCountryCode;
  LevelSettingHandle = SettingsRegistry::Get().Find(LevelSettingName);
}

// Reverses SetFloatOption1: a stored 1.25 gives (1.25 - 0.5) / 1.5 = 0.5. A raw value stored
// outside 0.5..2.0 reads as the nearer end of the slider.
float ProgramContext::NormalisedFloatOption1(bool raw) const {
  if (raw) return FloatOption1;
  return ClampSlider((FloatOption1 - B) * C);
}

// A slider value of 0.5 is stored as 0.5 * 1.5 + 0.5 = 1.25; a raw value is stored unchecked.
void ProgramContext::SetFloatOption1(float value, bool raw) { FloatOption1 = raw ? value : ClampSlider(value) * A + B; }

void ProgramContext::SetDisplayNameAndNotify(WideText code) {
  CountryCode = std::move(code);
  SetRuntimeCountryCode(CountryCode);
}

void ProgramContext::SetOption2(int32_t value) {
  Option2 = value;
  // LevelInteger is derived and stays two above Option2; ApplyOptions works it out again, so a
  // change to the offset belongs in both places and in the defaults.
  LevelInteger = value + 2;
}

void ProgramContext::SetLevelOption(int32_t index) {
  // The cast makes a negative index a huge number, so one comparison rejects both -1 and 5. A
  // rejected index leaves the member and the setting untouched.
  if (static_cast<uint32_t>(index) > 4) return;
  LevelOption = index;
  SetSettingFromFloat(LevelSettingHandle, LevelTable[index], kOptionSettingFlags);
}

void ProgramContext::SetFloatOption2(float value) {
  FloatOption2 = value;
  ShowTextAt(FloatOption2Name, value);
}
void ProgramContext::SetFloatOption3(float value) {
  FloatOption3 = value;
  ShowTextAt(FloatOption3Name, value);
}
void ProgramContext::SetFloatOption4(float value) {
  FloatOption4 = value;
  ShowTextAt(FloatOption4Name, value);
}

float ProgramContext::GetMirroredEngineFloat(bool raw) const {
  // The engine's live value wins; the member answers only while there is no engine. Unlike
  // FloatOption1 the slider result is not clamped: 2.5 gives 0.5, but 4.5 gives 1.5.
  const float value = Engine() ? Engine()->GetFloatSetting() : MirroredEngineFloat;
  return raw ? value : (value - E) * F;
}

void ProgramContext::SetMirroredEngineFloat(float value, bool raw) {
  // The slider's 0.5 becomes 0.5 * 2 + 1.5 = 2.5, the same value the defaults use.
  if (!raw) value = value * D + E;
  if (EngineObject* engine = Engine()) engine->SetFloatSetting(value);
  MirroredEngineFloat = value;
}

void ProgramContext::SetOption3(int32_t value) {
  // The broadcast goes out only on a real change and before the member is stored, so during the
  // call GetOption3 still answers the old value while the new one is passed along.
  if (value != Option3) {
    if (LocalPlayerControl* control = GetLocalPlayerControl(GetCurrentWorldContext()))
      BroadcastOptionChanged(control, value);
  }
  Option3 = value;
}

// Switches the component even when the value is unchanged, which lets ApplyOptions pass in the
// current value to bring the player control into line.
void ProgramContext::SetOption8(int32_t value) {
  Option8 = value;
  if (LocalPlayerControl* control = GetLocalPlayerControl(GetCurrentWorldContext()))
    SwitchViewingComponent(control, Option8 != 0);
}

void ProgramContext::SetOption15(bool on) {
  Option15 = on;
  SetRuntimeGlobalSwitch(on);
}

void ProgramContext::ShowTextAt(const WideText& name, float value) {
  EngineObject* engine = Engine();
  ParameterDevice* device = engine ? engine->GetParameterDevice() : nullptr;
  if (!device) return;
  // The change reaches the device's elements later, through a queued command with its own copy
  // of the name.
  SubmitServiceCommand([device, weakEngine = WeakObjectRef(engine), name = WideText(name), value] {
    if (!weakEngine.Get()) return;  // the device went with its engine
    // An element takes the value when its name contains the text, case ignored: "Sfx" reaches
    // "UI_sfx_Click". Elements that are gone or of another class are skipped.
    for (const WeakObjectRef& element : device->Elements) {
      auto* object = element.GetAs<ParameterObject>();
      if (!object) continue;
      const std::u16string objectName = object->GetName().ToString();
      // The empty text is found at the start of every name.
      if (name.IsEmpty() || FindWideTextNoCase(objectName.c_str(), name.CStr())) object->Value = value;
    }
  });
}

// Applies Toggle1 to Toggle5 together. The toggle setters only store, so a change reaches the
// viewport through this call. A toggle that is off writes zero and then sets its override bits;
// one that is on only clears the bits and leaves the value alone.
void ProgramContext::ApplyToggle1() {
  ViewportObject* viewport = EngineViewportObject();
  if (!viewport) return;
  EffectSettingsBlock& block = viewport->Effects;
  if (!Toggle1) block.FirstEffectValue = 0.0f;
  SetOverride(block.FlagWords[1], kToggle1Bits, Toggle1);
  if (!Toggle2) block.SecondEffectValue = 0.0f;
  SetOverride(block.FlagWords[2], kToggle2Bits, Toggle2);
  // This toggle governs two values, hence the two bits in its mask.
  if (!Toggle3) block.ThirdEffectValues[0] = block.ThirdEffectValues[1] = 0.0f;
  SetOverride(block.FlagWords[1], kToggle3Bits, Toggle3);
  if (!Toggle4) block.FourthEffectValue = 0.0f;
  SetOverride(block.FlagWords[0], kToggle4Bits, Toggle4);
  ApplyEffectObjectToggle(viewport, Toggle5);
}

void ProgramContext::ApplyScaledSetting(float value) {
  // Looked up on the first call and kept for all later ones.
  static Setting* const setting = SettingsRegistry::Get().Find(ScaledSettingName);
  // Maps the slider to a percentage: 0 gives 50, 0.5 gives 75 and 1 gives 100. The input is not
  // clamped.
  SetSettingFromFloat(setting, (value + K) * G, kOptionSettingFlags);
}

// Reverses the mapping of ApplyScaledSetting: 75 gives (75 - 50) * 0.02 = 0.5.
float ProgramContext::NormalisedEngineValue() const { return (GetBaseScaleValue() - G) * H; }

void ProgramContext::ApplyOptions() {
  if (!ApplyingGuard) SetRuntimeCountryCode(CountryCode);
  ApplyToggle1();
  if (!ApplyingGuard) {
    // Each setter gets its own member back; the stored value stays the same and the call serves to
    // queue the push to the device.
    SetFloatOption4(FloatOption4);
    SetFloatOption3(FloatOption3);
    SetFloatOption2(FloatOption2);
  }
  if (EngineObject* engine = Engine()) engine->SetFloatSetting(MirroredEngineFloat);
  // LevelOption is a public member that can be set without SetLevelOption, so the range is tested
  // again before it indexes the table.
  if (static_cast<uint32_t>(LevelOption) <= 4)
    SetSettingFromFloat(LevelSettingHandle, LevelTable[LevelOption], kOptionSettingFlags);
  LevelInteger = Option2 + 2;
  if (!ApplyingGuard) {
    // Zero, a negative value or NaN falls back to 1.0; any positive value stands, even outside the
    // slider's range.
    if (!(FloatOption1 > 0.0f)) FloatOption1 = K;
    SetOption8(Option8);
    if (ViewportObject* viewport = EngineViewportObject()) {
      if (WorldHub* hub = AsWorldHub(viewport->Hub.Get())) hub->ApplyRecordBookEntry(Option3);
    }
  }
  // The qualified name matters: a plain ApplyUserOptions would reach the override and come
  // straight back here without end.
  UserOptionsBase::ApplyUserOptions();
}

// The guard has to span the whole call because ApplyOptions tests it at three separate points. The
// result is always true.
bool ProgramContext::CallGuardedVirtual() {
  ApplyingGuard = true;
  ApplyUserOptions();
  ApplyingGuard = false;
  return true;
}

// The base's defaults come first so that the values set here stand over them. The flag second adds
// the quality levels, first the game mode and the country code. The result is that of
// ConfirmUserOptions.
bool ProgramContext::ApplyDefaultOptions(bool first, bool second) {
  UserOptionsBase::SetUserOptionDefaults(first, second);
  ReadRuntimeValues(true);
  Toggle0 = Toggle1 = Toggle2 = Toggle3 = Toggle4 = true;
  // Engine and member get the same number, so GetMirroredEngineFloat answers alike with and
  // without an engine; 2.5 is the middle of the slider.
  if (EngineObject* engine = Engine()) engine->SetFloatSetting(2.5f);
  MirroredEngineFloat = 2.5f;
  Option2 = 0;
  LevelInteger = 2;
  Option15 = true;
  SetRuntimeGlobalSwitch(true);
  Toggle5 = false;
  if (second) SetQualityLevels(10, K, K);
  ValidateUserOptions();
  if (first) {
    ResetInteger = 0;
    GameQueries::SetModeA(this, 0);
    QueryCountryCode();
  }
  return ConfirmUserOptions();
}

void ProgramContext::ApplyPresetValue(int32_t value, bool flagOnly) {
  // Brings the value to 0 or 1: -3 gives 0 and 5 gives 1.
  const int32_t c = value < 0 ? 0 : (value > 1 ? 1 : value);
  // The save data gets the byte before the flagOnly test, so that mode changes the save data and
  // no option.
  if (GameSaveData* data = GetCurrentSaveData()) SetByte448(*data, static_cast<uint8_t>(c));
  if (flagOnly) return;
  Option5 = 1;
  // These five run opposite to the preset and Option13 follows it: preset 0 sets them to 1 and
  // Option13 to 0, preset 1 the reverse.
  Option7 = Option10 = Option6 = Option11 = Option12 = 1 - c;
  Option13 = c;
}

void ProgramContext::ResetOptionGroup(bool requery) {
  if (requery) QueryCountryCode();
  Option6 = Option7 = Option5 = 1;
  // Goes through the setter because the viewing component has to be switched too; the other
  // options here are only stored.
  SetOption8(1);
  FloatOption5 = 0.5f;
  Option13 = 0;
  Option9 = 1;
  Option10 = 0;
}

// Without save data the answer is false.
bool ProgramContext::QuerySavedFlag() const {
  const GameSaveData* data = GetCurrentSaveData();
  return data && data->TrackProgress.Flag != 0;
}

void ProgramContext::QueryCountryCode() {
  std::u16string text = SystemLocaleCountry();
  if (text.empty()) {
    // The fixed code, widened from single bytes (bytes above 0x7F become "?").
    text = std::u16string(WideText(DefaultCountryCode).View());
  }
  // After this both "-" and "_" separate parts, so the split needs just one delimiter.
  text = ReplaceNoCase(std::move(text), kCountrySearch, kCountryReplacement);
  const std::vector<std::u16string> parts = SplitDroppingEmpty(text, kCountryDelimiter);
  // A text made of separators alone has no part; the code held so far then stays and no message is
  // shown.
  if (parts.empty()) return;
  WideText status(kCountryStatusPrefix);
  status.Append(parts[0]);
  ShowScreenMessage(ScreenMessageInfoColour, status);
  CountryCode = WideText(parts[0]);
  SetRuntimeCountryCode(CountryCode);
}

// The leading :: selects the free function; without it the method would call itself.
int32_t ProgramContext::ComparePackedKey(NameValue name) { return ::ComparePackedKey(name); }

void ProgramContext::NotifyCountryCodeAfterBase(int32_t userIndex, bool reload, int32_t flags) {
  // The base loads first because it may replace CountryCode; the runtime is then told the loaded
  // code, not the earlier one.
  UserOptionsBase::LoadUserOptions(userIndex, reload, flags);
  SetRuntimeCountryCode(CountryCode);
  LoadEntryTables();
}

void ProgramContext::LoadEntryTables() {
  ConfigStore* store = GetConfigStore();
  // Without a store the tables keep what they held.
  if (!store) return;
  std::vector<std::string> errors;
  ReadEntryTables(store->DataLayer(kEntryTablesConfigFile), EntryTables, errors);
  for (const std::string& error : errors) GW_LOG(LogConfig, Warning, "%s.ini: %s", kEntryTablesConfigFile, error.c_str());
}

GW_DESCRIBE_STRUCT(MediaSubtitle, d) {
  d.Member("StartSeconds", &MediaSubtitle::StartSeconds)
      .Member("EndSeconds", &MediaSubtitle::EndSeconds)
      .Member("TextKey", &MediaSubtitle::TextKey);
}
GW_DESCRIBE_STRUCT(MediaSubtitleSet, d) {
  d.Member("Key", &MediaSubtitleSet::Key).Member("Subtitles", &MediaSubtitleSet::Subtitles);
}

// Leaves out state that is rebuilt or short-lived: LevelSettingHandle comes from the constructor,
// EntryTables from LoadEntryTables, and ApplyingGuard matters only during one call.
GW_DESCRIBE_CLASS(ProgramContext, d) {
  d.Member("Toggle0", &ProgramContext::Toggle0)
      .Member("Toggle1", &ProgramContext::Toggle1)
      .Member("Toggle2", &ProgramContext::Toggle2)
      .Member("Toggle3", &ProgramContext::Toggle3)
      .Member("Toggle4", &ProgramContext::Toggle4)
      .Member("Toggle5", &ProgramContext::Toggle5)
      .Member("FloatOption1", &ProgramContext::FloatOption1)
      .Member("CountryCode", &ProgramContext::CountryCode)
      .Member("Level0", &ProgramContext::Level0)
      .Member("Option2", &ProgramContext::Option2)
      .Member("Level2", &ProgramContext::Level2)
      .Member("Level3", &ProgramContext::Level3)
      .Member("LevelOption", &ProgramContext::LevelOption)
      .Member("FloatOption2", &ProgramContext::FloatOption2)
      .Member("FloatOption3", &ProgramContext::FloatOption3)
      .Member("FloatOption4", &ProgramContext::FloatOption4)
      .Member("MirroredEngineFloat", &ProgramContext::MirroredEngineFloat)
      .Member("Option3", &ProgramContext::Option3)
      .Member("Option4", &ProgramContext::Option4)
      .Member("Option5", &ProgramContext::Option5)
      .Member("Option6", &ProgramContext::Option6)
      .Member("Option7", &ProgramContext::Option7)
      .Member("Option8", &ProgramContext::Option8)
      .Member("Option9", &ProgramContext::Option9)
      .Member("Option10", &ProgramContext::Option10)
      .Member("Option11", &ProgramContext::Option11)
      .Member("Option12", &ProgramContext::Option12)
      .Member("Option13", &ProgramContext::Option13)
      .Member("Option14", &ProgramContext::Option14)
      .Member("FloatOption5", &ProgramContext::FloatOption5)
      .Member("Option15", &ProgramContext::Option15)
      .Member("Option16", &ProgramContext::Option16)
      .Member("SubtitleTable", &ProgramContext::SubtitleTable)
      .Member("LastRecordText", &ProgramContext::LastRecordText)
      .Member("RuntimeFlag", &ProgramContext::RuntimeFlag);
  // The texts in braces name the parameters in the order of the method's signature.
  d.Function("GetOption3", &ProgramContext::GetOption3)
      .Function("SetOption3", &ProgramContext::SetOption3, {"Value"})
      .Function("GetOption13", &ProgramContext::GetOption13)
      .Function("ApplyOptions", &ProgramContext::ApplyOptions)
      .Function("ApplyPresetValue", &ProgramContext::ApplyPresetValue, {"Value", "FlagOnly"});
}

void ProgramContext::SetRuntimeLevelC(int32_t level) { RuntimeSettings::SetLevelC(level); }

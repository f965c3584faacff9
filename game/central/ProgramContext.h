#pragma once
// ProgramContext: the program-wide user options, the engine's session object for the whole run.
// A getter answers the member; a setter stores it and, for some options, pushes the value into
// the runtime (named settings, named float parameters, the engine's float setting, the viewport's
// effect settings). ApplyOptions pushes every option; CallGuardedVirtual runs it with the guard
// on, which skips the country code, the named floats, the float fallback, Option8's component
// and the binding preset. Game thread only.
#include <cstdint>

#include "core/WideText.h"
#include "game/base/NamedBindingList.h"
#include "game/base/OptionEntryRecord.h"
#include "game/central/MediaSubtitle.h"
#include "game/library/RecordBookRecord.h"
#include "runtime/engine/UserOptionsBase.h"

class Setting;
class ViewportObject;

class ProgramContext : public UserOptionsBase {
  GW_CLASS(ProgramContext, UserOptionsBase)

 public:
  ProgramContext();

  // The fixed values the slider mappings use (our choice). K is the slider maximum.
  static constexpr float K = 1.0f;
  static constexpr float A = 1.5f, B = 0.5f, C = 1.0f / 1.5f;  // FloatOption1: 0..K <-> 0.5..2.0
  static constexpr float D = 2.0f, E = 1.5f, F = 0.5f;         // mirrored float: 0..K <-> 1.5..3.5
  static constexpr float G = 50.0f, H = 0.02f;                 // scale setting: 0..K <-> 50..100 percent
  // The values LevelOption 0..4 select for its setting (our choice).
  static constexpr float LevelTable[5] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f};

  bool GetToggle0() const { return Toggle0; }
  bool GetToggle1() const { return Toggle1; }
  bool GetToggle2() const { return Toggle2; }
  bool GetToggle3() const { return Toggle3; }
  bool GetToggle4() const { return Toggle4; }
  bool GetToggle5() const { return Toggle5; }
  void SetToggle0(bool on) { Toggle0 = on; }
  void SetToggle1(bool on) { Toggle1 = on; }
  void SetToggle2(bool on) { Toggle2 = on; }
  void SetToggle3(bool on) { Toggle3 = on; }
  void SetToggle4(bool on) { Toggle4 = on; }
  void SetToggle5(bool on) { Toggle5 = on; }

  float NormalisedFloatOption1(bool raw) const;
  void SetFloatOption1(float value, bool raw);
  WideText CopyShortText() const { return CountryCode; }
  // Takes the text as the country code and hands it to the runtime's country-code service.
  void SetDisplayNameAndNotify(WideText code);
  int32_t GetOption2() const { return Option2; }
  void SetOption2(int32_t value);
  int32_t GetLevelOption() const { return LevelOption; }
  // Accepts 0..4 only and pushes the table value into the level setting.
  void SetLevelOption(int32_t index);
  float GetFloatOption2() const { return FloatOption2; }
  void SetFloatOption2(float value);
  void SetFloatOption3(float value);
  float GetFloatOption4() const { return FloatOption4; }
  void SetFloatOption4(float value);
  float GetMirroredEngineFloat(bool raw) const;
  void SetMirroredEngineFloat(float value, bool raw);
  int32_t GetOption3() const { return Option3; }
  void SetOption3(int32_t value);
  bool GetOption4() const { return Option4; }
  void SetOption4(bool on) { Option4 = on; }
  int32_t GetOption5() const { return Option5; }
  void SetOption5(int32_t value) { Option5 = value; }
  int32_t GetOption6() const { return Option6; }
  void SetOption6(int32_t value) { Option6 = value; }
  int32_t GetOption7() const { return Option7; }
  void SetOption7(int32_t value) { Option7 = value; }
  int32_t GetOption8() const { return Option8; }
  void SetOption8(int32_t value);
  int32_t GetOption9() const { return Option9; }
  void SetOption9(int32_t value) { Option9 = value; }
  int32_t GetOption10() const { return Option10; }
  void SetOption10(int32_t value) { Option10 = value; }
  int32_t GetOption11() const { return Option11; }
  void SetOption11(int32_t value) { Option11 = value; }
  int32_t GetOption12() const { return Option12; }
  void SetOption12(int32_t value) { Option12 = value; }
  int32_t GetOption13() const { return Option13; }
  void SetOption13(int32_t value) { Option13 = value; }
  bool GetOption14() const { return Option14; }
  void SetOption14(bool on) { Option14 = on; }
  float GetFloatOption5() const { return FloatOption5; }
  void SetFloatOption5(float value) { FloatOption5 = value; }
  bool GetOption15() const { return Option15; }
  void SetOption15(bool on);
  void SetMember68(int32_t value) { MenuInteger = value; }

  void ApplyUserOptions() override { ApplyOptions(); }
  void SetUserOptionDefaults(bool first, bool second) override { ApplyDefaultOptions(first, second); }
  void LoadUserOptions(int32_t userIndex, bool reload, int32_t flags) override { NotifyCountryCodeAfterBase(userIndex, reload, flags); }

  void ApplyOptions();
  bool CallGuardedVirtual();
  bool ApplyDefaultOptions(bool first, bool second);
  void ApplyPresetValue(int32_t value, bool flagOnly);
  void ResetOptionGroup(bool requery);
  bool QuerySavedFlag() const;
  void QueryCountryCode();
  void ApplyToggle1();
  void ApplyScaledSetting(float value);
  float NormalisedEngineValue() const;
  void ShowTextAt(const WideText& name, float value);
  static int32_t ComparePackedKey(NameValue name);
  void NotifyCountryCodeAfterBase(int32_t userIndex, bool reload, int32_t flags);

  // The record book's current list as hex text (RecordBook::ListToText), kept here, not in the
  // save data (stored with the other options, so it outlives the run); empty until the book
  // first stores it.
  WideText LastRecordText;
  // Fired without parameters when the menus unpause the game on leaving.
  NamedBindingList ResumeHandlers;
  // The record book's last record list, moved in when the book stores its last list.
  DynamicArray<RecordBookRecord> LastRecordList;
  // The media screen's subtitles by clip key (from data), shown while the subtitle option is on.
  DynamicArray<MediaSubtitleSet> SubtitleTable;
  bool GetSubtitleOption() const { return Option16; }
  Setting* LevelSettingHandle = nullptr;
  bool Toggle0 = true, Toggle1 = true, Toggle2 = true, Toggle3 = true, Toggle4 = true, Toggle5 = false;
  float FloatOption1 = 1.0f;
  WideText CountryCode;
  int32_t Level0 = 3, Option2 = 3, Level2 = 3, Level3 = 3, LevelOption = 3;
  float FloatOption2 = 1.0f, FloatOption3 = 1.0f, FloatOption4 = 1.0f;
  float MirroredEngineFloat = 1.0f;
  int32_t Option3 = 0;
  bool Option4 = true;
  int32_t Option5 = 1, Option6 = 1, Option7 = 1, Option8 = 1, Option9 = 1;
  int32_t Option10 = 0;
  int32_t Option11 = 1;
  int32_t Option12 = 0, Option13 = 0;
  bool Option14 = false;
  float FloatOption5 = 0.5f;
  bool Option15 = true;
  bool Option16 = true;
  bool ApplyingGuard = false;

  // The settings menu's runtime flag row (index 1 is on); kept with the other options.
  uint8_t RuntimeFlag = 0;
  // The third quality level lives in the runtime's settings.
  void SetRuntimeLevelC(int32_t level);
  // Keeps the options for the next run (the base's store).
  bool SaveOptions() { return StoreUserOptions(); }
  // The entry tables, one per option-3 index (the entry-code lists read the current one). They
  // are the game's data, not the user's: loading the options reads them from the data layer of
  // data/config/entries.ini (ProgramEntryTables.h), logging each line it skips.
  DynamicArray<DynamicArray<OptionEntryRecord>> EntryTables;
  void LoadEntryTables();
};

// Formats the value in the fixed float format and sets the setting from that text.
void SetSettingFromFloat(Setting* setting, float value, uint32_t flagWord);
// Lists the hub's effect object in the viewport's effect settings with weight K (on), or takes it
// out (off); nothing unless the viewport shows a WorldHub that has an effect object.
void ApplyEffectObjectToggle(ViewportObject* viewport, bool on);

// The names the options use in the runtime (our choice).
inline constexpr const char* LevelSettingName = "Render.ViewDistanceScale";
inline constexpr const char* ScaledSettingName = "Render.ScreenPercentage";
inline constexpr const char16_t* FloatOption2Name = u"Sfx";
inline constexpr const char16_t* FloatOption3Name = u"Ambient";
inline constexpr const char16_t* FloatOption4Name = u"Dialogs";
inline constexpr const char16_t* DefaultCountryCode = u"US";

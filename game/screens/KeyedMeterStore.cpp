/*
 * Keeps named meters, each a value held between 0 and its maximum, and mirrors progress into the
 * save data as fractions of that maximum. A change clamps the live value, calls OnMeterChanged,
 * where the world store records a higher fraction, and reports a full meter as a platform
 * statistic. The save data is reached through the owner, so an owner has to be attached first.
 * Restoring runs the other way, multiplying saved fractions by the live maxima, so the meters must
 * be registered before it.
 */
#include "game/screens/KeyedMeterStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/library/CompletionStats.h"
#include "game/base/ShowScreenMessage.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/save/PlatformUserService.h"

namespace {

// Our choice of the status lines' labels and of the meter text's separator.
constexpr const char16_t* kMeterSeparator = u" /";
constexpr const char16_t* kMeterLineLabel = u"Meter ";
constexpr const char16_t* kAddLineLabel = u"Meter add ";
constexpr const char16_t* kCompletedLineLabel = u"Meter completed: ";

// A meter's maximum as written in meters.ini: a finite number of 0 or more.
bool ParseMeterMaximum(std::string_view text, float& out) {
  // The whole text must be used up, and from_chars skips no leading space and takes no plus sign:
  // "12.5" passes, while "12.5x", " 12", "+3" and an empty text fail. It does read "inf" and
  // "nan", hence the finite test.
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(out) && out >= 0.0f;
}

// The declaration checks values with the same parser that registration uses, so both accept the
// same texts.
const ConfigDeclaration gMeterSection(kMeterConfigFile, kMeterConfigSection, ConfigSectionKind::AnyKey,
                                      [](std::string_view value, std::string& whyNot) {
                                        float maximum = 0.0f;
                                        if (ParseMeterMaximum(value, maximum)) return true;
                                        whyNot = "a meter's maximum is a finite number of 0 or more";
                                        return false;
                                      });

WideText FloatText(float value) {
  // to_chars writes the shortest text that reads back as the same float, well within 32
  // characters: 2.0f becomes "2". It adds no terminating null, so the length comes from the
  // returned pointer.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return WideText::FromUtf8(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

WideText Concat(std::initializer_list<std::u16string_view> parts) {
  WideText text;
  for (std::u16string_view part : parts) text.Append(part);
  return text;
}

}  // namespace

WideText FormatMeterText(const MeterValue& meter) {
  // A value of 3 with a maximum of 20 gives "3 /20". The views point into temporary texts that
  // live until this full expression ends, after Concat has built its result.
  return Concat({FloatText(meter.Value).View(), kMeterSeparator, FloatText(meter.Maximum).View()});
}

KeyedMeterStore* GetKeyedMeterStore(ObjectBase* context) { return GetHubMeterStore(GetWorldHub(context)); }

KeyedMeterStore* KeyedMeterStore::AttachUserData(ObjectBase* owner) {
  OwnerRef.Set(owner);
  return this;
}

ObjectBase* KeyedMeterStore::AttachService(WorldHub* hub) { return AttachUserData(HubObject(hub)); }

WorldHub* KeyedMeterStore::GetOwner() const { return AsWorldHub(OwnerRef.Get()); }

GameStateManager* KeyedMeterStore::GetStateManager() const { return GetHubGameStateManager(GetOwner()); }

GameSaveData* KeyedMeterStore::GetSaveData() const {
  GameStateManager* manager = GetStateManager();
  return manager ? manager->GetSaveData() : nullptr;
}

// With a maximum of 20, 25 becomes 20 and -3 becomes 0. The maximum is read from the meter, so a
// new one must be stored before clamping.
float KeyedMeterStore::Clamp(const MeterValue& meter, float v) {
  if (!(v >= 0.0f)) return 0.0f;  // negative and NaN
  return std::fmin(meter.Maximum, v);
}

void KeyedMeterStore::ShowMeterLine(NameValue name, const MeterValue& meter) const {
  ShowScreenMessage(ScreenMessageInfoColour,
                    Concat({kMeterLineLabel, name.ToText().View(), u" ", FormatMeterText(meter).View()}));
}

void KeyedMeterStore::Setup() { RegisterMetersFromConfig(); }

// Returns the number of entries accepted, not of distinct meters. A bad entry is logged and
// skipped, and the others still register.
int32_t KeyedMeterStore::RegisterMetersFromConfig() {
  ConfigStore* store = GetConfigStore();
  if (!store) return 0;
  // The data layer only: the meters are the game's, not the user's.
  const IniDocument document = store->DataLayer(kMeterConfigFile);
  const IniSection* section = document.FindSection(kMeterConfigSection);
  if (!section) return 0;
  int32_t registered = 0;
  for (const IniEntry& entry : section->entries) {
    float maximum = 0.0f;
    if (entry.key.empty() || !ParseMeterMaximum(entry.value, maximum)) {
      GW_LOG(LogConfig, Warning, "%s.ini:%d: meter \"%s\" skipped: its maximum is no finite number of 0 or more",
             kMeterConfigFile, entry.line, entry.key.c_str());
      continue;
    }
    RegisterMeter(NameValue(std::string_view(entry.key)), maximum);
    ++registered;
  }
  return registered;
}

// An existing meter keeps its value as far as the new maximum allows: 15 becomes 10 when the
// maximum drops to 10, and stays 15 when the maximum rises.
void KeyedMeterStore::RegisterMeter(NameValue name, float maximum) {
  MeterValue& meter = Meters.FindOrAdd(name);
  meter.Maximum = maximum;
  meter.Value = Clamp(meter, meter.Value);
}

// An unknown name reads as 0, the same as an empty meter.
float KeyedMeterStore::GetValue(NameValue name) const {
  const MeterValue* meter = Meters.Find(name);
  return meter ? meter->Value : 0.0f;
}

// A meter whose maximum and value are both 0 counts as full as well, since 0 > 0 is false.
uint32_t KeyedMeterStore::CountFull() const {
  uint32_t full = 0;
  // A comparison with NaN is false, so such a meter counts as full.
  Meters.ForEach([&](const auto& element) { full += !(element.value.Maximum > element.value.Value); });
  return full;
}

// The hook receives the fraction as given, not clamped: 1.5 on a maximum of 20 stores 20 but
// passes 1.5. Reaching the maximum here reports completion without requesting a save.
void KeyedMeterStore::SetFraction(NameValue name, float fraction) {
  MeterValue* meter = Meters.Find(name);
  if (!meter) return;
  meter->Value = Clamp(*meter, meter->Maximum * fraction);
  OnMeterChanged(name, fraction);
  // The override may have registered meters, which moves the map's elements.
  meter = Meters.Find(name);
  if (!meter) return;
  ShowMeterLine(name, *meter);
  if (meter->Value >= meter->Maximum) ReportMeterCompleted(name);
}

void KeyedMeterStore::SetValue(NameValue name, float value) {
  MeterValue* meter = Meters.Find(name);
  if (!meter) return;
  // Taken before the write, because afterwards an already full meter and a newly full one look the
  // same.
  const bool wasFull = meter->Value >= meter->Maximum;
  meter->Value = Clamp(*meter, value);
  // With a maximum of 0 this passes NaN (0 / 0); the world store's override returns for such a
  // meter before dividing.
  OnMeterChanged(name, meter->Value / meter->Maximum);
  meter = Meters.Find(name);  // see SetFraction
  if (!meter) return;
  ShowMeterLine(name, *meter);
  if (meter->Value >= meter->Maximum) {
    ReportMeterCompleted(name);
    // A meter that becomes full for the first time requests no save; one already full does.
    if (wasFull) {
      if (GameStateManager* manager = GetStateManager()) manager->RequestSave(false);
    }
  }
}

// Needs no second lookup after the hook, as only the name is used from there on. It reports
// completion on each call, even for a meter already full, and requests no save.
void KeyedMeterStore::Fill(NameValue name) {
  MeterValue* meter = Meters.Find(name);
  if (!meter) return;
  meter->Value = Clamp(*meter, meter->Maximum);
  OnMeterChanged(name, 1.0f);
  ReportMeterCompleted(name);
}

// With a maximum of 20, adding 5 to 18 stores 20, reports completion and requests a save. In the
// world store the hook has by then saved the fraction 1, so later additions return at the first
// test, provided there is save data. A negative amount lowers the meter, down to 0 at the least.
void KeyedMeterStore::Add(NameValue name, float amount) {
  MeterValue* meter = Meters.Find(name);
  if (!meter || IsSavedMeterComplete(name)) return;
  ShowScreenMessage(ScreenMessageInfoColour,
                    Concat({kAddLineLabel, FloatText(amount).View(), u" to ", FloatText(meter->Value).View()}));
  meter->Value = Clamp(*meter, meter->Value + amount);
  OnMeterChanged(name, meter->Value / meter->Maximum);
  meter = Meters.Find(name);  // see SetFraction
  if (!meter) return;
  ShowMeterLine(name, *meter);
  if (meter->Value >= meter->Maximum) {
    ReportMeterCompleted(name);
    if (GameStateManager* manager = GetStateManager()) manager->RequestSave(false);
  }
}

// Saved values are fractions, so 1 means full whatever the meter's maximum. Missing save data or a
// missing entry counts as not complete.
bool KeyedMeterStore::IsSavedMeterComplete(NameValue name) const {
  const GameSaveData* data = GetSaveData();
  if (!data) return false;
  const float* saved = data->MeterValues.Find(name);
  return saved && *saved >= 1.0f;
}

// The statistic takes the meter's own name and the value 1. Without an owner hub only the message
// appears.
void KeyedMeterStore::ReportMeterCompleted(NameValue name) {
  ShowScreenMessage(ScreenMessageInfoColour, Concat({kCompletedLineLabel, name.ToText().View()}));
  if (WorldHub* hub = GetOwner()) QueuePlatformStatValue(hub, name.ToText(), 1.0f);
}

// Makes no comparison with the stored fraction; a caller that must not lower it has to check
// first, as the world store's hook does.
void KeyedMeterStore::SetSavedFraction(NameValue name, float fraction) {
  if (GameSaveData* data = GetSaveData()) data->MeterValues.Add(name, fraction);
}

// Example with maximum 20, value 4 and saved fraction 0.5: x = 0.3 is below the saved one, so the
// value rises to 10; x = 0.8 saves 0.8 and sets 16. Zero, negative and NaN inputs change nothing,
// and the hook is not called.
void KeyedMeterStore::RaiseSavedFraction(NameValue name, float x) {
  if (!(x > 0.0f)) return;
  GameSaveData* data = GetSaveData();
  MeterValue* meter = Meters.Find(name);
  if (!data || !meter) return;
  const float* saved = data->MeterValues.Find(name);
  if (saved && x < *saved) {
    meter->Value = Clamp(*meter, meter->Maximum * *saved);
    return;
  }
  // A live meter already at or past x ends the call here, leaving the saved fraction as it is too.
  if (meter->Value / meter->Maximum >= x) return;
  if (!saved || x > *saved) data->MeterValues.Add(name, x);
  meter->Value = Clamp(*meter, meter->Maximum * x);
}

// Saved names without a live meter are deleted, so running this before registration would lose
// their progress. Live values are only raised: with maximum 20 and saved 0.5, a value of 5 becomes
// 10 and 15 stays.
void KeyedMeterStore::RestoreFromSavedFractions() {
  GameSaveData* data = GetSaveData();
  if (!data) return;
  // The walk removes entries from the saved map, so it walks a copy.
  const NameFloatMap saved = data->MeterValues;
  saved.ForEach([&](const auto& element) {
    MeterValue* meter = Meters.Find(element.key);
    if (!meter) {
      data->MeterValues.Remove(element.key);
    } else if (element.value > meter->Value / meter->Maximum) {
      meter->Value = Clamp(*meter, meter->Maximum * element.value);
    }
  });
}

// Works from the saved fractions alone, so a completed name is reported even if no live meter has
// it.
void KeyedMeterStore::RepublishCompletedMeters() {
  const GameSaveData* data = GetSaveData();
  if (!data) return;
  const NameFloatMap saved = data->MeterValues;
  saved.ForEach([&](const auto& element) {
    if (IsSavedMeterComplete(element.key)) ReportMeterCompleted(element.key);
  });
}

// The saved fractions are cleared and the save requested before the platform checks, so an early
// return below still leaves them reset. Names and maxima stay registered.
void KeyedMeterStore::ResetAllMeters() {
  GameStateManager* manager = GetStateManager();
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  if (!data) return;
  data->MeterValues.Empty();
  manager->RequestSave(true);
  // The live meters drop only while the platform has a signed-in user with statistics.
  PlatformService* service = GetPlatformUserService();
  if (!service) return;
  PlatformIdentityHolder identity = service->GetIdentity();
  if (!identity || !identity->IsSignedIn(0)) return;
  if (!service->GetStats()) return;
  Meters.ForEach([](auto& element) { element.value.Value = std::fmin(0.0f, element.value.Maximum); });
}

// Numbers start at 1: 7 gives the element at index 6, "WorldMeter07". A number out of range gives
// the empty name. The list is not changed after it is made, so the returned references stay valid.
const NameValue& WorldMeterStore::FixedMeterName(int32_t number) {
  // Made once: the names "WorldMeter01" .. "WorldMeter44" (our choice of their texts).
  static const std::vector<NameValue> names = [] {
    std::vector<NameValue> made;
    for (int32_t i = 1; i <= kFixedMeterCount; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "WorldMeter%02d", static_cast<int>(i));
      made.emplace_back(std::string_view(text));
    }
    return made;
  }();
  static const NameValue none;
  return number >= 1 && number <= kFixedMeterCount ? names[static_cast<size_t>(number - 1)] : none;
}

ObjectBase* WorldMeterStore::AttachService(WorldHub* hub) { return BuildStaticKeyCountTable(hub); }

WorldMeterStore* WorldMeterStore::BuildStaticKeyCountTable(WorldHub* owner) {
  // The owner is attached first because GetOwner below reads it back.
  AttachUserData(HubObject(owner));
  WorldHub* hub = GetOwner();
  const CompletionStats* stats = GetHubCompletionStats(hub);
  // Without statistics each count is 0, which leaves the meters sized by a category with a maximum
  // of 0.
  auto entries = [stats](int32_t category) {
    return stats ? static_cast<float>(stats->GetCategoryArray(category).Num()) : 0.0f;
  };
  int32_t rowSum = 0;
  const bool found = SumCatalogueRequirementRow(GetHubProgressCatalogObject(hub), NameValue(kRequirementRowName),
                                                kRequirementContext, rowSum);
  // Falls back to 1 when the row is missing or its sum is not positive, so this maximum stays
  // above 0.
  const float sixth = found && rowSum > 0 ? static_cast<float>(rowSum) : 1.0f;
  float allCategories = 0.0f;
  for (int32_t category = 0; category < 7; ++category) allCategories += entries(category);
  // The position in the array is the meter number less one. Too many values stop the build, but
  // too few would leave the last maxima at 0 without an error.
  const float maxima[kFixedMeterCount - 1] = {
      1.0f, 1.0f, 1.0f, 2.0f, 1.0f, sixth, 2.0f, kFixedMaximum8, 20.0f,  // 1 .. 9
      entries(3) + entries(4), entries(2), entries(1), entries(6), 1.0f, allCategories,  // 10 .. 15
      1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 16 .. 26
      1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,        // 27 .. 36
      kFixedMaximum37, 20.0f, 5.0f, kFixedMaximum40, 20.0f, kFixedMaximum42, 5.0f};  // 37 .. 43
  // A registration replaces a meter already there: value 0, the new maximum.
  auto add = [this](int32_t number, float maximum) { Meters.FindOrAdd(FixedMeterName(number)) = MeterValue{0.0f, maximum}; };
  for (int32_t number = 1; number < kFixedMeterCount; ++number) add(number, maxima[number - 1]);
  // The count is taken before the last meter is added: with just the 43 others in the map, its
  // maximum is 42.
  add(kFixedMeterCount, static_cast<float>(Meters.Num() - 1));
  return this;
}

// Ignores the passed fraction and works it out from the clamped value, so at most 1 is saved. The
// saved fraction does not fall here: with maximum 20, a value of 10 saves 0.5, and a later drop to
// 5 leaves it there.
void WorldMeterStore::OnMeterChanged(NameValue name, float) {
  const MeterValue* meter = Meters.Find(name);
  if (!meter || !(meter->Maximum > 0.0f)) return;
  const float reached = std::fmin(1.0f, meter->Value / meter->Maximum);
  GameSaveData* data = GetSaveData();
  if (!data || !(reached > 0.0f)) return;
  const float* saved = data->MeterValues.Find(name);
  if (!saved || reached > *saved) SetSavedFraction(name, reached);
}

// Publishes reading and changing a meter by name; registering, restoring and resetting are not on
// this list.
GW_DESCRIBE_CLASS(KeyedMeterStore, d) {
  d.Function("GetValue", &KeyedMeterStore::GetValue, {"Name"})
      .Function("SetFraction", &KeyedMeterStore::SetFraction, {"Name", "Fraction"})
      .Function("SetValue", &KeyedMeterStore::SetValue, {"Name", "Value"})
      .Function("Fill", &KeyedMeterStore::Fill, {"Name"})
      .Function("Add", &KeyedMeterStore::Add, {"Name", "Amount"});
}

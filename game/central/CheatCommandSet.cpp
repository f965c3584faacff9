/*
 * Debug commands, callable by name through the class description, that read or change the save
 * data, the player's character, the screen overlay and platform links of a running game.
 * Initialise stores the world's hub, and the save commands go from it to the state manager, to the
 * save data, and back to the manager to request a save. Character and overlay commands start
 * instead from the world's first local player control, and the immunity, stat and mute switches
 * from the control that owns the set. These lookups are made afresh on every call and may give
 * null, so commands test them first and then return quietly or show a short status. Reports gather
 * text lines for a popup or write one screen message, with text that comes from the save quoted.
 */
#include "game/central/CheatCommandSet.h"

#include <algorithm>

#include "core/TextEncoding.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/LevelTravel.h"
#include "game/central/BoundCallbackObject.h"
#include "game/central/PlatformServiceUser.h"
#include "game/central/PlatformUserLink.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlatformStats.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/central/CentralAccess.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/ProgressStage.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/log/Log.h"
#include "runtime/log/LogHub.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/platform/Random.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(CheatCommandSet, d) {
  // Each string is the name a command is called by, and the list after the method names its
  // parameters in order. A new command needs its row here as well as its method, and a changed
  // signature needs its name list changed with it.
  d.Function("AddActiveTrackName", &CheatCommandSet::AddActiveTrackName, {"Name"})
      .Function("AddDebugTextEntry", &CheatCommandSet::AddDebugTextEntry, {"Text"})
      .Function("AddNameToActiveTrackSet", &CheatCommandSet::AddNameToActiveTrackSet, {"Text"})
      .Function("BumpProgressCounter", &CheatCommandSet::BumpProgressCounter)
      .Function("ClearAllEntryLists", &CheatCommandSet::ClearAllEntryLists)
      .Function("ClearAllEntrySets", &CheatCommandSet::ClearAllEntrySets)
      .Function("ClearFirstTrackObjectLists", &CheatCommandSet::ClearFirstTrackObjectLists)
      .Function("ClearFirstTrackSet", &CheatCommandSet::ClearFirstTrackSet)
      .Function("ClearFirstTrackThirdList", &CheatCommandSet::ClearFirstTrackThirdList)
      .Function("ClearLevelEntryCounters", &CheatCommandSet::ClearLevelEntryCounters)
      .Function("ClearTrackArray", &CheatCommandSet::ClearTrackArray)
      .Function("DamagePlayerCharacter", &CheatCommandSet::DamagePlayerCharacter, {"Amount"})
      .Function("EndPlayerCharacter", &CheatCommandSet::EndPlayerCharacter)
      .Function("EndUntargetedCharacter", &CheatCommandSet::EndUntargetedCharacter)
      .Function("GiveNamedItem", &CheatCommandSet::GiveNamedItem)
      .Function("EditSaveEntryAndTravel", &CheatCommandSet::EditSaveEntryAndTravel, {"Key", "Number", "Travel"})
      .Function("KeepEntriesWithText", &CheatCommandSet::KeepEntriesWithText, {"Text"})
      .Function("KeepEntryKinds14To16", &CheatCommandSet::KeepEntryKinds14To16)
      .Function("KillPlayerCharacter", &CheatCommandSet::KillPlayerCharacter)
      .Function("MarkAllProgressBytes", &CheatCommandSet::MarkAllProgressBytes)
      .Function("MarkProgressByte", &CheatCommandSet::MarkProgressByte, {"Value"})
      .Function("MoveTrackObjectToSecondList", &CheatCommandSet::MoveTrackObjectToSecondList, {"Text"})
      .Function("RebuildCompletionStats", &CheatCommandSet::RebuildCompletionStats)
      .Function("RefreshCatalogueUnlocks", &CheatCommandSet::RefreshCatalogueUnlocks)
      .Function("ReportLevelEntry", &CheatCommandSet::ReportLevelEntry)
      .Function("ReportSaveOptions", &CheatCommandSet::ReportSaveOptions)
      .Function("RerollRosters", &CheatCommandSet::RerollRosters)
      .Function("ResetSaveGame", &CheatCommandSet::ResetSaveGame)
      .Function("RunMeterStoreUpdate", &CheatCommandSet::RunMeterStoreUpdate)
      .Function("SelectFirstTrack", &CheatCommandSet::SelectFirstTrack)
      .Function("SelectSecondTrack", &CheatCommandSet::SelectSecondTrack)
      .Function("SetDamageImmunity", &CheatCommandSet::SetDamageImmunity, {"On"})
      .Function("SetMeterFraction", &CheatCommandSet::SetMeterFraction, {"Meter", "Fraction"})
      .Function("SetOptionsCount", &CheatCommandSet::SetOptionsCount, {"Value"})
      .Function("SetOptionsInt", &CheatCommandSet::SetOptionsInt, {"Value"})
      .Function("SetProgressLevel", &CheatCommandSet::SetProgressLevel, {"Value"})
      .Function("SetRuntimeSelection", &CheatCommandSet::SetRuntimeSelection, {"Text"})
      .Function("SetSavedOptionLevel0", &CheatCommandSet::SetSavedOptionLevel0, {"Value"})
      .Function("SetSavedOptionLevel1", &CheatCommandSet::SetSavedOptionLevel1, {"Value"})
      .Function("SetSavedOptionLevel2", &CheatCommandSet::SetSavedOptionLevel2, {"Value"})
      .Function("SetSavedOptionLevel3", &CheatCommandSet::SetSavedOptionLevel3, {"Value"})
      .Function("SetStatFreeze", &CheatCommandSet::SetStatFreeze, {"On"})
      .Function("SetTrackSetValue", &CheatCommandSet::SetTrackSetValue, {"Key", "Value"})
      .Function("ToggleEngineFlag", &CheatCommandSet::ToggleEngineFlag)
      .Function("ToggleOverlaySwitchA", &CheatCommandSet::ToggleOverlaySwitchA)
      .Function("ToggleOverlaySwitchB", &CheatCommandSet::ToggleOverlaySwitchB)
      .Function("ToggleOverlaySwitchC", &CheatCommandSet::ToggleOverlaySwitchC)
      .Function("TogglePlayerCharacterSwitch", &CheatCommandSet::TogglePlayerCharacterSwitch)
      .Function("ToggleUntargetable", &CheatCommandSet::ToggleUntargetable)
      .Function("ToggleValueBroadcastMute", &CheatCommandSet::ToggleValueBroadcastMute)
      .Function("ShowEntryStatistics", &CheatCommandSet::ShowEntryStatistics)
      .Function("ShowEntriesOfKind", &CheatCommandSet::ShowEntriesOfKind, {"Kind"})
      .Function("ShowRosterTotal", &CheatCommandSet::ShowRosterTotal)
      .Function("ShowSavedFloats", &CheatCommandSet::ShowSavedFloats)
      .Function("ShowTrackState", &CheatCommandSet::ShowTrackState)
      .Function("ShowProgressBytes", &CheatCommandSet::ShowProgressBytes)
      .Function("RefreshPlatformUser", &CheatCommandSet::RefreshPlatformUser)
      .Function("SendPlatformUserResult", &CheatCommandSet::SendPlatformUserResult, {"Number"})
      .Function("ToggleFreeMovement", &CheatCommandSet::ToggleFreeMovement)
      .Function("RaisePlayerCharacter", &CheatCommandSet::RaisePlayerCharacter)
      .Function("SetPlayerCharacterState", &CheatCommandSet::SetPlayerCharacterState, {"State"})
      .Function("ListRuntimeTable", &CheatCommandSet::ListRuntimeTable)
      .Function("ListPlatformItems", &CheatCommandSet::ListPlatformItems)
      .Function("TravelToCatalogueVariant", &CheatCommandSet::TravelToCatalogueVariant, {"Key", "Number"})
      .Function("TravelToCatalogueVariantWithNames", &CheatCommandSet::TravelToCatalogueVariantWithNames,
                {"Key", "Number", "Words"})
      .Function("ZeroRosters", &CheatCommandSet::ZeroRosters);
}

namespace {
// The runtime asks for the program's command-set class through this (the command channel).
const bool gRegistered = (RegisterDebugCommandSetClass(&CheatCommandSet::StaticClass), true);

// Gives a short text the information colour and shows it on screen. Commands use it to say why
// they did nothing, where a silent return would leave the caller guessing.
void Status(const char16_t* text) { ShowScreenMessage(ScreenMessageInfoColour, WideText(text)); }
}  // namespace

// The base class is set up first, then the hub is looked up once and kept in the field that the
// save and report commands read. If the world's owner is of another class, the field is null and
// those commands find nothing to work on.
void CheatCommandSet::Initialise() {
  DebugCommandSet::Initialise();
  World* world = GetWorld();
  ObjectBase* owner = world ? world->GetGameWideOwner() : nullptr;
  // The class test has to come before the cast, because static_cast itself checks nothing. A null
  // owner ends as a null hub whichever way the test goes.
  Hub = ClassChainTest(owner, WorldHub::StaticClass()) ? static_cast<WorldHub*>(owner) : nullptr;
}

// Finds the control that owns this command set, which need not be the one FirstCharacter and
// FirstOverlay reach through the world. The switches kept on the control use this road, so they
// act on the player whose set received the command. Gives null when the owner is of another class.
LocalPlayerControl* CheatCommandSet::OwnerControl() const {
  ObjectBase* owner = GetOwner();
  return ClassChainTest(owner, LocalPlayerControl::StaticClass()) ? static_cast<LocalPlayerControl*>(owner) : nullptr;
}

// Every road to the save data and to Save passes through here, so a null hub turns off both
// reading and saving together.
GameStateManager* CheatCommandSet::HubManager() const {
  WorldHub* hub = Hub.Get();
  return hub ? hub->GetGameStateManager() : nullptr;
}

// The save road: the hub's manager's save data. Without a hub the set reaches no save data at
// all, so no command edits data that nothing would save.
GameSaveData* CheatCommandSet::SaveData() const {
  // Null has two sources: no manager, or a manager that holds no save data at the moment. Callers
  // test the one result and need not tell them apart.
  GameStateManager* manager = HubManager();
  return manager ? manager->GetSaveData() : nullptr;
}

// Called after an edit, so that the request is made when the data already holds the new values.
// Without a manager it does nothing, which fits SaveData giving null in the same case.
void CheatCommandSet::Save() const {
  if (GameStateManager* manager = HubManager()) manager->RequestSave(true);
}

void CheatCommandSet::ToggleDamageImmunity() {
  // Goes through SetDamageImmunity so that the field is written in one place. A value of 0 turns
  // immunity on and every other value turns it off.
  if (LocalPlayerControl* control = OwnerControl()) SetDamageImmunity(control->DebugNoDamage == 0);
}

// --- Two-track progress record

#define GW_TRACK_COMMAND(Name, Body)                      \
  void CheatCommandSet::Name() {                          \
    GameSaveData* data = SaveData();                      \
    if (!data) return;                                    \
    TwoTrackProgressRecord& record = data->TrackProgress; \
    Body;                                                 \
    Save();                                               \
  }

// Each of the seven uses expands to a whole method: stop without save data, run the body on the
// track record, then request a save. The body may name data and record, which the macro declares.
// Commas in a body must sit inside parentheses, as in ClearTrackSet(record, 0), or the
// preprocessor would take them for further macro arguments. Track 0 is the first track and 1 the
// second, as ShowTrackState also reads them.
GW_TRACK_COMMAND(ClearTrackArray, ClearProgressArray8(record))
GW_TRACK_COMMAND(ClearFirstTrackObjectLists, ClearTrackObjectLists(record, 0))
GW_TRACK_COMMAND(ClearFirstTrackThirdList, ClearTrackListC(record, 0))
GW_TRACK_COMMAND(ClearFirstTrackSet, ClearTrackSet(record, 0))
GW_TRACK_COMMAND(BumpProgressCounter, IncrementProgressCounter(record))
GW_TRACK_COMMAND(SelectFirstTrack, SelectProgressTrack(record, 0))
GW_TRACK_COMMAND(SelectSecondTrack, SelectProgressTrack(record, 1))
#undef GW_TRACK_COMMAND

void CheatCommandSet::SetTrackSetValue(WideText key, int32_t value) {
  GameSaveData* data = SaveData();
  if (!data) return;
  AddToTrackSet(data->TrackProgress, std::move(key), value);
  Save();
}

void CheatCommandSet::AddActiveTrackName(NameValue name) {
  GameSaveData* data = SaveData();
  if (!data) return;
  AddTrackName(data->TrackProgress, name);
  Save();
}

void CheatCommandSet::MarkProgressByte(uint8_t value) {
  GameSaveData* data = SaveData();
  if (!data) return;
  AddProgressByte(data->TrackProgress, value);
  Save();
}

void CheatCommandSet::MarkAllProgressBytes() {
  GameSaveData* data = SaveData();
  if (!data) return;
  // Covers the values 0 to 7, the same range that ShowProgressBytes tests, so a change to the
  // number of values has to be made in both loops.
  for (uint8_t value = 0; value < 8; ++value) AddProgressByte(data->TrackProgress, value);
}

// --- Keyed progress entries

template <class F>
void CheatCommandSet::ForEachDistinctKey(F&& apply) {
  // Runs the given function on every keyed entry. The entry is passed by reference, so edits land
  // in the save data itself. The functions passed in this code change only the entry they are
  // given and leave the map alone, which keeps the loop over the map valid.
  GameSaveData* data = SaveData();
  if (!data) {
    Status(u"no game state manager");
    return;
  }
  // The map's keys compare without case, so each element is one distinct key.
  for (auto& element : data->KeyedProgress) apply(element.value);
  // One request after the loop covers all the entries. It is also made when the map was empty and
  // nothing changed.
  Save();
}

void CheatCommandSet::AddDebugTextEntry(WideText text) {
  GameSaveData* data = SaveData();
  if (!data) {
    Status(u"no game state manager");
    return;
  }
  TwoTextEntry entry;
  // The text goes into SecondText, with FirstText left at its default. The argument is moved, as
  // it is not needed again.
  entry.SecondText = std::move(text);
  entry.Kind = 0;
  // The entry under the debug key is created on first use, and later calls append to the same one,
  // so debug texts stay apart from the entries kept under level names.
  AppendTwoTextEntry(FindOrAddKeyedProgress(*data, WideText(DebugEntryKey)).Records, std::move(entry));
  Save();
}

void CheatCommandSet::ClearAllEntryLists() {
  ForEachDistinctKey([](KeyedProgressEntry& entry) { ClearKeyedEntryList(entry); });
}

void CheatCommandSet::KeepEntryKinds14To16() {
  ForEachDistinctKey([](KeyedProgressEntry& entry) { KeepTwoTextEntriesOfKinds14To16(entry.Records); });
}

void CheatCommandSet::KeepEntriesWithText(WideText text) {
  // Capturing the text by reference is sound because ForEachDistinctKey runs the function before
  // it returns and keeps no copy of it.
  ForEachDistinctKey([&text](KeyedProgressEntry& entry) { RemoveTwoTextEntriesByText(entry.Records, text); });
}

void CheatCommandSet::ClearAllEntrySets() {
  ForEachDistinctKey([](KeyedProgressEntry& entry) { ClearKeyedEntrySet(entry, 0); });
}

void CheatCommandSet::ClearLevelEntryCounters() {
  GameSaveData* data = SaveData();
  World* world = GetWorld();
  if (!data || !world) return;
  const WideText level(world->GetMapName(true));
  // The test comes before FindOrAddKeyedProgress because that call would otherwise create an entry
  // for a level that has none. A command meant to clear counters must not add a level to the save.
  if (!HasKeyedProgress(*data, level)) return;
  KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, level);
  // Only the eight counters go back to zero. The entry itself and its records stay, so the level
  // still counts as one that has progress.
  entry.Counter1 = 0;
  entry.Counter2 = entry.Counter3 = entry.Counter4 = 0;
  entry.Counter5 = 0.0f;
  entry.Counter6 = entry.Counter7 = entry.Counter8 = 0;
  Save();
}

// --- Save data, options and mode tables

void CheatCommandSet::ResetSaveGame() {
  WorldHub* hub = Hub.Get();
  // Testing the manager is enough to make hub usable below: HubManager gives a manager only when
  // the same hub field was not null.
  GameStateManager* manager = HubManager();
  if (!manager) {
    Status(u"no game state manager");
    return;
  }
  hub->CreateProgressCatalog();
  manager->ResetSaveData();
  // Has to follow ResetSaveData, so that the request is made for the data as it stands after the
  // reset.
  Save();
}

void CheatCommandSet::SetOptionsInt(int32_t value) {
  if (GameSaveData* data = SaveData()) data->Options.OptionInt = value;
}

void CheatCommandSet::SetOptionsCount(int32_t value) {
  GameSaveData* data = SaveData();
  if (!data) return;
  SetInt48(data->Options, value);
  Save();
}

// The manager's setters take a byte: the int's low byte, so 256 is 0 and -1 is 255 (then capped).
#define GW_OPTION_LEVEL_COMMAND(Name, Setter)                                   \
  void CheatCommandSet::Name(int32_t value) {                                   \
    GameStateManager* manager = HubManager();                                   \
    if (!manager || !manager->GetSaveData()) return;                            \
    manager->Setter(static_cast<uint8_t>(value));                               \
    Save();                                                                     \
  }
// All four expansions test for save data as well as for the manager, since the setter is called on
// the manager and not on the data. Larger numbers wrap before the setter sees them: 300 arrives as
// 44.
GW_OPTION_LEVEL_COMMAND(SetSavedOptionLevel0, SetOptionLevel0)
GW_OPTION_LEVEL_COMMAND(SetSavedOptionLevel1, SetOptionLevel1)
GW_OPTION_LEVEL_COMMAND(SetSavedOptionLevel2, SetOptionLevel2)
GW_OPTION_LEVEL_COMMAND(SetSavedOptionLevel3, SetOptionLevel3)
#undef GW_OPTION_LEVEL_COMMAND

void CheatCommandSet::SetProgressLevel(int32_t value) {
  // Keeps the low 16 bits and does not clamp: 70000 is stored as 4464, and -1 as 65535.
  if (GameSaveData* data = SaveData()) data->Options.ProgressLevel = static_cast<uint16_t>(value & 0xFFFF);
}

namespace {
// The value of a mode entry by its number after the mode code (1 = the mode count).
int32_t& KindValue(SaveKindEntry& e, int number) {
  // The position in this list is the number used by kRerollDraws and by the loop in ZeroRosters. A
  // member put in the middle would shift every number after it and send draws to the wrong fields
  // without a compile error.
  int32_t* values[] = {&e.BestLevel,    &e.TotalRunRewards, &e.TotalEventsA,       &e.TotalEventsB,
                       &e.TotalTicks,   &e.TotalKeywordEvents, &e.TotalRowRewards, &e.TotalEffects,
                       &e.TotalLevelsOrExtras, &e.TotalScore, &e.MaxRunRewards,   &e.MaxEventsA,
                       &e.MaxEventsB,   &e.MaxTicks,        &e.MaxKeywordEvents,   &e.MaxRowRewards,
                       &e.MaxEffects,   &e.MaxLevel,        &e.BestScore};
  // Numbers start at 1, so 10 reads slot 9, TotalScore. The caller must stay within 1 to 19,
  // because nothing here checks the range.
  return *values[number - 1];
}

// One draw: value number, multiplier, cap, then added base. The multipliers are our choice, each
// one above its cap so that a draw of RAND_MAX reaches the top of the range.
struct RerollDraw {
  // The number by which KindValue finds the field, and not a position in the table of draws.
  int number;
  float multiplier;
  // Applied before the base is added, so a field ranges from base to cap plus base. Number 19,
  // with cap 300 and base 200, ends between 200 and 500.
  int32_t cap;
  int32_t base;
};
// Each multiplier is its cap plus one. Because the product is cut to a whole number, 16 spreads
// the draws about evenly over 0 to 15, whereas a multiplier of 15 would give 15 only for a draw at
// the very top.
constexpr float Ma = 16.0f, Mb = 301.0f, Mc = 801.0f, Md = 101.0f, Me = 286.0f, Mf = 151.0f, Mg = 4801.0f,
                Mh = 99801.0f, Mi = 1001.0f;
// Each number from 1 to 19 appears exactly once, so a reroll leaves no field of an entry at its
// old value. The rows run in the order of the draws: moving one changes which random number each
// field gets from a given sequence.
constexpr RerollDraw kRerollDraws[19] = {
    {16, Ma, 15, 0},   {11, Ma, 15, 0},   {17, Ma, 15, 0},    {12, Ma, 15, 0},     {18, Ma, 15, 0},
    {19, Mb, 300, 200}, {14, Mc, 800, 200}, {13, Md, 100, 0},  {15, Ma, 15, 0},     {7, Me, 285, 15},
    {2, Mf, 150, 0},   {8, Mf, 150, 0},   {3, Mf, 150, 0},    {9, Mf, 150, 0},     {10, Mg, 4800, 200},
    {5, Mh, 99800, 200}, {4, Mi, 1000, 0}, {6, Mf, 150, 0},   {1, Ma, 15, 5},
};
}  // namespace

// Takes the random source as a function pointer, so the result depends only on the tables and the
// sequence that source gives. The source must return values from 0 to kPlatformRandMax: larger
// ones are held by the cap, but nothing here limits negative ones. Empty tables use up no draws,
// though the total is still set.
void CheatCommandSet::RerollKindTables(SaveKindTables& tables, int (*rand)()) {
  // The total is a fixed number and is not added up from the values drawn below.
  tables.Total = RerollTotal;
  constexpr float scale = 1.0f / static_cast<float>(kPlatformRandMax);
  for (DynamicArray<SaveKindEntry>* table : {&tables.FirstTable, &tables.SecondTable})
    for (SaveKindEntry& entry : *table)
      for (const RerollDraw& draw : kRerollDraws) {
        // Brings the draw into the range 0 to 1. One number is used for each field, so an entry
        // takes 19 in a row, with the first table finished before the second begins.
        const float r = static_cast<float>(rand()) * scale;
        // The cast drops the fraction. For the row with multiplier 301, r = 0.5 gives 150.5, cut
        // to 150, and the base of 200 makes it 350.
        const int32_t drawn = static_cast<int32_t>(r * draw.multiplier);
        // The cap matters when r comes out as 1: multiplier 16 then gives 16, which is brought
        // back to 15.
        KindValue(entry, draw.number) = std::min(drawn, draw.cap) + draw.base;
      }
}

void CheatCommandSet::RerollRosters() {
  GameSaveData* data = SaveData();
  if (!data) return;
  RerollKindTables(data->KindTables, &PlatformRand);
  Save();
}

void CheatCommandSet::ZeroRosters() {
  GameSaveData* data = SaveData();
  if (!data) return;
  // The inner loop starts at 2, so number 1, BestLevel, keeps its value in every entry, and the
  // stored total is left alone too. No entry is removed from either table.
  for (DynamicArray<SaveKindEntry>* table : {&data->KindTables.FirstTable, &data->KindTables.SecondTable})
    for (SaveKindEntry& entry : *table)
      for (int number = 2; number <= 19; ++number) KindValue(entry, number) = 0;
  Save();
}

void CheatCommandSet::RefreshCatalogueUnlocks() {
  GameSaveData* data = SaveData();
  WorldHub* hub = Hub.Get();
  ProgressCatalog* catalog = hub ? AsProgressCatalog(hub->GetProgressCatalogObject()) : nullptr;
  if (!data || !catalog) return;
  // Set ahead of the refresh so that RefreshUnlockFlags runs with the flag already on. It is not
  // put back afterwards, so it stays on in this catalogue object.
  catalog->FlagByte = 1;
  catalog->RefreshUnlockFlags(data->TrackProgress);
  Save();
}

void CheatCommandSet::RebuildCompletionStats() {
  GameSaveData* data = SaveData();
  WorldHub* hub = Hub.Get();
  CompletionStats* stats = hub ? hub->GetCompletionStats() : nullptr;
  if (!data || !stats) return;
  // Switched on before any of the statistics are worked out, so that both the overall refresh and
  // the updates of single entries below run with it. It is still on when the command ends.
  stats->MakeAllAvailable = 1;
  stats->RefreshCompletionStats(data);
  // The arrays in the order of the members: the second, the first, the five after, the last.
  for (int32_t category : {2, 0, 1, 3, 4, 5, 6, 7})
    for (CompletionEntry& entry : stats->GetCategoryArray(category)) stats->UpdateStatsEntry(entry, data);
  Save();
}

// --- Travel, catalogue and world

void CheatCommandSet::TravelToCatalogueVariant(NameValue key, int32_t number) {
  GameSaveData* data = SaveData();
  WorldHub* hub = Hub.Get();
  ProgressCatalog* catalog = hub ? AsProgressCatalog(hub->GetProgressCatalogObject()) : nullptr;
  if (!data || !catalog) return;
  VariantRecord record;
  catalog->FindVariant(record, key, number);
  TrackItem item;
  item.Name = record.Key;
  item.Number = number;
  item.SecondNumber = EditedTrackItemSecondNumber;
  // The track is cut using the item built above, and only then does the travel start, so the level
  // change is asked for with the progress record already adjusted.
  TruncateTrackItems(data->TrackProgress, nullptr, item, false);
  TravelToLevel(this, record.Key, true, WideText(), false);
}

namespace {
// A whole decimal word (optional minus sign) that fits an int32; anything else is no index.
bool WordAsIndex(std::u16string_view word, int32_t& index) {
  // Reads an optional minus and then one to ten digits: "-5" gives -5, while "-", "12a" and an
  // empty word are refused. Leading zeros count towards the ten, so eleven digits fail even when
  // the value is small. The index is written only on success.
  bool negative = !word.empty() && word[0] == u'-';
  if (negative) word.remove_prefix(1);
  if (word.empty() || word.size() > 10) return false;
  // Ten digits reach 9999999999 at most, which 64 bits hold with ease, so the sum cannot overflow
  // before the range test. 2147483648 gets through the loop and is then refused for being one
  // above the int32 maximum.
  int64_t v = 0;
  for (char16_t c : word) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  index = static_cast<int32_t>(v);
  return true;
}
}  // namespace

void CheatCommandSet::TravelToCatalogueVariantWithNames(NameValue key, int32_t number, WideText words) {
  WorldHub* hub = Hub.Get();
  ProgressCatalog* catalog = hub ? AsProgressCatalog(hub->GetProgressCatalogObject()) : nullptr;
  // Asks for a pointer to the catalogue's record, not a copy, because the names have to be moved
  // inside the catalogue itself. A null catalogue and an unknown variant end in the same status
  // message.
  const VariantRecord* found = catalog ? catalog->FindVariantRecord(key, number) : nullptr;
  if (!found) {
    Status(u"no such catalogue variant");
    return;
  }
  // The catalogue's own record, in memory: the names move from its first list to its second.
  VariantRecord& record = const_cast<VariantRecord&>(*found);
  // Names are gathered first and moved afterwards, because an index word refers to the list as it
  // stood at the start. With the names A, B, C and the words "0 1", this picks A and B; moving A
  // at once would have made index 1 mean C.
  DynamicArray<NameValue> names;
  // A view into the words parameter, which lives until the method returns, so the pieces cut from
  // it below stay valid.
  const std::u16string_view text = words.View();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\t') ++end;
    // Reached when only spaces or tabs were left, so trailing blanks do not add an empty name.
    if (end == i) break;
    const std::u16string_view word = text.substr(i, end - i);
    i = end;
    int32_t index = 0;
    // A number outside the list is treated as a name: with three level names, "7" becomes the name
    // 7, which the second loop passes over unless the list really holds it.
    if (WordAsIndex(word, index) && index >= 0 && index < record.LevelNames.Num()) {
      const NameValue name = record.LevelNames[index];
      // Two index words may lead to the same name, and this keeps it from being listed twice.
      if (!names.Contains(name)) names.Add(name);
    } else {
      // No test for repeats is needed here. Once the first mention has been moved, the name is
      // gone from LevelNames and the loop below skips the second.
      names.Add(NameValue(word));
    }
  }
  for (const NameValue& name : names) {
    if (!record.LevelNames.Contains(name)) continue;
    // Takes out every copy of the name. The search is repeated after each removal because the
    // later elements have shifted, and a negative result ends the loop. The name then goes into
    // the second list once, however many copies there were.
    for (int32_t at = record.LevelNames.Find(name); at >= 0; at = record.LevelNames.Find(name))
      record.LevelNames.RemoveAt(at);
    record.SecondLevelNames.Add(name);
  }
  // The moved names stay moved in the catalogue's record after this call, so index words in a
  // later call count over the shorter list.
  TravelToCatalogueVariant(key, number);
}

void CheatCommandSet::MoveTrackObjectToSecondList(WideText text) {
  GameSaveData* data = SaveData();
  if (!data) return;
  MoveTrackObjectAToB(data->TrackProgress, NameValue(text));
  Save();
}

namespace {
// How a report popup shows (our choice): five seconds, no flag or value, shown every time.
constexpr float kReportPopupSeconds = 5.0f;

// The one place where reports become popups, so length and display rules are the same for all of
// them. It takes the lines by value and moves them on, so callers hand over their list.
void ShowReport(WorldHub* hub, DynamicArray<WideText> lines) {
  GameScriptLibrary::ShowPopupIfAllowed(hub, std::move(lines), kReportPopupSeconds, 0, 0.0f, 0, 0);
}
}  // namespace

void CheatCommandSet::ShowRosterTotal() {
  WorldHub* hub = Hub.Get();
  GameSaveData* data = SaveData();
  if (!hub || !data) return;
  DynamicArray<WideText> lines;
  // Prints the stored total without adding up the tables. After RerollRosters it shows the fixed
  // RerollTotal, and after ZeroRosters it is unchanged.
  lines.Add(WideText(u"Roster total sum: " + Utf8ToUtf16(std::to_string(data->KindTables.Total))));
  ShowReport(hub, std::move(lines));
}

void CheatCommandSet::ShowSavedFloats() {
  WorldHub* hub = Hub.Get();
  GameSaveData* data = SaveData();
  if (!hub || !data) return;
  DynamicArray<WideText> lines;
  for (const auto& element : data->MeterValues) {
    // The name comes from the slot: quoted, so no line it reaches can be forged.
    const std::u16string name = Utf8ToUtf16(QuoteForDisplay(element.key.ToString()));
    const std::u16string value = Utf8ToUtf16(std::to_string(element.value));
    lines.Add(WideText(name + u": " + value));
    const WideText shown(u"meter " + name + u" = " + value);
    // Each meter goes to three places: the popup list, the log when there is one, and a screen
    // message of its own. A missing log therefore loses only the log line.
    if (LogHub* log = GetLogHub()) log->WriteText(shown.View());
    ShowScreenMessage(ScreenMessageInfoColour, shown);
  }
  ShowReport(hub, std::move(lines));
}

void CheatCommandSet::ShowEntriesOfKind(int32_t kind) {
  WorldHub* hub = Hub.Get();
  GameSaveData* data = SaveData();
  if (!hub || !data) return;
  // Kinds are stored as a signed byte: a number outside it matches no record (rather than wrapping).
  if (kind < -128 || kind > 127) return;
  DynamicArray<WideText> lines;
  for (auto& element : data->KeyedProgress) {
    // Declared inside the loop so that each key starts with an empty list, and records copied for
    // one key cannot appear again under the next.
    DynamicArray<TwoTextEntry> records;
    CopyTwoTextEntries(element.value.Records, records, static_cast<int8_t>(kind));
    // Keys and texts come from the slot: quoted.
    for (const TwoTextEntry& record : records)
      lines.Add(WideText(u"Entry - " + Utf8ToUtf16(QuoteForDisplay(element.key.View())) + u": " +
                         Utf8ToUtf16(QuoteForDisplay(record.FirstText.View()))));
  }
  ShowReport(hub, std::move(lines));
}

void CheatCommandSet::ShowTrackState() {
  WorldHub* hub = Hub.Get();
  GameSaveData* data = SaveData();
  if (!hub || !data) return;
  TwoTrackProgressRecord& record = *GetTwoTrackProgress(*data);
  DynamicArray<WideText> lines;
  lines.Add(WideText(std::u16string(u"Active progress: ") +
                     (GetProgressTrack(record) == 0 ? u"first track" : u"second track")));
  // There may be no current item, in which case the report has only the line naming the active
  // track.
  if (const TrackItem* item = GetCurrentTrackItem(record))
    lines.Add(WideText(u"Track item - " + Utf8ToUtf16(QuoteForDisplay(item->Name.ToString())) + u", " +
                       Utf8ToUtf16(std::to_string(item->Number)) + u", " + Utf8ToUtf16(std::to_string(item->SecondNumber))));
  ShowReport(hub, std::move(lines));
}

void CheatCommandSet::ShowEntryStatistics() {
  WorldHub* hub = Hub.Get();
  GameSaveData* data = SaveData();
  if (!hub || !data) return;
  int32_t firstOff = 0, secondOff = 0, firstOn = 0, secondOn = 0;
  // The last argument picks which group is counted: 0 fills the pair shown under the plain labels
  // and 1 the pair shown under the "on" labels. Both calls must be done before the lines are
  // built.
  CountKeyedProgressWhere(*data, firstOff, secondOff, 0);
  CountKeyedProgressWhere(*data, firstOn, secondOn, 1);
  auto line = [](const char16_t* label, int32_t value) {
    return WideText(label + Utf8ToUtf16(std::to_string(value)));
  };
  DynamicArray<WideText> lines;
  lines.Add(line(u"Count A: ", firstOff));
  lines.Add(line(u"Count A on: ", firstOn));
  lines.Add(line(u"Count B: ", secondOff));
  lines.Add(line(u"Count B on: ", secondOn));
  lines.Add(line(u"Each count: ", ForEachKeyedProgress(*data, 0)));
  lines.Add(line(u"Each count on: ", ForEachKeyedProgress(*data, 1)));
  ShowReport(hub, std::move(lines));
}

void CheatCommandSet::EditSaveEntryAndTravel(NameValue key, int32_t number, bool travel) {
  WorldHub* hub = Hub.Get();
  if (!hub || !SaveData()) return;
  // The library call takes the number before the key, the reverse of this command's own order. It
  // runs before the optional travel, so the edit is in place when the level change is asked for.
  GameScriptLibrary::EditSaveEntry(hub, number, key);
  if (travel) TravelToLevel(hub, key, true, WideText(), true);
}

void CheatCommandSet::AddNameToActiveTrackSet(WideText text) {
  WorldHub* hub = Hub.Get();
  if (!hub || !SaveData()) return;
  GameScriptLibrary::AddNameToTrackSet(hub, NameValue(text));
}

void CheatCommandSet::SetMeterFraction(WideText meter, float fraction) {
  WorldHub* hub = Hub.Get();
  if (!hub) return;
  if (KeyedMeterStore* store = hub->GetMeterStore()) store->SetFraction(NameValue(meter), fraction);
  // Queued whether or not the hub has a meter store, so the platform side gets the value even when
  // there is no local meter to set. The fraction goes to both as given, with no clamping here.
  PlatformStats::QueueValue(hub, meter, fraction);
}

void CheatCommandSet::RunMeterStoreUpdate() {
  WorldHub* hub = Hub.Get();
  if (KeyedMeterStore* store = hub ? hub->GetMeterStore() : nullptr) store->Update();
}

void CheatCommandSet::SetRuntimeSelection(WideText text) {
  GW_LOG(LogDebugCommands, Display, "SetRuntimeSelection %s: the program has no runtime selection service",
         QuoteForDisplay(text.View()).c_str());
}

void CheatCommandSet::ToggleEngineFlag() {
  GW_LOG(LogDebugCommands, Display, "ToggleEngineFlag: the program's engine object keeps no such flag word");
}

// --- Switches

void CheatCommandSet::SetDamageImmunity(bool on) {
  // Sets the state outright, so repeating the command with the same argument changes nothing.
  // ToggleDamageImmunity builds on this by passing the opposite of the current state.
  if (LocalPlayerControl* control = OwnerControl()) control->DebugNoDamage = on ? 1 : 0;
}

void CheatCommandSet::SetStatFreeze(bool on) {
  if (LocalPlayerControl* control = OwnerControl()) control->DebugHoldMovementStat = on ? 1 : 0;
}

void CheatCommandSet::ToggleValueBroadcastMute() {
  if (LocalPlayerControl* control = OwnerControl()) control->SuppressValueEvent = control->SuppressValueEvent ? 0 : 1;
}

namespace {
// Walks from the world to its first local player control and on to that control's overlay, giving
// null as soon as a step is missing or the overlay is of another class. The set itself must not be
// null.
PlayerScreenOverlay* FirstOverlay(const ObjectBase* set) {
  World* world = set->GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  ObjectBase* overlay = control ? control->GetScreenOverlay() : nullptr;
  return ClassChainTest(overlay, PlayerScreenOverlay::StaticClass()) ? static_cast<PlayerScreenOverlay*>(overlay)
                                                                      : nullptr;
}

// The character commands all begin here. Null can mean no world, no local player, a control of
// another class or a control with no character just now, and the callers treat these alike.
GameCharacter* FirstCharacter(const ObjectBase* set) {
  World* world = set->GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  LocalPlayerControl* local = ClassChainTest(control, LocalPlayerControl::StaticClass())
                                  ? static_cast<LocalPlayerControl*>(control)
                                  : nullptr;
  return local ? local->GetCharacter() : nullptr;
}
}  // namespace

void CheatCommandSet::ToggleOverlaySwitchA() {
  if (PlayerScreenOverlay* overlay = FirstOverlay(this)) overlay->ShowNpcLabels = !overlay->ShowNpcLabels;
}
void CheatCommandSet::ToggleOverlaySwitchB() {
  if (PlayerScreenOverlay* overlay = FirstOverlay(this)) overlay->ShowModulePoint = !overlay->ShowModulePoint;
}
void CheatCommandSet::ToggleOverlaySwitchC() {
  if (PlayerScreenOverlay* overlay = FirstOverlay(this)) overlay->ShowActorLabels = !overlay->ShowActorLabels;
}

void CheatCommandSet::DamagePlayerCharacter(float amount) {
  GameCharacter* character = FirstCharacter(this);
  if (!character) return;
  DamageEvent event;  // the default damage type
  // The character is passed as the cause of its own damage, with its own controller beside it. As
  // this is the TakeDamage call, whatever that method does to an amount also applies to this
  // command, unlike EndPlayerCharacter, which goes straight to RunDeath.
  character->TakeDamage(amount, event, character->GetController(), character);
}

void CheatCommandSet::KillPlayerCharacter() {
  DamagePlayerCharacter(KillDamageAmount);
  // The character is looked up again after the damage, because taking it may have changed which
  // character the player controls. Only the untargeted kind gets the extra finishing call.
  if (auto* untargeted = CastObject<UntargetedPlayerCharacter>(FirstCharacter(this))) untargeted->MarkCharacterFinished();
}

void CheatCommandSet::EndPlayerCharacter() {
  if (GameCharacter* character = FirstCharacter(this)) character->RunDeath();
}

void CheatCommandSet::EndUntargetedCharacter() {
  auto* untargeted = CastObject<UntargetedPlayerCharacter>(FirstCharacter(this));
  if (!untargeted) return;
  untargeted->RunDeath();
  // Written after RunDeath, so the flag is set at the end whatever the death steps did with it.
  // KillPlayerCharacter takes another way and calls MarkCharacterFinished.
  untargeted->FinishedFlag = true;
}

void CheatCommandSet::ToggleUntargetable() {
  if (GameCharacter* character = FirstCharacter(this)) character->IsTargetable = !character->IsTargetable;
}

void CheatCommandSet::TogglePlayerCharacterSwitch() {
  auto* player = CastObject<PlayerCharacterBase>(FirstCharacter(this));
  if (!player) {
    Status(u"no player-side character");
    return;
  }
  // Every value other than 0 counts as on and goes back to 0, so the field holds only 0 or 1 after
  // this command.
  player->DebugSwitch = player->DebugSwitch ? 0 : 1;
}

void CheatCommandSet::GiveNamedItem() {
  GameCharacter* character = FirstCharacter(this);
  World* world = GetWorld();
  if (!character || !world) return;
  // The class is the catalogue class map's entry, read without FindWidgetClassByName's widget
  // filter: a holdable actor class is never a widget class, so the filter would refuse every one.
  ProgressCatalog* catalogue = GetProgressCatalog();
  // The map holds lazy references, so finding an entry does not yet give a class. Resolving it can
  // still fail, and the test below catches that together with a missing entry.
  LazyClassReference* entry = catalogue ? catalogue->WidgetClassMap.Find(NameValue(GivenItemClassName)) : nullptr;
  ClassRecord* cls = entry ? ResolveLazyClassReference(*entry) : nullptr;
  auto* hand = CastObject<HeldObjectComponent>(character->HeldObjects);
  // Class and hand are both checked before anything is created, so no actor is left in the world
  // that is not holdable or that nobody can take.
  if (!cls || !ClassDerivesFrom(cls, HoldableActor::StaticClass()) || !hand) return;
  const PlacedComponent* root = character->GetRootComponent();
  // The item appears where the character stands. Without a root component the world origin is
  // used, which matters little once the hand has taken the item.
  const Vector3 at = root ? root->GetWorldLocation() : Vector3{};
  if (auto* item = CastObject<HoldableActor>(world->CreateActorAt(cls, at, Rotation{}))) hand->Take(item, false);
}

void CheatCommandSet::ReportSaveOptions() {
  GameSaveData* data = SaveData();
  if (!data) return;
  WideText line;
  ShowScreenMessage(ScreenMessageInfoColour, FormatSaveOptions(data->Options, line));
}

void CheatCommandSet::ReportLevelEntry() {
  GameSaveData* data = SaveData();
  World* world = GetWorld();
  if (!data || !world) return;
  const WideText level(world->GetMapName(true));
  // Looks before FindOrAddKeyedProgress, which would add an empty entry, so that a report never
  // changes the save data it describes.
  if (!HasKeyedProgress(*data, level)) return;
  const KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, level);
  std::string line = "level " + QuoteForDisplay(level.View()) + ": counters " + std::to_string(entry.Counter1) + " " +
                     std::to_string(entry.Counter2) + " " + std::to_string(entry.Counter3) + "; records by kind";
  // Counts kinds 0 to 19 in order, so the position in the printed row is the kind: the first
  // number is kind 0. Records of other kinds are not shown.
  for (int8_t kind = 0; kind < 20; ++kind) line += " " + std::to_string(CountTwoTextEntriesOfKind(entry.Records, kind));
  ShowScreenMessage(ScreenMessageInfoColour, WideText(std::u16string(line.begin(), line.end())));
}

void CheatCommandSet::ShowProgressBytes() {
  WorldHub* hub = Hub.Get();
  GameSaveData* data = SaveData();
  if (!hub || !data) return;
  // Found once by its name and kept for the process.
  static const EnumDescriptor* const stages = FindEnumByName(kProgressStageEnumName);
  DynamicArray<WideText> lines;
  for (uint8_t value = 0; value < 8; ++value) {
    if (!HasProgressByte(data->TrackProgress, value)) continue;
    // Without the enum, or without a name for this value, the line shows the plain number, so a
    // marked 3 appears as "3" and is not lost from the report.
    const std::string name = stages ? stages->NameOf(value) : std::string();
    lines.Add(WideText(Utf8ToUtf16(name.empty() ? std::to_string(value) : name)));
  }
  ShowReport(hub, std::move(lines));
}

void CheatCommandSet::RefreshPlatformUser() {
  WorldHub* hub = Hub.Get();
  if (BoundCallbackObject* link = hub ? hub->GetPlatformCallbackObject() : nullptr) PlatformServiceUser::Refresh(link);
}

void CheatCommandSet::SendPlatformUserResult(int32_t number) {
  WorldHub* hub = Hub.Get();
  BoundCallbackObject* link = hub ? hub->GetPlatformCallbackObject() : nullptr;
  if (!link) return;
  PlatformResultRecord record;  // the eight values stay zero
  // Only the score carries the caller's number. The record then goes through HandleResult for
  // local player 0, so the command exercises the handling of a result without a platform request
  // made here.
  record.Score = number;
  PlatformUserLink::HandleResult(link, GetPlatformUserOfLocalPlayer(this, 0), record);
}

void CheatCommandSet::ToggleFreeMovement() {
  GameCharacter* character = FirstCharacter(this);
  CharacterMovementComponent* motion = character ? character->GetCharacterMovement() : nullptr;
  if (!motion) return;
  // Flips the one bit and leaves the other movement flags as they were. The new state is then read
  // back from the same word, so mode and collision follow the flag and cannot drift apart from it.
  motion->movementFlagsA ^= FreeMovementFlag;
  const bool free = (motion->movementFlagsA & FreeMovementFlag) != 0;
  // Switching off always ends in walking, whatever mode was active before the first switch. The
  // capsule's collision is off while flying and on again after.
  motion->SetMovementMode(free ? MovementMode::Flying : MovementMode::Walking);
  if (RoundVolume* capsule = character->GetCapsuleComponent()) capsule->SetCollisionEnabled(!free);
}

void CheatCommandSet::RaisePlayerCharacter() {
  GameCharacter* character = FirstCharacter(this);
  if (!character || !character->GetRootComponent()) return;
  Vector3 location = character->GetLocation();
  // The height is added to the present position, so each repeat raises the character further,
  // while the pitch below is set to a fixed value and does not build up.
  location.z += RaiseHeight;
  character->SetLocation(location, false, nullptr, true);
  const Rotation now = character->GetRotation();
  // Only the pitch is replaced. Yaw and roll are read from the present rotation, so the character
  // keeps its heading.
  character->SetRotation(Rotation(RaisePitch, now.yaw, now.roll));
}

void CheatCommandSet::ListRuntimeTable() {
  std::string line = "runtime settings:";
  // Names and values are both quoted, so a space or an equals sign inside a value can be told from
  // the separators of this single line.
  for (const Setting* setting : SettingsRegistry::Get().All())
    line += " " + QuoteForDisplay(Utf8ToUtf16(setting->Name())) + "=" + QuoteForDisplay(setting->GetText());
  ShowScreenMessage(ScreenMessageInfoColour, WideText(Utf8ToUtf16(line)));
}

void CheatCommandSet::ListPlatformItems() {
  const PlatformService* service = GetPlatformUserService();
  std::string line = "platform items:";
  // A missing service is an ordinary case with its own text. When there is one, identity and
  // statistics are only tested for presence, and nothing is read from them.
  if (service) {
    line += " service " + QuoteForDisplay(service->GetName().ToString());
    line += service->GetIdentity() ? ", identity" : "";
    line += service->GetStats() ? ", statistics" : "";
  } else {
    line += " no platform user service";
  }
  ShowScreenMessage(ScreenMessageInfoColour, WideText(Utf8ToUtf16(line)));
}

void CheatCommandSet::SetPlayerCharacterState(int32_t state) {
  auto* character = CastObject<PlayerCharacterMain>(FirstCharacter(this));
  if (!character) return;
  // Stored before the broadcast, so a listener that reads the character's state during the event
  // finds the new one. The broadcast carries only the low byte: 257 goes out as 1. Without a local
  // player control the state is still set, but nobody is told.
  character->CharacterState = state;
  if (auto* control = CastObject<LocalPlayerControl>(character->GetController()))
    control->BroadcastCharacterState(static_cast<uint8_t>(state));
}

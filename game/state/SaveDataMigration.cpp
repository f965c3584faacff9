#include "game/state/SaveDataMigration.h"

#include "game/central/CentralAccess.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"

#include <algorithm>
#include <vector>

namespace {

// The literals below are the catalogue's group and entry names of the current format.
constexpr const char* GroupLiterals[5] = {"Chapter1", "Chapter2", "Chapter3", "Chapter4", "Chapter5"};
// A first-track marker replays from the second chapter's first stage; the second track's replay
// applies nothing, so its group only has to be a name of its own.
constexpr const char* FirstMarkerGroupLiteral = "Chapter2";
constexpr const char* SecondMarkerGroupLiteral = "Epilogue";

enum class ActionKind : uint8_t { LevelAtLeast, Flag, AddToC, Move };

struct Action {
  ActionKind Kind;
  int32_t Value;        // the level or the flag key
  const char* Literal;  // the name added or moved
};

constexpr Action Level(int32_t n) { return {ActionKind::LevelAtLeast, n, nullptr}; }
constexpr Action Flag(int32_t key) { return {ActionKind::Flag, key, nullptr}; }
constexpr Action C(const char* name) { return {ActionKind::AddToC, 0, name}; }
constexpr Action Mv(const char* name) { return {ActionKind::Move, 0, name}; }

struct StageRow {
  int Group;
  int32_t Stage;
  std::vector<Action> Actions; // in the order they run
};

const std::vector<StageRow>& StageTable() {
  static const std::vector<StageRow> rows = {
      {0, 1, {Mv("Ch1Key1")}},
      {0, 2, {Flag(11), C("Ch1Card2a"), C("Ch1Card2b"), C("Ch1Card2c"), C("Ch1Card2d"), Mv("Ch1Key2")}},
      {0, 3, {Level(3), C("Ch1Card3a"), C("Ch1Card3b"), C("Ch1Card3c"), C("Ch1Card3d"), C("Ch1Card3e"),
              C("Ch1Card3f"), C("Ch1Card3g"), Mv("Ch1Key3")}},
      {0, 4, {Level(4), C("Ch1Card4a"), C("Ch1Card4b")}},
      {0, 5, {Level(5), Mv("Ch1Key5"), C("Ch1Card5a")}},
      {0, 6, {C("Ch1Card6a"), C("Ch1Card6b"), Mv("Ch1Key6")}},
      {0, 7, {C("Ch1Card7a")}},
      {0, 8, {C("Ch1Card8a")}},
      {1, 0, {Level(6), Flag(15), C("Ch2Card0a")}},
      {1, 1, {Level(7), C("Ch2Card1a")}},
      {1, 2, {C("Ch2Card2a")}},
      {1, 3, {C("Ch2Card3a"), Mv("Ch2Key3")}},
      {1, 4, {Level(8), Flag(13), C("Ch2Card4a"), C("Ch2Card4b"), Mv("Ch2Key4a"), Mv("Ch2Key4b")}},
      {1, 5, {Level(12)}},
      {1, 6, {C("Ch2Card6a")}},
      {1, 7, {C("Ch2Card7a"), C("Ch2Card7b"), C("Ch2Card7c"), C("Ch2Card7d"), C("Ch2Card7e"), C("Ch2Card7f"),
              C("Ch2Card7g")}},
      {1, 8, {C("Ch2Card8a")}},
      {2, 0, {Level(12), Flag(14), C("Ch3Card0a"), C("Ch3Card0b"), C("Ch3Card0c"), C("Ch3Card0d")}},
      {2, 1, {C("Ch3Card1a")}},
      {2, 3, {Mv("Ch3Key3"), C("Ch3Card3a"), C("Ch3Card3b"), C("Ch3Card3c"), C("Ch3Card3d"), C("Ch3Card3e"),
              C("Ch3Card3f"), C("Ch3Card3g"), C("Ch3Card3h")}},
      {2, 4, {C("Ch3Card4a")}},
      {2, 5, {Level(14), Flag(16), C("Ch3Card5a"), C("Ch3Card5b"), C("Ch3Card5c"), Mv("Ch3Key5")}},
      {3, 0, {Mv("Ch4Key0")}},
      {3, 1, {C("Ch4Card1a"), C("Ch4Card1b")}},
      {3, 3, {C("Ch4Card3a"), C("Ch4Card3b")}},
      {3, 4, {Level(13)}},
      {3, 5, {Level(14), C("Ch4Card5a"), C("Ch4Card5b"), C("Ch4Card5c"), C("Ch4Card5d"), C("Ch4Card5e")}},
  };
  return rows;
}

NameValue NameOfLiteral(const char* literal) {
  // Names are made once per literal; the table is small and read on the game thread only.
  static std::vector<std::pair<const char*, NameValue>> made;
  for (const auto& [lit, name] : made) {
    if (lit == literal) return name;
  }
  made.emplace_back(literal, NameValue(literal));
  return made.back().second;
}

int GroupIndexOf(NameValue group) {
  for (int i = 0; i < 5; ++i) {
    if (MigrationGroupName(i) == group) return i;
  }
  return -1;
}

void ApplyActions(GameSaveData& target, int group, int32_t stage) {
  TwoTrackProgressRecord& record = target.TrackProgress;
  for (const StageRow& row : StageTable()) {
    if (row.Group != group || row.Stage != stage) continue;
    for (const Action& action : row.Actions) {
      switch (action.Kind) {
        case ActionKind::LevelAtLeast:
          if (target.Options.ProgressLevel < static_cast<uint16_t>(action.Value)) {
            target.Options.ProgressLevel = static_cast<uint16_t>(action.Value);
          }
          break;
        case ActionKind::Flag: AddSaveFlagValue(target.Options.Flags, static_cast<uint8_t>(action.Value), true); break;
        case ActionKind::AddToC: AddTrackObjectC(record, NameOfLiteral(action.Literal)); break;
        case ActionKind::Move: MoveTrackObjectAToB(record, NameOfLiteral(action.Literal)); break;
      }
    }
  }
}

} // namespace

NameValue MigrationGroupName(int index) {
  static const NameValue names[5] = {NameValue(GroupLiterals[0]), NameValue(GroupLiterals[1]),
                                     NameValue(GroupLiterals[2]), NameValue(GroupLiterals[3]),
                                     NameValue(GroupLiterals[4])};
  return names[index];
}

NameValue FirstTrackMarkerGroup() {
  static const NameValue name = NameValue(FirstMarkerGroupLiteral);
  return name;
}

NameValue SecondTrackMarkerGroup() {
  static const NameValue name = NameValue(SecondMarkerGroupLiteral);
  return name;
}

NameValue MigrateProgressStep(GameStateManager*, GameSaveData& target, const GameSaveData&, NameValue group,
                              int32_t stage, uint8_t track) {
  // The walk is a loop rather than a recursion, and stages above 8 (which have no actions and
  // only count down) are skipped at once: the stage comes from stored data, and counting a large
  // number down one call at a time would exhaust the stack.
  int groupIndex = GroupIndexOf(group);
  for (;;) {
    if (stage > 8) stage = 8;
    if (track == 0 && groupIndex >= 0) ApplyActions(target, groupIndex, stage);
    if (stage > 0) {
      --stage;
      continue;
    }
    if (groupIndex <= 0) return group; // not a listed group, or S0: the walk ends
    --groupIndex;
    group = MigrationGroupName(groupIndex);
    stage = 8;
  }
}

void MigrateSaveData(GameStateManager* manager, GameSaveData& target, const GameSaveData& source) {
  // 1. Only stored formats 0 to 2 are migrated.
  if (static_cast<uint32_t>(source.FormatValue) > 2) return;

  // 2. The track markers among the progress bytes.
  const bool firstMarker = HasProgressByte(source.TrackProgress, 0);
  const bool secondMarker = HasProgressByte(source.TrackProgress, 5);

  // 3. The options that carry over; the rest keep their defaults.
  target.Options.CollectedTexts = source.Options.CollectedTexts;
  target.Options.OptionFlag = source.Options.OptionFlag;
  target.Options.SecondOptionText = source.Options.SecondOptionText;
  target.Options.SavedCounter = source.Options.SavedCounter;
  target.Options.OptionInt = source.Options.OptionInt;

  // 4. The two-track record whole.
  target.TrackProgress = source.TrackProgress;

  // 5. Per level: records and counters; records that name a completion entry give their second
  //    text to the collected texts once.
  CompletionStats* stats = manager ? GetHubCompletionStats(manager->GetOwner()) : nullptr;
  source.KeyedProgress.ForEach([&](const StringKeyedMap::Element& e) {
    KeyedProgressEntry& entry = target.KeyedProgress[target.KeyedProgress.Add(e.key, KeyedProgressEntry())].value;
    CopyKeyedProgressRecordsAndCounters(entry, e.value);
    for (const TwoTextEntry& record : e.value.Records) {
      if (!CompletionStatsHasEntryForRecord(stats, record)) continue;
      DynamicArray<WideText>& texts = target.Options.CollectedTexts;
      const bool present = std::any_of(texts.begin(), texts.end(), [&](const WideText& t) {
        return CompareWideTextNoCase(t.CStr(), record.SecondText.CStr()) == 0;
      });
      if (!present) texts.Add(record.SecondText);
    }
  });

  // 6. The kind tables and the meter values whole.
  target.KindTables = source.KindTables;
  target.MeterValues = source.MeterValues;

  // 7, 8. Replays from the track markers.
  TwoTrackProgressRecord& record = target.TrackProgress;
  if (firstMarker) {
    SelectProgressTrack(record, 0);
    MigrateProgressStep(manager, target, source, FirstTrackMarkerGroup(), 1, 0);
  }
  if (secondMarker) {
    SelectProgressTrack(record, 1);
    MigrateProgressStep(manager, target, source, SecondTrackMarkerGroup(), 1, 1);
    SelectProgressTrack(record, 0);
  }

  // 9. The source's current item of each track.
  auto currentItemOf = [&](int track) -> const TrackItem* {
    const DynamicArray<TrackItem>& items = source.TrackProgress.ItemArrays[track];
    const int32_t index = source.TrackProgress.CurrentItemIndices[track];
    return items.IsValidIndex(index) ? &items[index] : nullptr;
  };
  const TrackItem* firstItem = currentItemOf(0);
  const TrackItem* secondItem = currentItemOf(1);

  // 10, 11. Replays from the current items where no marker replayed.
  if (!firstMarker && firstItem) {
    SelectProgressTrack(record, 0);
    MigrateProgressStep(manager, target, source, firstItem->Name, firstItem->Number, 0);
  }
  if (!secondMarker && secondItem) {
    SelectProgressTrack(record, 1);
    MigrateProgressStep(manager, target, source, secondItem->Name, secondItem->Number, 1);
    SelectProgressTrack(record, 0);
  }
}

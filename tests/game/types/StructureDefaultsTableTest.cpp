// The defaults of the game's records and classes, one row per (type, member, default), read
// through reflection for registered members and through an accessor for plain ones. A type the
// program does not register yet is listed as pending by name, so the table shows what is left.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Memory.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RulesTableRow.h"
#include "game/central/WorldHub.h"
#include "game/characters/ActionRecord.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/library/CompletionStats.h"
#include "game/library/CounterFractionItem.h"
#include "game/library/LabelledGameActor.h"
#include "game/library/SpawnPools.h"
#include "game/library/ThresholdTableActor.h"
#include "game/central/ViewDescription.h"
#include "game/characters/CharacterTuningRecord.h"
#include "game/screens/ScreenManager.h"
#include "game/state/LevelCell.h"
#include "game/state/LevelTileRecord.h"
#include "game/state/TimedEffectGoals.h"
#include "game/types/KeyBindingLists.h"
#include "game/types/TypeRecords.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"

namespace {

// A plain member's reader: the member of a value made by the type's default constructor.
using Accessor = double (*)();
// The lambda captures nothing, so the unary plus can turn it into the plain function pointer an
// Accessor is. Each call builds a new value with empty braces, and the expression must refer to it
// as v. The value dies when the call returns; only the double leaves it.
#define PLAIN(Type, expression) +[]() -> double { const Type v{}; return static_cast<double>(expression); }
// A plain member of a class: read on the class's default object.
#define PLAIN_OBJECT(Type, expression) \
  +[]() -> double { const Type& v = *GetDefault<Type>(); return static_cast<double>(expression); }

// One expected default. When plain is null, the two names are looked up in the runtime's
// registries; when it is set, the accessor supplies the value and the names serve only to label a
// failure.
struct DefaultRow {
  // For rows with an accessor this need not be the type that is built: the KeyedWeightTable rows
  // read a member of PlayerCharacterMain's default object.
  const char* type;
  // Must be the registered member name when plain is null. Accessor rows may use a label instead,
  // such as Key11Absent, which stands for a lookup that returns null.
  const char* member;
  // Compared exactly, so a float member needs a float literal. 0.6f widened to double is about
  // 0.6000000238, which is not equal to the double 0.6; values such as 0.5 or 1000.0 are exact in
  // both types and can be written either way.
  double expected;
  Accessor plain;  // set for members the runtime does not see
};

// The table. Where the program's names differ from the records' usual names, the program's
// hold (the rules row's fields, the flattened range values of the tuning record).
const std::vector<DefaultRow>& Rows() {
  // Built once, on the first call. A row yields a single number, so other kinds of default are
  // reduced to one: a list or text gives its count, length or capacity, where capacity 0 also
  // shows that no storage was allocated; a vector gives the sum of its components; a flag or a
  // null test gives 0 or 1. Two rows may share a type and member when they read different
  // elements, as the two ends of PeriodYRange do with 100 and 250. A new row needs an accessor if
  // the member is not registered, otherwise the lookup reports it as missing.
  static const std::vector<DefaultRow> rows = {
      // Cell grid records.
      {"LevelCellLayout", "CellSize", 1000.0, PLAIN(LevelCellLayout, double(v.CellSize))},
      {"LevelCellLayout", "Columns", 20, PLAIN(LevelCellLayout, double(v.Columns))},
      {"LevelCellLayout", "Rows", 20, PLAIN(LevelCellLayout, double(v.Rows))},
      {"LevelCellLayout", "Cells", 0, PLAIN(LevelCellLayout, double(v.Cells.Capacity()))},
      {"LevelCellGrid", "CellSize", 1000.0, nullptr},  // the grid's own layout, seen through the grid
      {"LevelCellGrid", "Columns", 20, nullptr},
      {"LevelCell", "Index", -1, PLAIN(LevelCell, double(v.Index))},
      {"LevelCell", "Column", -1, PLAIN(LevelCell, double(v.Column))},
      {"LevelCell", "Row", -1, PLAIN(LevelCell, double(v.Row))},
      {"IntFloatRecord", "Value", 0, PLAIN(IntFloatRecord, double(v.Value))},
      {"IntFloatRecord", "Scale", 1.0, PLAIN(IntFloatRecord, double(v.Scale))},
      {"TwoFloatRecord", "First", 0.6f, nullptr},
      {"TwoFloatRecord", "Second", 0.5f, nullptr},
      {"ObjectNameFloatRecord", "Value", 1.0, nullptr},
      {"VectorTwoFloatRecord", "First", 0.0, nullptr},
      {"CellTextEntry", "ValueB", 0, PLAIN(CellTextEntry, double(v.ValueB))},
      // The placed-object row is the level-piece row: all zero, its texts and token list empty.
      {"LevelTileRecord", "FootprintX", 0, nullptr},
      {"LevelTileRecord", "FootprintY", 0, nullptr},
      {"LevelTileRecord", "Folder", 0, PLAIN(LevelTileRecord, double(v.Folder.Count()))},
      {"LevelTileRecord", "SideTokens", 0, PLAIN(LevelTileRecord, double(v.SideTokens.Capacity()))},
      {"LevelTileRecord", "Position", 0, PLAIN(LevelTileRecord, double(v.Position.x + v.Position.y + v.Position.z))},
      // Records without a class member.
      {"UnitFloatPair", "First", 1.0, nullptr},
      {"UnitFloatPair", "Second", 1.0, nullptr},
      {"TuningRecordA", "FieldK", 2.0, nullptr},
      {"TuningRecordA", "FieldM", 2.0, nullptr},
      {"TuningRecordA", "FieldO", 1.0, nullptr},
      {"TuningRecordB", "Last", 0.0, nullptr},
      {"IndexPairRecord", "First", -1, nullptr},
      {"IndexPairRecord", "Second", -1, nullptr},
      {"IndexPairRecord", "Weight", 0.5, nullptr},
      {"NamedTimingRecord", "Duration", 5.0, nullptr},
      {"NamedIndexRecord", "Index", -1, nullptr},
      {"NamedIndexRecord", "Enabled", 1, PLAIN(NamedIndexRecord, v.Enabled)},
      {"NamedTextEntry", "Index", -1, nullptr},
      {"VectorPairRecord", "Scale", 1.0, nullptr},
      {"NameCountPair", "Count", 0, nullptr},
      {"TextTwoIntRecord", "First", 0, nullptr},
      // Key lists and the code table.
      {"KeyBindingList", "Entries", 1, PLAIN(KeyBindingList, double(v.Entries.Num()))},
      {"KeyScaleList", "Scale", 1.0, PLAIN(KeyScaleList, double(v.Entries[0].Scale))},
      {"CodeTableRecord", "Code", 0, nullptr},
      {"CodeTableList", "Records", 41, PLAIN(CodeTableList, v.Records.Num())},
      // Records of the screens and the player control.
      {"ScreenManagerPopupRecord", "RemainingTime", 5.0, PLAIN(ScreenManagerPopupRecord, v.RemainingTime)},
      {"ScreenManagerPopupRecord", "PromptDelay", 1.0, PLAIN(ScreenManagerPopupRecord, v.PromptDelay)},
      {"ScreenManagerPopupRecord", "KeyLabelValue", 7, PLAIN(ScreenManagerPopupRecord, v.KeyLabelValue)},
      {"ViewDescription", "FieldOfView", 90.0, PLAIN(ViewDescription, double(v.FieldOfView))},
      // The character's tuning, its range values flattened.
      {"CharacterTuningRecord", "TuningB4", 2.0, PLAIN(CharacterTuningRecord, v.TuningB4)},
      {"CharacterTuningRecord", "TuningB5", 0.1f, PLAIN(CharacterTuningRecord, v.TuningB5)},
      {"CharacterTuningRecord", "TuningB6", 2.0, PLAIN(CharacterTuningRecord, v.TuningB6)},
      {"CharacterTuningRecord", "TuningSwitchB", 1, PLAIN(CharacterTuningRecord, v.TuningSwitchB)},
      {"CharacterTuningRecord", "TuningSwitchC", 0, PLAIN(CharacterTuningRecord, v.TuningSwitchC)},
      {"CharacterTuningRecord", "TuningC1", 1.0, PLAIN(CharacterTuningRecord, v.TuningC1)},
      // The rules row.
      {"RulesTableRow", "Allowance", 180, nullptr},
      {"RulesTableRow", "ExtraChance", 0.6f, nullptr},
      {"RulesTableRow", "TimeBudget", 180.0, nullptr},
      {"RulesTableRow", "RoundedBase", 1, nullptr},
      {"RulesTableRow", "PieceNames", 3, PLAIN(RulesTableRow, double(v.PieceNames.Num()))},
      {"RulesTableRow", "LimitBase", 10, nullptr},
      {"RulesTableRow", "SwitchBase", 5, nullptr},
      {"RulesTableRow", "SwitchCap", 25, nullptr},
      {"RulesTableRow", "FlaggedLimitBase", 5, nullptr},
      {"RulesTableRow", "FlaggedLimitCap", 20, nullptr},
      {"RulesTableRow", "AllowanceStart", 180, nullptr},
      {"RulesTableRow", "AllowanceReward", 5, nullptr},
      {"RulesTableRow", "RunRewardValue", 50, nullptr},
      {"RulesTableRow", "ExtraEventValue", 300, nullptr},
      {"RulesTableRow", "RowRewardValue", 200, nullptr},
      {"RulesTableRow", "EventBValue", 20, nullptr},
      {"RulesTableRow", "EventAValue", 50, nullptr},
      {"RulesTableRow", "UnlockCost", 5000, nullptr},
      {"RulesTableRow", "ScoreDivisor", 1000, nullptr},
      {"RulesTableRow", "StepFactor", 1.2f, nullptr},
      {"RulesTableRow", "EndMultiplier", 0.1f, nullptr},
      // Records of actors, characters and the hub, by their holders' names.
      {"ActionRecord", "Delay", -1.0, PLAIN(ActionRecord, v.Delay)},
      {"ActionRecord", "State", 0, PLAIN(ActionRecord, v.State)},
      {"KeyedWeightTable", "WeightStep", 0.1f, PLAIN_OBJECT(PlayerCharacterMain, v.KindWeights.WeightStep)},
      {"KeyedWeightTable", "Key9", 0.0, PLAIN_OBJECT(PlayerCharacterMain, *v.KindWeights.Find(9))},
      {"KeyedWeightTable", "Key10", 0.5, PLAIN_OBJECT(PlayerCharacterMain, *v.KindWeights.Find(10))},
      {"KeyedWeightTable", "Key11Absent", 1, PLAIN_OBJECT(PlayerCharacterMain, v.KindWeights.Find(11) == nullptr)},
      {"KeyedWeightTable", "Keys", 11, PLAIN_OBJECT(PlayerCharacterMain, v.KindWeights.Weights.Num())},
      {"ActorCSettings", "Count", 5, nullptr},
      {"ActorCSettings", "Reach", 500.0, nullptr},
      {"ActorCSettings", "Spacing", 800.0, nullptr},
      {"ActorCSettings", "Groups", 3, nullptr},
      {"ActorCSettings", "Repeat", 0, PLAIN(ActorCSettings, v.Repeat)},
      {"ActorCSettings", "Extent", 2500.0, PLAIN(ActorCSettings, v.Extent.x + v.Extent.y + v.Extent.z)},
      {"ActorCLimits", "Minimum", 1, nullptr},
      {"ActorCLimits", "Range", 5000.0, nullptr},
      {"ActorCLimits", "Lifetime", -1.0, nullptr},
      {"ActorCOptions", "Mode", 1, nullptr},
      {"ActorCOptions", "OptionA", 0, PLAIN(ActorCOptions, v.OptionA)},
      {"ActorCOptions", "OptionB", 1, PLAIN(ActorCOptions, v.OptionB)},
      {"ActorCOptions", "OptionE", 1, PLAIN(ActorCOptions, v.OptionE)},
      {"ActorCOptions", "Distance", 2000.0, nullptr},
      {"ThresholdTableActor", "HopSpeed", 50.0, nullptr},  // the flying effect's threshold record, flattened
      {"ThresholdTableActor", "HopsLeft", -1, nullptr},
      {"ThresholdTableActor", "PeriodYRange", 100.0, PLAIN_OBJECT(ThresholdTableActor, v.PeriodYRange[0])},
      {"ThresholdTableActor", "PeriodYRange", 250.0, PLAIN_OBJECT(ThresholdTableActor, v.PeriodYRange[1])},
      {"ThresholdTableActor", "PeriodZRange", 100.0, PLAIN_OBJECT(ThresholdTableActor, v.PeriodZRange[0])},
      {"ThresholdTableActor", "PeriodZRange", 250.0, PLAIN_OBJECT(ThresholdTableActor, v.PeriodZRange[1])},
      {"ThresholdTableActor", "PeriodYChance", 0.6f, nullptr},
      {"ThresholdTableActor", "PeriodZChance", 0.1f, nullptr},
      {"ThresholdTableActor", "WobbleZ", 20.0, nullptr},
      {"ThresholdTableActor", "WobbleY", 20.0, nullptr},
      {"ThresholdTableActor", "LifeTime", 10.0, nullptr},
      {"ThresholdTableActor", "PeriodZ", 150.0, nullptr},
      {"ThresholdTableActor", "PeriodY", 150.0, nullptr},
      {"CatalogLevelRow", "Kind", 2, nullptr},  // the catalogue's object setting, and every level row
      {"CatalogLevelRow", "Value", 0.4f, nullptr},
      {"ProgressCatalog", "FallbackKind", 2, PLAIN_OBJECT(ProgressCatalog, v.FallbackLevelRow.Kind)},
      {"ProgressCatalog", "FallbackValue", 0.4f, PLAIN_OBJECT(ProgressCatalog, v.FallbackLevelRow.Value)},
      {"PendingLevelTravel", "AbsoluteTravel", 0, PLAIN(PendingLevelTravel, v.AbsoluteTravel)},
      {"PendingLevelTravel", "DelaySeconds", 0, PLAIN(PendingLevelTravel, v.DelaySeconds)},
      {"WorldHub", "LastDeathLocation", 0, PLAIN_OBJECT(WorldHub, v.LastDeathLocation.x + v.LastDeathLocation.z)},
      // The completion categories' lazy entry record is the code's CompletionEntry.
      {"CompletionEntry", "Number", 100, nullptr},
      {"CompletionEntry", "Locked", 1, nullptr},
      {"CompletionEntry", "Available", 1, nullptr},
      {"CompletionEntry", "New", 0, nullptr},
      {"CompletionEntry", "Texts", 0, PLAIN(CompletionEntry, v.Texts.Capacity())},
      {"CompletionEntry", "ReferenceNull", 1, PLAIN(CompletionEntry, v.Reference.IsNull())},
      // Classes: the class's default object.
      {"PopupWidget", "FontSize", 28, nullptr},
      {"ListPopupWidget", "SelectedIndex", -1, nullptr},
      {"OptionRowVariantB", "ValueRowContentWidth", 700.0, nullptr},
      {"OptionRowVariantB", "PipCount", 3, nullptr},
      {"CounterFractionItem", "CounterMax", 3, nullptr},
      {"CounterFractionItem", "CounterCount", 0, PLAIN_OBJECT(CounterFractionItem, v.CounterCount)},
      {"CounterFractionItem", "Fraction", 0.0, PLAIN_OBJECT(CounterFractionItem, v.GetCounterFraction())},
      {"CompletionStats", "MakeAllAvailable", 1, PLAIN_OBJECT(CompletionStats, v.MakeAllAvailable)},
      {"CompletionStats", "Categories", 0, PLAIN_OBJECT(CompletionStats, v.Categories[7].Capacity())},
      {"LabelledGameActor", "MessageText", 10, PLAIN_OBJECT(LabelledGameActor, v.MessageText.Length())},
      {"LabelledGameActor", "ValueByte", 1, PLAIN_OBJECT(LabelledGameActor, v.ValueByte)},
      {"LabelledGameActor", "ComponentSwitchAtStart", 1, PLAIN_OBJECT(LabelledGameActor, v.ComponentSwitchAtStart)},
      {"LabelledGameActor", "SwitchValue", -1.0, PLAIN_OBJECT(LabelledGameActor, v.SwitchValue)},
      {"TripleTargetEffect", "BaseValue", 1000, PLAIN_OBJECT(TripleTargetEffect, v.BaseValue)},
      {"TripleTargetEffect", "ValueFactor", 1.2f, PLAIN_OBJECT(TripleTargetEffect, v.ValueFactor)},
      {"SizedIconWidget", "OffsetX", 0.0, nullptr},
      {"SizedIconWidget", "OffsetY", 0.0, nullptr},
      {"SizedIconWidget", "Width", 64.0, nullptr},
      {"SizedIconWidget", "Height", 64.0, nullptr},
      {"PlainGameComponent", "Lists", 0, PLAIN_OBJECT(PlainGameComponent, v.Lists[0].Capacity() + v.Lists[3].Capacity())},
  };
  // The static table lives until the program ends, so the reference and the rows reached through
  // it stay valid for the caller.
  return rows;
}

// A value of a registered struct, made and destroyed through its structure operations.
class StructValue {
 public:
  // The type must not be null, because its size is read here to allocate the block. The memory is
  // raw at this point: no member exists until InitializeStruct has run.
  explicit StructValue(const StructDescriptor* type) : type_(type), memory_(AllocateMemory(type->size)) {
    // Without the fill, a member that the construction skips could hold 0 by chance and pass. With
    // it, a skipped 32-bit integer reads as 0xCDCDCDCD, that is -842150451, which no row expects.
    std::memset(memory_, 0xCD, type->size);  // the construction must not leave these
    // Has to follow the fill, which would otherwise overwrite the constructed members.
    type_->InitializeStruct(memory_);
  }
  // The order matters: the members are destroyed while their memory still exists, so that texts
  // and arrays can release what they own, and only then is the block freed.
  ~StructValue() {
    type_->DestroyStruct(memory_);
    FreeMemory(memory_);
  }
  // A copy would hold the same pointer, and the two destructors would destroy and free one block
  // twice.
  StructValue(const StructValue&) = delete;
  StructValue& operator=(const StructValue&) = delete;
  // The pointer is good only while this object lives; read what is needed before it goes out of
  // scope.
  const void* Get() const { return memory_; }

 private:
  // Borrowed from the registry and not freed here, but the destructor uses it, so it must outlive
  // this object.
  const StructDescriptor* type_;
  // Owned: allocated in the constructor and released in the destructor.
  void* memory_;
};

// Reads row's member of value through the row's accessor or the owner's reflected member; an
// explanation in *missing when neither finds it.
bool ReadMember(const DefaultRow& row, const PropertyOwner* members, const void* value, double* out,
                std::string* missing) {
  // Rows with an accessor do not come here, since the test calls row.plain itself. The owner may
  // be a struct's descriptor or a class's reflection; the cast that does not fit gives null and
  // leaves member alone. A null owner fails both casts and ends in the failure below.
  const PropertyDescriptor* member = nullptr;
  if (auto* type = dynamic_cast<const StructDescriptor*>(members)) member = type->FindMember(row.member);
  if (auto* reflection = dynamic_cast<const ClassReflection*>(members)) member = reflection->FindMember(row.member);
  if (!member) {
    *missing = "no reflected member";
    // On this path *out is not written, so the caller must look at the result before it uses the
    // number.
    return false;
  }
  *out = member->GetDouble(member->ValuePtr(value));
  // ValuePtr was given the start of the whole value and finds the member inside it; GetDouble then
  // brings integers, flags and floats to one type, so a single comparison serves all rows.
  return true;
}

}  // namespace

// Goes through the table and takes each row's value from the first source that applies: the
// accessor, a registered struct, or a registered class. A row whose type is found in none of them
// is noted as pending and does not fail the test, so a misspelt type name shows up only in the
// pending list.
TEST(StructureDefaultsTableTest, EveryRegisteredTypeStartsWithItsDefaults) {
  // Gets one entry per row, so a type with several rows appears several times until the list is
  // put together below.
  std::vector<std::string> pending;
  int checked = 0;
  for (const DefaultRow& row : Rows()) {
    // Adds the type and member to the message of any failure in this pass, since the assertions
    // below are shared by all rows.
    SCOPED_TRACE(std::string(row.type) + "." + row.member);
    double actual = 0.0;
    std::string missing;
    // Needed beside actual, which starts at 0: a failed read would otherwise look like a correct
    // default in the many rows that expect 0.
    bool read = false;
    // The accessor goes first even when the type is registered. ActorCSettings has both kinds of
    // row: Count is read through reflection, Repeat through its accessor.
    if (row.plain) {
      actual = row.plain();
      read = true;
    } else if (const StructDescriptor* type = FindStructByName(row.type)) {
      // Lives until the end of this branch. That is long enough, because ReadMember copies the
      // number into actual before the value is destroyed.
      StructValue value(type);
      read = ReadMember(row, type, value.Get(), &actual, &missing);
    } else if (ClassRecord* cls = FindClassByName(NameValue(std::string_view(row.type)))) {
      // The default object belongs to the class and is shared with the PLAIN_OBJECT rows, so it is
      // only read here and not destroyed.
      ObjectBase* defaults = GetClassDefaultObject(cls);
      // Stops the whole test, not just this row; going on would hand a null value to the member
      // read.
      ASSERT_NE(defaults, nullptr);
      read = ReadMember(row, GetClassReflection(cls), defaults, &actual, &missing);
    } else {
      pending.push_back(row.type);
      // Skips the checks below, which would report the row as a failed read.
      continue;
    }
    // A type that is registered but lacks the member is an error, unlike a type that is absent. It
    // ends the test at once, so the rows after it are not checked.
    ASSERT_TRUE(read) << missing;
    // A wrong default is reported and the loop goes on, so one run shows all differing rows up to
    // the first unreadable one. Exact comparison works because a double holds every float and
    // 32-bit integer without rounding.
    EXPECT_EQ(actual, row.expected);
    ++checked;
  }
  std::string list;
  for (const std::string& name : pending) {
    // Names already found in the text are not appended again. The separator goes before a name and
    // is left out for the first, so none trails at the end.
    if (list.find(name) == std::string::npos) list += (list.empty() ? "" : ", ") + name;
  }
  // Stored with the test's result in the report, even when the list is empty; the printed line
  // appears only when something is pending.
  RecordProperty("pending", list);
  if (!list.empty()) std::printf("Types not registered yet (pending): %s\n", list.c_str());
  // Guards against a loop that compared nothing, as with an empty table, and would otherwise pass.
  EXPECT_GT(checked, 0);
}

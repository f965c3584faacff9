/*
 * Copies reward records member by member, appends and empties arrays of them, and describes both
 * record types' members to the reflection system. A new member has to be added to both its copy
 * function and its description, as neither picks it up by itself.
 */
#include "game/central/RewardRecord.h"

#include "runtime/reflect/Describe.h"

namespace {

void CopyExactText(WideText& target, const WideText& source) {
  if (source.IsEmpty()) {
    target = WideText();
    return;
  }
  // The count is passed along with the data, and the slack of 0 asks for no spare room.
  target.AssignWithSlack(source.Data(), source.Count(), 0);
}

}  // namespace

void CopyLabelPairRecord(LabelPairRecord& target, const LabelPairRecord& source) {
  // Without this test a self-copy would have the text assignment read from the very text it is
  // writing.
  if (&target == &source) return;
  CopyExactText(target.FirstText, source.FirstText);
  CopyExactText(target.SecondText, source.SecondText);
  target.FirstValue = source.FirstValue;
  target.Object = source.Object;
  target.SecondValue = source.SecondValue;
}

void CopyRewardRecord(RewardRecord& target, const RewardRecord& source) {
  CopyLabelPairRecord(target.Label, source.Label);
  target.Flag = source.Flag;
  target.Value = source.Value;
  target.Extra = source.Extra;
}

void AppendRewardRecords(DynamicArray<RewardRecord>& target, const DynamicArray<RewardRecord>& source) {
  // Appending an array to itself would grow the array the loop is walking, and Reserve could move
  // its storage. The snapshot prevents both: 3 records become 6. The inner call sees two different
  // arrays, so it goes no deeper.
  if (&target == &source) {
    const DynamicArray<RewardRecord> copy = source;
    AppendRewardRecords(target, copy);
    return;
  }
  target.Reserve(target.Num() + source.Num());
  for (const RewardRecord& record : source) CopyRewardRecord(target[target.AddDefaulted()], record);
}

void EmptyRewardRecords(DynamicArray<RewardRecord>& records, int32_t slack) { records.Empty(slack); }

GW_DESCRIBE_STRUCT(LabelPairRecord, d) {
  d.Member("FirstText", &LabelPairRecord::FirstText)
      .Member("SecondText", &LabelPairRecord::SecondText)
      .Member("FirstValue", &LabelPairRecord::FirstValue)
      .Member("Object", &LabelPairRecord::Object)
      .Member("SecondValue", &LabelPairRecord::SecondValue);
}

GW_DESCRIBE_STRUCT(RewardRecord, d) {
  d.Member("Label", &RewardRecord::Label)
      .Member("Flag", &RewardRecord::Flag)
      .Member("Value", &RewardRecord::Value)
      .Member("Extra", &RewardRecord::Extra);
}

/*
 * Gives the runtime a named list of members for the small records. Each block receives a
 * description object and chains Member calls on it, pairing a text name with a pointer to member,
 * in the order the header declares the fields. Name and pointer are separate: renaming a field in
 * the header stops the build here until the pointer follows, but the text has to be changed by
 * hand.
 */
#include "game/types/TypeRecords.h"

#include "runtime/reflect/Describe.h"

// Records that keep their members to themselves register their operations only.
GW_DESCRIBE_STRUCT(IntFloatRecord, d) { (void)d; }
GW_DESCRIBE_STRUCT(CellTextEntry, d) { (void)d; }

GW_DESCRIBE_STRUCT(TwoFloatRecord, d) {
  // This flag word differs from kRecordMemberFlags in two bits: it sets bit 16 (0x10000) and
  // leaves bit 2 (0x4) clear, so the two constants are not interchangeable.
  d.Member("First", &TwoFloatRecord::First, kPairMemberFlags).Member("Second", &TwoFloatRecord::Second, kPairMemberFlags);
}
GW_DESCRIBE_STRUCT(ObjectNameFloatRecord, d) {
  d.Member("Name", &ObjectNameFloatRecord::Name, kRecordMemberFlags)
      .Member("Value", &ObjectNameFloatRecord::Value, kRecordMemberFlags);
}
GW_DESCRIBE_STRUCT(VectorTwoFloatRecord, d) {
  d.Member("Offset", &VectorTwoFloatRecord::Offset, kRecordMemberFlags)
      .Member("First", &VectorTwoFloatRecord::First, kRecordMemberFlags)
      .Member("Second", &VectorTwoFloatRecord::Second, kRecordMemberFlags)
      .Member("Turn", &VectorTwoFloatRecord::Turn, kRecordMemberFlags);
}
// From here on Member is called without a flag word, so its own default applies.
GW_DESCRIBE_STRUCT(UnitFloatPair, d) { d.Member("First", &UnitFloatPair::First).Member("Second", &UnitFloatPair::Second); }
GW_DESCRIBE_STRUCT(TuningRecordA, d) {
  // Leading is one entry for an array of nine integers, so seven entries cover all fifteen fields
  // (9 + 6).
  d.Member("Leading", &TuningRecordA::Leading)
      .Member("FieldJ", &TuningRecordA::FieldJ)
      .Member("FieldK", &TuningRecordA::FieldK)
      .Member("FieldL", &TuningRecordA::FieldL)
      .Member("FieldM", &TuningRecordA::FieldM)
      .Member("FieldN", &TuningRecordA::FieldN)
      .Member("FieldO", &TuningRecordA::FieldO);
}
GW_DESCRIBE_STRUCT(TuningRecordB, d) { d.Member("Fields", &TuningRecordB::Fields).Member("Last", &TuningRecordB::Last); }
GW_DESCRIBE_STRUCT(IndexPairRecord, d) {
  d.Member("Indices", &IndexPairRecord::Indices)
      .Member("First", &IndexPairRecord::First)
      .Member("Second", &IndexPairRecord::Second)
      .Member("Count", &IndexPairRecord::Count)
      .Member("Weight", &IndexPairRecord::Weight);
}
// Object, a weak reference, gets no entry, so three of the four fields are listed.
GW_DESCRIBE_STRUCT(NamedTimingRecord, d) {
  d.Member("Name", &NamedTimingRecord::Name).Member("Duration", &NamedTimingRecord::Duration).Member("Flag", &NamedTimingRecord::Flag);
}
GW_DESCRIBE_STRUCT(NameCountPair, d) { d.Member("Name", &NameCountPair::Name).Member("Count", &NameCountPair::Count); }
GW_DESCRIBE_STRUCT(TextTwoIntRecord, d) {
  d.Member("Text", &TextTwoIntRecord::Text)
      .Member("First", &TextTwoIntRecord::First)
      .Member("Second", &TextTwoIntRecord::Second)
      .Member("Flag", &TextTwoIntRecord::Flag);
}
// First and Second are weak references in this record, not numbers as in the pairs above, and so
// are left out.
GW_DESCRIBE_STRUCT(VectorPairRecord, d) {
  d.Member("From", &VectorPairRecord::From).Member("To", &VectorPairRecord::To).Member("Scale", &VectorPairRecord::Scale);
}
GW_DESCRIBE_STRUCT(NamedTextEntry, d) {
  d.Member("Name", &NamedTextEntry::Name)
      .Member("Text", &NamedTextEntry::Text)
      .Member("Index", &NamedTextEntry::Index)
      .Member("Kind", &NamedTextEntry::Kind);
}
GW_DESCRIBE_STRUCT(NamedIndexRecord, d) {
  d.Member("Name", &NamedIndexRecord::Name)
      .Member("Index", &NamedIndexRecord::Index)
      .Member("Enabled", &NamedIndexRecord::Enabled)
      .Member("Chosen", &NamedIndexRecord::Chosen);
}
GW_DESCRIBE_STRUCT(ActorCSettings, d) {
  d.Member("Count", &ActorCSettings::Count)
      .Member("Reach", &ActorCSettings::Reach)
      .Member("Spacing", &ActorCSettings::Spacing)
      .Member("Groups", &ActorCSettings::Groups)
      .Member("Repeat", &ActorCSettings::Repeat)
      .Member("Extent", &ActorCSettings::Extent);
}
GW_DESCRIBE_STRUCT(ActorCLimits, d) {
  d.Member("Minimum", &ActorCLimits::Minimum).Member("Range", &ActorCLimits::Range).Member("Lifetime", &ActorCLimits::Lifetime);
}
// The trailing references First and Second are left out; the list ends at Distance.
GW_DESCRIBE_STRUCT(ActorCOptions, d) {
  d.Member("Mode", &ActorCOptions::Mode)
      .Member("OptionA", &ActorCOptions::OptionA)
      .Member("OptionB", &ActorCOptions::OptionB)
      .Member("OptionC", &ActorCOptions::OptionC)
      .Member("OptionD", &ActorCOptions::OptionD)
      .Member("OptionE", &ActorCOptions::OptionE)
      .Member("Distance", &ActorCOptions::Distance);
}

/*
 * Registers the shared test enums, structs and class with the reflection system, pairing each name
 * with a value or a member. Tests then reach the members through these names, and the order given
 * here is the order in which the members are listed. TestInner is described for use inside
 * TestOuter, and both are used by members of TestEverything.
 */
#include "tests/runtime/reflect/ReflectTestTypes.h"

#include "runtime/reflect/PropertyFlags.h"

GW_ENUM(TestColour, {"Red", TestColour::Red}, {"Green", TestColour::Green}, {"Blue", TestColour::Blue});
GW_ENUM(TestMode, {"Idle", TestMode::Idle}, {"Running", TestMode::Running}, {"Stopped", TestMode::Stopped});

GW_DESCRIBE_STRUCT(TestInner, d) {
  d.Member("Count", &TestInner::Count).Member("Label", &TestInner::Label).Member("Weights", &TestInner::Weights);
}

GW_DESCRIBE_STRUCT(TestOuter, d) { d.Member("Nested", &TestOuter::Nested).Member("Items", &TestOuter::Items); }

GW_DESCRIBE_CLASS(TestEverything, d) {
  using T = TestEverything;
  d.Member("Byte", &T::Byte).Member("Tiny", &T::Tiny).Member("Short", &T::Short).Member("Word", &T::Word);
  d.Member("Int", &T::Int).Member("UInt", &T::UInt).Member("Long", &T::Long).Member("ULong", &T::ULong);
  d.Member("Float", &T::Float).Member("Flag", &T::Flag);
  // A bit-field has no address and no member pointer, so each flag is described by the struct that
  // contains it and a setter that writes just that bit. The names First and Second become members
  // of the class itself, not of Bits.
  d.BoolBit("First", &T::Bits, [](TestFlagBits& b, bool v) { b.First = v; });
  d.BoolBit("Second", &T::Bits, [](TestFlagBits& b, bool v) { b.Second = v; });
  d.Member("Colour", &T::Colour).Member("Mode", &T::Mode).Member("Name", &T::Name).Member("Text", &T::Text);
  d.Member("Display", &T::Display).Member("Numbers", &T::Numbers).Member("Texts", &T::Texts);
  d.Member("Meters", &T::Meters).Member("Records", &T::Records).Member("Nest", &T::Nest).Member("Fixed", &T::Fixed);
  // The field is a plain ClassRecord pointer, so the base class it refers to is given as the
  // template argument.
  d.Member("Ref", &T::Ref).ClassMember<ObjectBase>("Class", &T::Class);
  // The flag marks NotStored as transient. It remains an ordinary described member otherwise, and
  // comparing and copying member values still include it.
  d.Member("Lazy", &T::Lazy).Member("LazyClass", &T::LazyClass).Member("NotStored", &T::NotStored, kTransientFlag);
}

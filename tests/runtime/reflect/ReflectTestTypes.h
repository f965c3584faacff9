/*
 * The types here nest on purpose: TestEverything holds a TestOuter, which holds TestInner both
 * directly and in an array. The defaults are mostly non-zero and often near a limit of their type,
 * so a wrong width, sign or offset changes the value seen.
 */
#pragma once
// Reflected types shared by the reflection tests.
#include "runtime/reflect/Describe.h"

// The values leave gaps, so a value cannot be confused with a position in the list, and 200 would
// turn negative if it were read as a signed byte.
enum class TestColour : uint8_t { Red = 0, Green = 5, Blue = 200 };
// 70000 does not fit in 16 bits and -3 needs the sign, so the full signed 32-bit width matters.
enum class TestMode : int32_t { Idle = 0, Running = 70000, Stopped = -3 };

struct TestInner {
  int32_t Count = 3;
  WideText Label;
  float Weights[2] = {0.5f, 1.5f};
  friend bool operator==(const TestInner& a, const TestInner& b) {
    // The weights are compared one by one because comparing two built-in arrays with == would
    // compare their addresses.
    return a.Count == b.Count && a.Label == b.Label && a.Weights[0] == b.Weights[0] && a.Weights[1] == b.Weights[1];
  }
};

struct TestOuter {
  TestInner Nested;
  DynamicArray<TestInner> Items;
};

struct TestFlagBits {
  // Takes up the first byte, so the flags that follow lie at an offset other than zero within the
  // struct.
  uint8_t Before = 0;
  bool First : 1 = false;
  bool Second : 1 = false;
};

// A member of every kind.
class TestEverything : public ObjectBase {
  GW_CLASS(TestEverything, ObjectBase)
 public:
  uint8_t Byte = 7;
  int8_t Tiny = -2;
  int16_t Short = -300;
  uint16_t Word = 60000;
  int32_t Int = -5;
  uint32_t UInt = 4000000000u;
  int64_t Long = -(1ll << 40);
  // Only the top bit is set, which is beyond the range of a signed 64-bit integer.
  uint64_t ULong = 1ull << 63;
  float Float = 2.5f;
  bool Flag = true;
  TestFlagBits Bits;
  TestColour Colour = TestColour::Green;
  TestMode Mode = TestMode::Running;
  NameValue Name;
  WideText Text;
  DisplayText Display;
  DynamicArray<int32_t> Numbers;
  DynamicArray<WideText> Texts;
  EightByteKeyMap<NameValue, float> Meters;
  EightByteKeyMap<NameValue, TestInner> Records;
  TestOuter Nest;
  int32_t Fixed[3] = {1, 2, 3};
  ObjectBase* Ref = nullptr;
  ClassRecord* Class = nullptr;
  LazyObjectReference Lazy;
  LazyClassReference LazyClass;
  int32_t NotStored = 0;
};

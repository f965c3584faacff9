#pragma once
// Small records the runtime makes, copies and destroys by name: parameter records of script
// functions and events, list elements and rows held by no class member. Each starts with the
// defaults below; StructConstructForm says how the runtime's Construct builds it (ZeroFirst:
// the bytes are cleared before the constructor, so padding and unset members read zero).
// Object references are held weakly and are not shown to the runtime.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/StructOperationsRecord.h"

// The property flag words of the registered members of the character's records (no bit the
// runtime gives a meaning of its own: parameter, out, return or transient).
inline constexpr uint64_t kRecordMemberFlags = 0x0010000000000005ull;
inline constexpr uint64_t kPairMemberFlags = 0x0010000000010001ull;

struct IntFloatRecord {
  int32_t Value = 0;
  float Scale = 1.0f;
};

// Our choices of the two fixed floats: the character's usual pair.
struct TwoFloatRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
  float First = 0.6f;
  float Second = 0.5f;
};

struct ObjectNameFloatRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
  WeakObjectPtr<ObjectBase> Object;
  NameValue Name;
  float Value = 1.0f;  // our choice of the fixed float
};

// Made by the runtime's zero fill alone (no construct of its own).
struct VectorTwoFloatRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::None;
  Vector3 Offset;
  float First = 0.0f;
  float Second = 0.0f;
  Rotation Turn;
};

struct CellTextEntry {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::Zero;
  WideText First;
  WideText Second;
  int32_t ValueA = 0;
  Vector3 Position;
  int32_t ValueB = 0;
};

struct UnitFloatPair {
  float First = 1.0f;
  float Second = 1.0f;
};

// Fifteen 32-bit fields: nine zeros, then 0, 2.0, 0, 2.0, 0, 1.0.
struct TuningRecordA {
  int32_t Leading[9] = {};
  int32_t FieldJ = 0;
  float FieldK = 2.0f;
  int32_t FieldL = 0;
  float FieldM = 2.0f;
  int32_t FieldN = 0;
  float FieldO = 1.0f;
};

struct TuningRecordB {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
  int32_t Fields[6] = {};
  float Last = 0.0f;
};

struct IndexPairRecord {
  DynamicArray<int32_t> Indices;
  int32_t First = -1;
  int32_t Second = -1;
  int32_t Count = 0;
  float Weight = 0.5f;
};

struct NamedTimingRecord {
  NameValue Name;
  float Duration = 5.0f;
  bool Flag = false;
  WeakObjectPtr<ObjectBase> Object;
};

struct NameCountPair {
  NameValue Name;
  int32_t Count = 0;
};

struct TextTwoIntRecord {
  WideText Text;
  int32_t First = 0;
  int32_t Second = 0;
  bool Flag = false;
};

struct VectorPairRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
  WeakObjectPtr<ObjectBase> First;
  WeakObjectPtr<ObjectBase> Second;
  Vector3 From;
  Vector3 To;
  float Scale = 1.0f;
};

struct NamedTextEntry {
  NameValue Name;
  WideText Text;
  int32_t Index = -1;
  uint8_t Kind = 0;
};

struct NamedIndexRecord {
  static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
  NameValue Name;
  int32_t Index = -1;
  bool Enabled = true;
  bool Chosen = false;
};

// The parameter records of the placed walking figure's script functions: how many it brings,
// its reach and spacing, its limits, and which of its behaviours are on.
struct ActorCSettings {
  int32_t Count = 5;
  float Reach = 500.0f;
  float Spacing = 800.0f;
  int32_t Groups = 3;
  bool Repeat = false;
  Vector3 Extent{1000.0f, 1000.0f, 500.0f};
};

struct ActorCLimits {
  int32_t Minimum = 1;
  float Range = 5000.0f;
  float Lifetime = -1.0f;  // none
};

struct ActorCOptions {
  int32_t Mode = 1;
  bool OptionA = false;
  bool OptionB = true;
  bool OptionC = true;
  bool OptionD = true;
  bool OptionE = true;
  float Distance = 2000.0f;
  WeakObjectPtr<ObjectBase> First;
  WeakObjectPtr<ObjectBase> Second;
};

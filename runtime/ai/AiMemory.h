#pragma once
// AiMemory: an AI controller's memory of values by key, for its decision logic to read. Each key
// holds one value of one kind (object, vector, bool, byte, int, float, name); setting a key again
// replaces its value and kind. Reading a missing key, or one that holds another kind, answers the
// neutral value (null, zero vector, false, 0, none). Objects are held weakly: a freed object
// reads as null. Nothing is allocated until the first value is set.
#include <cstdint>
#include <unordered_map>

#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/ActorComponent.h"

class AiMemory : public ActorComponent {
  GW_CLASS(AiMemory, ActorComponent)

 public:
  enum class ValueKind : uint8_t { None, Object, Vector, Bool, Byte, Int, Float, Name };

  void SetObjectValue(NameValue key, ObjectBase* value);
  // The vector setter (the callers' name for it).
  void SetValueB(NameValue key, const Vector3& value);
  void SetBoolValue(NameValue key, bool value);
  void SetByteValue(NameValue key, uint8_t value);
  void SetIntValue(NameValue key, int32_t value);
  void SetFloatValue(NameValue key, float value);
  void SetNameValue(NameValue key, NameValue value);

  ObjectBase* GetObjectValue(NameValue key) const;
  Vector3 GetVectorValue(NameValue key) const;
  bool GetBoolValue(NameValue key) const;
  uint8_t GetByteValue(NameValue key) const;
  int32_t GetIntValue(NameValue key) const;
  float GetFloatValue(NameValue key) const;
  NameValue GetNameValue(NameValue key) const;

  // The kind the key holds (None when missing).
  ValueKind GetValueKind(NameValue key) const;
  bool HasValue(NameValue key) const { return GetValueKind(key) != ValueKind::None; }
  // Forgets the key (reads answer the neutral value again).
  void ClearValue(NameValue key);
  void ClearAllValues();

 private:
  struct Value {
    ValueKind kind = ValueKind::None;
    WeakObjectRef object;
    Vector3 vector;
    int32_t number = 0;  // bool, byte and int
    float real = 0.0f;
    NameValue name;
  };
  const Value* Find(NameValue key, ValueKind kind) const;
  Value& Reset(NameValue key, ValueKind kind);

  std::unordered_map<NameValue, Value> values_;
};

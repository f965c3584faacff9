/*
 * Stores typed values by key in one map. Every setter goes through Reset, which replaces the entry
 * and stamps its kind. The typed getters go through Find, which yields an entry only when the kind
 * matches; otherwise they return their neutral value.
 */
#include "runtime/ai/AiMemory.h"

// There is no conversion between kinds: after SetIntValue stores 3, GetFloatValue on that key
// returns 0.0, not 3.0. The pointer refers into the map and is invalid once the key is erased.
const AiMemory::Value* AiMemory::Find(NameValue key, ValueKind kind) const {
  const auto found = values_.find(key);
  return found != values_.end() && found->second.kind == kind ? &found->second : nullptr;
}

AiMemory::Value& AiMemory::Reset(NameValue key, ValueKind kind) {
  Value& value = values_[key];
  // Clears every field, so an object reference or number from an earlier kind does not linger.
  value = Value{};
  value.kind = kind;
  return value;
}

void AiMemory::SetObjectValue(NameValue key, ObjectBase* value) { Reset(key, ValueKind::Object).object.Set(value); }
void AiMemory::SetValueB(NameValue key, const Vector3& value) { Reset(key, ValueKind::Vector).vector = value; }
void AiMemory::SetBoolValue(NameValue key, bool value) { Reset(key, ValueKind::Bool).number = value ? 1 : 0; }
void AiMemory::SetByteValue(NameValue key, uint8_t value) { Reset(key, ValueKind::Byte).number = value; }
void AiMemory::SetIntValue(NameValue key, int32_t value) { Reset(key, ValueKind::Int).number = value; }
void AiMemory::SetFloatValue(NameValue key, float value) { Reset(key, ValueKind::Float).real = value; }
void AiMemory::SetNameValue(NameValue key, NameValue value) { Reset(key, ValueKind::Name).name = value; }

// Null can mean that the key has no Object entry, or that its entry's object is null or gone. In
// the second case HasValue still answers true.
ObjectBase* AiMemory::GetObjectValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Object);
  return value ? value->object.Get() : nullptr;
}
Vector3 AiMemory::GetVectorValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Vector);
  return value ? value->vector : Vector3::Zero();
}
bool AiMemory::GetBoolValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Bool);
  return value && value->number != 0;
}
uint8_t AiMemory::GetByteValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Byte);
  // The cast loses nothing, since SetByteValue stored a number from 0 to 255.
  return value ? static_cast<uint8_t>(value->number) : 0;
}
int32_t AiMemory::GetIntValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Int);
  return value ? value->number : 0;
}
float AiMemory::GetFloatValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Float);
  return value ? value->real : 0.0f;
}
NameValue AiMemory::GetNameValue(NameValue key) const {
  const Value* value = Find(key, ValueKind::Name);
  return value ? value->name : NameValue();
}

AiMemory::ValueKind AiMemory::GetValueKind(NameValue key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? ValueKind::None : found->second.kind;
}

void AiMemory::ClearValue(NameValue key) { values_.erase(key); }
void AiMemory::ClearAllValues() { values_.clear(); }

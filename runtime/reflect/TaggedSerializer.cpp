/*
 * Saves and loads the members of structs and objects as tagged lists. SerializeTaggedMembers
 * guards the nesting depth and picks SaveMembers or LoadMembers by the archive's direction; a
 * struct member comes back into it through its SerializeValue, one level deeper.
 * WriteObjectWithClass and ReadObjectWithClass put a class name in front of an object's list, and
 * the two must keep the same order.
 */
#include "runtime/reflect/TaggedSerializer.h"

#include "runtime/object/ObjectLoaders.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/BoolPropertyDescriptor.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/StoredTypeNumber.h"

namespace {

// Asked on both sides: a member that has since become transient, or has no stored type number, is
// also skipped when old data still holds it.
bool IsStored(const PropertyDescriptor& member) {
  return !member.HasFlags(kTransientFlag) && member.StoredType() != 0;
}

PropertyDescriptor* FindStoredMember(const std::vector<PropertyDescriptor*>& members, const std::string& name,
                                     size_t& hint) {
  // Members usually come back in the order they were written: try the next one first.
  for (size_t n = 0; n < members.size(); ++n) {
    // The remainder wraps the search round to the front. With members A, B, C and hint 1, looking
    // for C tries B, then C, and leaves hint 3, which starts the next search at A. An empty list
    // never gets here, so there is no division by zero.
    const size_t i = (hint + n) % members.size();
    if (NamesEqual(members[i]->name, name.c_str())) {
      hint = i + 1;
      return members[i];
    }
  }
  // The hint is left alone, so an unknown name does not lose the place in the list.
  return nullptr;
}

bool SaveMembers(Archive& archive, const std::vector<PropertyDescriptor*>& members, void* data) {
  for (PropertyDescriptor* member : members) {
    if (!IsStored(*member)) continue;
    for (int32_t index = 0; index < member->elementCount; ++index) {
      void* value = member->ValuePtr(data, index);
      PropertyTag tag;
      tag.name = member->name;
      tag.type = member->StoredType();
      tag.index = index;
      member->FillTag(tag);
      // A bool travels inside its tag: no value bytes follow, so there is no size to fill in
      // afterwards.
      if (member->Kind() == PropertyKind::Bool) {
        tag.boolValue = static_cast<BoolPropertyDescriptor*>(member)->GetBool(value);
        if (!tag.Serialize(archive)) return false;
        continue;
      }
      if (!tag.Serialize(archive)) return false;
      const int64_t start = archive.Tell();
      if (!member->SerializeValue(archive, value)) return false;
      const int64_t end = archive.Tell();
      // The stored size is a signed 32-bit number, so a longer value would be cut by the cast
      // below.
      if (end - start > INT32_MAX) {
        archive.SetError();
        return false;
      }
      int32_t size = static_cast<int32_t>(end - start);
      // The size is known only once the value is written: a value from 100 to 112 puts 12 back
      // into its tag. Without the second Seek the next tag would overwrite the value.
      archive.Seek(tag.sizePosition);
      archive.Serialize(size);
      archive.Seek(end);
      if (archive.HasError()) return false;
    }
  }
  PropertyTag end;
  return end.Serialize(archive);
}

bool LoadMembers(Archive& archive, const std::vector<PropertyDescriptor*>& members, void* data) {
  size_t hint = 0;
  for (;;) {
    PropertyTag tag;
    if (!tag.Serialize(archive)) return false;
    if (tag.name.empty()) return true;
    PropertyDescriptor* member = FindStoredMember(members, tag.name, hint);
    const int64_t start = archive.Tell();
    if (!member || !IsStored(*member) || tag.index >= member->elementCount) {
      if (!SkipStoredBytes(archive, tag.size)) return false;
      continue;
    }
    // Nothing is read here, so the check at the end of the loop accepts a bool only when its tag
    // gives a size of 0.
    if (tag.type == static_cast<uint64_t>(StoredTypeNumber::Bool) && member->Kind() == PropertyKind::Bool) {
      static_cast<BoolPropertyDescriptor*>(member)->SetBool(member->ValuePtr(data, tag.index), tag.boolValue);
    } else if (member->MatchesTag(tag)) {
      if (!member->SerializeValue(archive, member->ValuePtr(data, tag.index))) return false;
    } else if (!member->ConvertLoadedNumber(tag, archive, data, nullptr)) {
      // The skip counts from the current position, so a refused conversion must not have read
      // anything. The member keeps the value it had.
      if (!SkipStoredBytes(archive, tag.size)) return false;
      continue;
    }
    // Converted numbers are held to this as well. A tag with size 8 whose reader took 4 bytes
    // fails here, before the leftover bytes can be taken for the next tag.
    if (archive.HasError() || archive.Tell() - start != tag.size) {
      archive.SetError();  // the value did not end where its tag said: the data is malformed
      return false;
    }
  }
}

}  // namespace

// Member lists nest (structs in arrays in structs); a struct type may hold an array of itself, so
// stored data could nest without end. Our bound: deeper lists are malformed data.
constexpr int kMaxMemberListDepth = 64;

bool SerializeTaggedMembers(Archive& archive, const std::vector<PropertyDescriptor*>& members, void* data) {
  // Shared by all nested calls on this thread, whichever archive they use.
  thread_local int depth = 0;
  if (archive.HasError()) return false;
  // The outermost list runs at depth 0, so 64 levels pass and the next is refused, when saving as
  // well as loading.
  if (depth >= kMaxMemberListDepth) {
    archive.SetError();
    return false;
  }
  ++depth;
  const bool ok = archive.IsSaving() ? SaveMembers(archive, members, data) : LoadMembers(archive, members, data);
  // Must be reached after every increment: a return in between would leave later calls on this
  // thread with fewer levels.
  --depth;
  return ok;
}

bool SerializeTaggedObject(Archive& archive, ObjectBase* object) {
  if (!object) return false;
  return SerializeTaggedMembers(archive, GetClassReflection(object->GetClass())->AllMembers(), object);
}

bool WriteObjectWithClass(Archive& archive, ObjectBase* object) {
  if (!object || archive.IsLoading()) return false;
  WideText className = object->GetClass()->name.ToText();
  // Needs no error test of its own, as SerializeTaggedMembers begins with one and answers false.
  archive.SerializeWideText(className);
  return SerializeTaggedObject(archive, object);
}

ObjectBase* ReadObjectWithClass(Archive& archive, ClassRecord* expectedClass, ObjectBase* owner) {
  if (archive.IsSaving() || !expectedClass) return nullptr;
  WideText className;
  archive.SerializeWideText(className);
  // Stops before the loaders are asked for a name that was not read properly.
  if (archive.HasError()) return nullptr;
  ClassRecord* cls = LoadClassByNameThroughLoaders(className.View(), expectedClass);
  if (!cls) return nullptr;
  ObjectBase* object = CreateObject(cls, owner);
  if (!object) return nullptr;
  if (!SerializeTaggedObject(archive, object)) {
    Destroy(object);
    return nullptr;
  }
  return object;
}

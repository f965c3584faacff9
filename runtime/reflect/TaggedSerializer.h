#pragma once
// Tagged serialisation of reflected members. Each stored element is a PropertyTag (name, type
// number, byte size, element index and the kind's extras) followed by its value; a tag with an
// empty name ends the list. Saving writes every member that is not transient. Loading matches
// tags to members by name: an unknown member, a fixed-array index beyond the member's count and
// a stored type the member can neither read nor convert are skipped by their byte size, numbers
// of another width are converted, and a value that does not end exactly where its size says is
// malformed data. The stored bytes are untrusted: every count and size is checked against what
// the archive holds; malformed data sets the archive's error and answers false (the caller
// drops the half-loaded value).
#include <vector>

#include "runtime/save/Archive.h"

class ObjectBase;
class PropertyDescriptor;
struct ClassRecord;

bool SerializeTaggedMembers(Archive& archive, const std::vector<PropertyDescriptor*>& members, void* data);

// The reflected members of an object's whole class chain, root class first.
bool SerializeTaggedObject(Archive& archive, ObjectBase* object);

// Writes the object's class name, then its tagged members.
bool WriteObjectWithClass(Archive& archive, ObjectBase* object);
// Reads a class name and the members of a new object of that class made under owner. Only a
// class that is expectedClass or derives from it is accepted, and it is checked before anything
// is made: any other stored name gives null and no object. A failed member list destroys the new
// object and gives null, so no half-filled object is handed out.
ObjectBase* ReadObjectWithClass(Archive& archive, ClassRecord* expectedClass, ObjectBase* owner = nullptr);

#pragma once
// Whether a value described by `argument` may be stored where `parameter` describes: the same
// kind, size and element count, and the same type descriptor behind it (struct, enumeration,
// class, inner types); an object pointer may point at a derived class. Calls by name use it to
// refuse an argument whose bytes would be read as another type.
#include "runtime/reflect/PropertyDescriptor.h"

bool ValueTypeFits(const PropertyDescriptor& parameter, const PropertyDescriptor& argument);

// The kind's name for messages ("Int32", "Float", "Struct" ...).
const char* PropertyKindName(PropertyKind kind);

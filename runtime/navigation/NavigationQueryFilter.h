#pragma once
// NavigationQueryFilter: a class whose default object says which polygons a query may use.
// Callers pass the class (null: the default filter, every walkable polygon); data-defined
// subclasses set the two flag words by name.
#include <cstdint>

#include "runtime/navigation/NavigationAgent.h"
#include "runtime/object/ObjectBase.h"

class NavigationQueryFilter : public ObjectBase {
  GW_CLASS(NavigationQueryFilter, ObjectBase)

 public:
  uint16_t IncludeFlags = 0xFFFF;
  uint16_t ExcludeFlags = 0;

  // The flags of the filter class's default object; the default flags for null or a class that
  // is not a filter.
  static NavigationFilterFlags FlagsOfClass(ClassRecord* filterClass);
};

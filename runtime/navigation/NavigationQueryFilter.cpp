/*
 * Describes the two flag words by name and turns a filter class into plain query flags by reading
 * its default object, so a query needs no filter instance.
 */
#include "runtime/navigation/NavigationQueryFilter.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(NavigationQueryFilter, d) {
  GW_MEMBER(d, IncludeFlags);
  GW_MEMBER(d, ExcludeFlags);
}

NavigationFilterFlags NavigationQueryFilter::FlagsOfClass(ClassRecord* filterClass) {
  if (!ClassRecordChainTest(filterClass, StaticClass())) return {};
  const auto* filter = CastObject<NavigationQueryFilter>(GetClassDefaultObject(filterClass));
  if (!filter) return {};
  return {filter->IncludeFlags, filter->ExcludeFlags};
}

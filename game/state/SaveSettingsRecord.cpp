/*
 * Defines the default settings text and describes the settings members to reflection in the order
 * of their numbers, from 01 to 31.
 */
#include "game/state/SaveSettingsRecord.h"
#include "runtime/reflect/Describe.h"

// The header's extern declaration gives this const pointer external linkage. It is initialized at
// compile time, so records built during static initialization elsewhere can already use it.
const char16_t* const DefaultSettingsText = u"en";

GW_DESCRIBE_STRUCT(SaveSettingsRecord, d) {
  using R = SaveSettingsRecord;
  d.Member("Byte01", &R::Byte01).Member("Int02", &R::Int02).Member("Int03", &R::Int03).Member("Int04", &R::Int04);
  d.Member("Int05", &R::Int05).Member("Int06", &R::Int06).Member("Int07", &R::Int07).Member("Int08", &R::Int08);
  d.Member("Byte09", &R::Byte09).Member("Text10", &R::Text10).Member("Float11", &R::Float11);
  d.Member("Byte12", &R::Byte12).Member("Byte13", &R::Byte13).Member("Byte14", &R::Byte14);
  d.Member("Float15", &R::Float15).Member("Float16", &R::Float16).Member("Float17", &R::Float17);
  d.Member("Float18", &R::Float18).Member("Float19", &R::Float19);
  d.Member("Byte20", &R::Byte20).Member("Byte21", &R::Byte21).Member("Byte22", &R::Byte22).Member("Byte23", &R::Byte23);
  d.Member("Int24", &R::Int24).Member("Int25", &R::Int25).Member("Int26", &R::Int26).Member("Int27", &R::Int27);
  d.Member("Int28", &R::Int28).Member("Int29", &R::Int29).Member("Float30", &R::Float30).Member("Byte31", &R::Byte31);
}

#pragma once
// Sets reflected values from JSON values (data tables, data-defined class defaults). Each kind
// takes the JSON type that fits it: booleans, numbers (integers for the integer kinds, within
// their range), strings (texts, names, enumerator names, object paths, class names), arrays
// (arrays and fixed arrays) and objects (structs by member name, maps by key). Anything else is
// an error that names the member and what was wrong; the value is then left as it was only for
// scalars, so callers drop a value that failed.
#include <string>
#include <string_view>
#include <vector>

class JsonValue;
class PropertyDescriptor;

// One element of the kind at value. error receives the reason, prefixed by the member path.
bool SetValueFromJson(const PropertyDescriptor& kind, void* value, const JsonValue& json, std::string& error);
// The member of that name among members of data (every element of a fixed array).
bool SetMemberFromJsonByName(const std::vector<PropertyDescriptor*>& members, void* data, std::string_view name,
                             const JsonValue& json, std::string& error);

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
struct ClassRecord;

// One element of the kind at value. error receives the reason, prefixed by the member path.
bool SetValueFromJson(const PropertyDescriptor& kind, void* value, const JsonValue& json, std::string& error);
// The member of that name among members of data (every element of a fixed array).
bool SetMemberFromJsonByName(const std::vector<PropertyDescriptor*>& members, void* data, std::string_view name,
                             const JsonValue& json, std::string& error);

// A number member of a class (and of the classes derived from it) that data may set only within
// [lowest, highest]: class defaults and widget-tree values are checked against it when the class
// loads. Registered once by the class's owner (font sizes, say).
bool RegisterDataNumberRange(const ClassRecord* cls, const char* member, double lowest, double highest);
// False, with error ("field '<member>': number N is out of range (L to H)"), when the class has a
// range for the member and the value is a number outside it.
bool CheckDataNumberRange(const ClassRecord* cls, std::string_view member, const JsonValue& value, std::string& error);

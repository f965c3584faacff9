#pragma once
// The header stored before each member value: enough for a reader to find the member, check the
// stored type against the member's, convert numbers of another width and skip what it does not
// know (the value's byte size is always present).
#include <cstdint>
#include <string>

class Archive;

struct PropertyTag {
  std::string name;        // member name; empty ends a member list
  uint64_t type = 0;       // StoredTypeNumber
  int32_t size = 0;        // bytes of the value that follows the tag
  int32_t index = 0;       // element index within a fixed array
  std::string enumName;    // Byte and Enum: the enumeration, empty for a plain byte
  std::string structName;  // Struct: the struct type
  uint64_t innerType = 0;  // Array: element type; Map: key type
  uint64_t valueType = 0;  // Map: value type
  bool boolValue = false;  // Bool: the value lives in the tag (size 0)
  int64_t sizePosition = -1;  // saving: where the size field was written, to patch it

  bool HasEnumName() const { return !enumName.empty(); }
  // Writes or reads the tag. Reading checks every length against what the archive holds;
  // false (with the archive's error set) for a malformed tag.
  bool Serialize(Archive& archive);
};

// Identifier texts in tags (member, enum and struct names) are stored as the archive's text
// format: int32 unit count including the terminator, then UTF-16LE units. Only 7-bit names are
// accepted back; anything else is malformed data.
bool SerializeIdentifier(Archive& archive, std::string& name);
// Bound on an identifier's length when reading (our choice: longer names are malformed).
inline constexpr int32_t kMaxIdentifierUnits = 256;

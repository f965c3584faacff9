/*
 * Converts between objects and their textual paths, and holds the serial and retry flag for
 * searches by path. GetObjectPathName writes the owner chain from the outermost object down, and
 * FindObject follows the same segments back, each looked up under the object found before it.
 * LoadObject turns to the loaders only when that search fails.
 */
#include "runtime/object/ObjectPathValue.h"

#include <string>
#include <vector>

#include "runtime/object/ObjectLoaders.h"
#include "runtime/object/ObjectSearchSerial.h"
#include "runtime/object/Objects.h"
#include "runtime/object/Package.h"

int32_t ObjectSearchSerial = 1;
bool ObjectSearchRetryFlag = false;

void ChangeObjectSearchSerial() {
  ++ObjectSearchSerial;
  if (ObjectSearchSerial == 0) ObjectSearchSerial = 1;
}

WideText GetObjectPathName(const ObjectBase* object) {
  if (!object) return WideText();
  std::vector<const ObjectBase*> chain;
  for (const ObjectBase* o = object; o; o = o->GetOwner()) chain.push_back(o);
  std::u16string path;
  for (size_t i = chain.size(); i-- > 0;) {
    // Depth counts from the outermost object, so a chain of four named A, B, C and D gives
    // "A.B:C:D".
    const size_t depth = chain.size() - 1 - i;
    if (depth == 1) path += u'.';
    else if (depth > 1) path += u':';
    path += chain[i]->GetName().ToString();
  }
  return WideText(path);
}

ObjectBase* ObjectPathValue::FindObject() const {
  const std::u16string_view text = path.View();
  if (text.empty()) return nullptr;
  const size_t dot = text.find(u'.');
  ObjectBase* current =
      FindObjectByName(text.substr(0, dot == std::u16string_view::npos ? text.size() : dot), nullptr, nullptr);
  // The first segment names a top-level object (a package).
  if (!current || current->GetOwner() != nullptr) return nullptr;
  if (dot == std::u16string_view::npos) return current;
  std::u16string_view rest = text.substr(dot + 1);
  while (current) {
    const size_t colon = rest.find(u':');
    const std::u16string_view segment = rest.substr(0, colon);
    // An empty segment, as in "A." or "A.B::C", fails the whole path instead of answering the
    // object reached so far.
    if (segment.empty()) return nullptr;
    current = FindObjectByName(segment, current, nullptr);
    if (colon == std::u16string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  return current;
}

ObjectBase* ObjectPathValue::LoadObject() const {
  if (ObjectBase* found = FindObject()) return found;
  return LoadObjectThroughLoaders(path, nullptr);
}

WideText ObjectPathValue::GetShortName() const {
  const std::u16string_view text = path.View();
  // The last separator of either kind counts, so "A.B:C" gives "C".
  const size_t at = text.find_last_of(u".:");
  return WideText(at == std::u16string_view::npos ? text : text.substr(at + 1));
}

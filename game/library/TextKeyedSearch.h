#pragma once
// Text-keyed searches of the library unit: the keys of a text-keyed map, the texts of a list
// that match a name, and the objects of a data folder found by name.
#include "core/DynamicArray.h"
#include "core/TextNoCaseSet.h"
#include "core/WideText.h"
#include "core/KeyedMap.h"

class ObjectBase;
struct ClassRecord;

// Out receives each key of the map once (repeats without case dropped), in map order.
template <class V, class Traits>
void GetKeysOfTextMap(const KeyedMap<WideText, V, Traits>& map, DynamicArray<WideText>& out) {
  TextNoCaseSet seen;
  using Elements = SlotArray<KeyedMapElement<WideText, V>>;
  for (auto& element : const_cast<Elements&>(map.GetElements())) {
    bool repeated = false;
    seen.Add(element.key, &repeated);
    if (!repeated) out.Add(element.key);
  }
}

// The form under which a text is compared with a name (our choice): its short name, the part
// after the last '/' and before the first '.' that follows it.
WideText ComparisonFormOf(const WideText& text);

// Out receives copies of the texts whose comparison form equals the text without case.
void FilterTextsMatching(const DynamicArray<WideText>& texts, DynamicArray<WideText>& out, const WideText& text);

// The first object of the data folder ("/Data/<folder>") whose name matches the name text without
// case and that is of the expected class, found in memory or loaded; null for an empty text, a
// folder path that is not a safe data folder, or no match.
ObjectBase* FindKeysMatchingText(const WideText& folder, const WideText& name, const ClassRecord* expectedClass);

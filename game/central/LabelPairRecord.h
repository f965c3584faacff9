#pragma once
// LabelPairRecord: two texts, a number, an object and a second number; several subsystems keep
// these. Copies give each text storage of exactly the source's count.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/WeakObjectPtr.h"

struct LabelPairRecord {
  WideText FirstText;
  WideText SecondText;
  int32_t FirstValue = 0;
  WeakObjectPtr<ObjectBase> Object;
  int32_t SecondValue = 0;

  bool operator==(const LabelPairRecord&) const = default;
};

// Field by field; an empty source text gives an empty text without storage.
void CopyLabelPairRecord(LabelPairRecord& target, const LabelPairRecord& source);

#pragma once
// NamedTextObject: an object that carries one fixed text, marked by one base flag.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"

class NamedTextObject : public ObjectBase {
  GW_CLASS(NamedTextObject, ObjectBase)

 public:
  // The fixed text (our choice, 13 characters) and the base flag bit the constructor sets (bit 2).
  static constexpr const char* FixedText = "Overlay label";
  static constexpr uint32_t NamedTextFlag = 1u << 2;

  NamedTextObject();

  WideText Text;
};

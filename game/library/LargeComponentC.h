#pragma once
// LargeComponentC: a large component that carries one look object shared by every instance,
// loaded by its fixed path the first time any instance is made.
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/PlacedComponent.h"

class LargeComponentC : public PlacedComponent {
  GW_CLASS(LargeComponentC, PlacedComponent)

 public:
  static constexpr const char16_t* SharedObjectPath = u"/Data/materials/LargeComponentLook.LargeComponentLook";

  LargeComponentC();

  uint64_t Reserved = 0;
  WeakObjectPtr<ObjectBase> SharedObject;
  float Weight = 1.0f;
};

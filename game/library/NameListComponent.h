#pragma once
// NameListComponent: fades named scalar parameters of its owner's materials. At the start of
// play (and each frame until it has) it gives every material slot of the owner's mesh parts that
// has one of the parameter names a mutable instance of its material, set to the from value;
// StartFade then runs the value from the from value to the to value over the duration.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class MutableMaterial;

class NameListComponent : public ActorComponent {
  GW_CLASS(NameListComponent, ActorComponent)

 public:
  // Our choice of the one parameter name the component starts with.
  static constexpr const char* kDefaultParameterName = "FadeAmount";

  NameListComponent();

  float Duration = 2.0f;
  float FromValue = 0.0f;
  float ToValue = 1.0f;
  DynamicArray<NameValue> ParameterNames;
  float Elapsed = 0.0f;
  uint8_t Collected = 0;
  uint8_t Running = 0;
  DynamicArray<WeakObjectPtr<MutableMaterial>> MaterialInstances;

  void CollectMaterials();
  void StartFade();
  void TickComponent(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};

#pragma once
// UnlockNode: one unlockable item of the unlock tree. Its one-byte key names it in the save
// data's flag table and among the tree's nodes; it is locked (0), available (1) or owned (2),
// available once every key it requires is owned. It shows its state through two scalar
// parameters of its image's material, each gliding toward a per-state target.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/ScriptEvent.h"

class MutableMaterial;

// A material parameter's glide: where it is, where it goes and how fast; a rate of 0 or less
// means the record has stopped.
struct UnlockGlideRecord {
  float Current = 0.0f;
  float Target = 0.0f;
  float Rate = 0.0f;
};

class UnlockNode : public GameWidgetBase {
  GW_CLASS(UnlockNode, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(int32_t, bool)> StateEvent{"StateEvent", {"State", "KeepGliding"}};
  static inline const ScriptEvent<void(bool, bool)> SelectionEvent{"SelectionEvent", {"Selected", "Second"}};

  static constexpr uint8_t kLocked = 0, kAvailable = 1, kOwned = 2;
  // The glide rates per second of a fast and a slow change, and the speed of the per-frame glide
  // (our choices: a bought node lights within a quarter second, a refresh within a second).
  static constexpr float kFastRate = 4.0f;
  static constexpr float kSlowRate = 1.0f;
  static constexpr float kGlideEpsilon = 0.001f;
  // The image child whose material shows the state (our choice of name).
  static constexpr const char* kImageChildName = "Image";

  UnlockNode();

  // The state the save data gives: owned when its key is flagged, available when every required
  // key is flagged (and the node is not blocked), else locked; locked without save data.
  uint8_t StateFromSave();
  // The state the parents give: locked while a parent the node requires is not owned; else owned
  // when it is owned, available unless blocked.
  uint8_t StateFromParents() const;
  // Sets the state and the glides toward it (at once unless keepGliding); answers the points it
  // moves: +1 when an owned node drops, -1 when an available one becomes owned, else 0.
  int32_t SetState(uint8_t newState, uint8_t keepGliding);
  // The glide toward the state's target of the parameter, from the material's present value.
  UnlockGlideRecord ParameterTarget(NameValue name, uint8_t state, uint8_t fast);
  void SetSelected(uint8_t selected, uint8_t second);
  int32_t RefreshFromSave() { return SetState(StateFromSave(), 0); }
  // The save's flag of the node's key; false without save data or key.
  bool IsOwnedInSave();
  // The image child's material, found and kept on first use; null without the image.
  MutableMaterial* GetMaterial();

  // The centre in absolute space (half the cached size carried through the cached geometry).
  WidgetVector2 GetAbsoluteCentre() const;

  void OnTreeInitialized() override;
  // The property refresh, after the toolkit's: both parameters' glide records aim at the present
  // state (slow), and a label is replaced by its localised form.
  void BaseHandlerE() override;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // Input on a node of an unlock tree screen selects it; a press also activates it.
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  void BasePointerEnter(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;

  uint8_t Blocked = 0;
  uint8_t Key = 0;
  uint8_t State = kLocked;
  KeyedMap<NameValue, UnlockGlideRecord, NameKeyTraits> ParameterTargets;
  DynamicArray<uint8_t> Requirements;
  DynamicArray<WeakObjectPtr<UnlockNode>> Parents;
  WeakObjectPtr<MutableMaterial> Material;
  // The two material parameters (our choice of names): the locked look and the owned look.
  NameValue FirstParameter{"Locked"};
  NameValue SecondParameter{"Owned"};
  uint8_t Selected = 0;
  DisplayText Label;
};

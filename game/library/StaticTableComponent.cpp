/*
 * Runs a timed capture effect on a character. StartEffect checks its inputs, points the
 * character's capture part at a render target and creates an effect handle; TickComponent then
 * drives the handle's level from the curve until its end time. Both the curve's end and the end of
 * play go through StopEffect, which undoes the setup.
 */
#include "game/library/StaticTableComponent.h"

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "game/library/FixedDataPaths.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/GameViewport.h"

namespace {

const FixedDataPath gSharedTablePath(StaticTableComponent::SharedTablePath);

// Loaded once per process (the game thread's); an instance made before the data folder is ready
// leaves it empty, and the next one asks again.
ObjectBase* SharedTableObject() {
  static WeakObjectPtr<ObjectBase> shared;
  if (!shared) shared = LoadObjectByPath(WideText(StaticTableComponent::SharedTablePath), nullptr);
  return shared.Get();
}

}  // namespace

// The shared object is fetched only here; an instance that got null is refused by StartEffect,
// which does not load again.
StaticTableComponent::StaticTableComponent() : SharedTable(SharedTableObject()) { componentTick.canEverTick = true; }

// Looked up anew through the weak Character, so the answer is null once the character is gone.
SceneCapturePart* StaticTableComponent::CapturePart() const {
  Actor* character = Character.Get();
  return character ? character->FirstComponentOfClass<SceneCapturePart>() : nullptr;
}

void StaticTableComponent::StartEffect(ObjectBase* owner, ObjectBase* character, ObjectBase* third) {
  auto* wearer = CastObject<Actor>(character);
  SceneCapturePart* capture = wearer ? wearer->FirstComponentOfClass<SceneCapturePart>() : nullptr;
  // All tests come before the first change, so a refused call leaves the component as it was. The
  // third object only has to be present; it is not used further.
  if (!owner || !wearer || !third || !SharedTable || !capture) return;
  Character = wearer;
  // Starting again while a target exists reuses it, along with the screen size it was made for.
  if (!Target) {
    auto* target = CreateObject<RenderTarget>(this);
    const ViewportSize screen = GetViewportSize();
    target->ClearColour = LinearColour{0, 0, 0, 1};
    target->InitSizeFormat(screen.width, screen.height, kRenderTargetFormat, false);
    Target = target;
  }
  capture->Target = Target.Get();
  capture->SetCaptureSwitch(true);
  if (!EffectHandle) {
    // The handle goes on the owner if that is a game character, otherwise on the character wearing
    // the capture part.
    EffectHandle = CreateCharacterEffectHandle(IsGameCharacterObject(owner) ? owner : wearer, SharedTable.Get());
    SetEffectHandleTexture(EffectHandle.Get(), NameValue(kCaptureTextureParameter), Target.Get());
  }
  Running = 1;
}

void StaticTableComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  if (!Running || !EffectHandle) return;
  Elapsed += deltaSeconds;
  FloatCurve* curve = Curve.Get();
  // Without a curve the end is 0, so the first tick stops the effect and the curve is not read
  // below.
  const float end = curve ? curve->GetEndTime() : 0.0f;
  if (Elapsed >= end) {
    Stop();
    // Stop may have destroyed this component, so nothing may follow it.
    return;
  }
  SetEffectHandleLevel(EffectHandle.Get(), curve->Evaluate(Elapsed));
}

void StaticTableComponent::Stop() { StopEffect(true); }

void StaticTableComponent::StopEffect(bool mayDestroy) {
  Running = 0;
  // The capture part lets go of the target before the target is released and destroyed.
  if (SceneCapturePart* capture = CapturePart()) {
    capture->Target = nullptr;
    capture->SetCaptureSwitch(false);
  }
  if (RenderTarget* target = Target.Get()) {
    target->Release();
    Destroy(target);
  }
  Target = nullptr;
  if (ObjectBase* handle = EffectHandle.Get()) {
    SetEffectHandleLevel(handle, 0.0f);
    Destroy(handle);
  }
  EffectHandle = nullptr;
  // Comes last because the component may be gone afterwards.
  if (DestroyWhenDone && mayDestroy) DestroyComponent();
}

void StaticTableComponent::OnEndPlay(EndPlayReason reason) {
  // Play is ending: the owner takes the component away itself.
  StopEffect(false);
  Super::OnEndPlay(reason);
}

GW_DESCRIBE_CLASS(StaticTableComponent, d) {
  d.Member("Character", &StaticTableComponent::Character)
      .Member("Curve", &StaticTableComponent::Curve)
      .Member("DestroyWhenDone", &StaticTableComponent::DestroyWhenDone)
      .Member("Elapsed", &StaticTableComponent::Elapsed)
      .Member("Running", &StaticTableComponent::Running);
  d.Function("StartEffect", &StaticTableComponent::StartEffect, {"Owner", "Character", "Third"});
}

/*
 * Switches an in-level screen and its scene capture together. SwitchDisplay prepares a mutable
 * material on first use, then sets capture, visibility, the player control's display state and
 * collision, and records the result in On. The capture part hangs on the mesh, so it moves with
 * the screen.
 */
#include "game/library/SwitchDisplayActor.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"

namespace {
constexpr uint32_t kStatusColour = 0xFFFFFF00u;
}  // namespace

SwitchDisplayActor::SwitchDisplayActor() {
  Mesh = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("Mesh"));
  AssignRootComponent(Mesh);
  Capture = CreateDefaultSubobject<SceneCapturePart>(NameValue("Capture"));
  Capture->AttachInConstructor(Mesh);
}

void SwitchDisplayActor::SwitchDisplay(bool on) {
  // The instance is made once and reused while the weak pointer holds. If the slot has no
  // MaterialVariant it stays null, and switching on skips the texture but still does the rest.
  if (!DisplayMaterial.Get() && Mesh) {
    if (auto* material = CastObject<MaterialVariant>(Mesh->GetMaterial(MaterialSlot))) {
      MutableMaterial* instance = MaterialVariant::CreateMutable(material, Mesh);
      Mesh->SetMaterial(MaterialSlot, instance);
      DisplayMaterial = instance;
    }
  }
  // This return comes before the collision loop and On, so both keep their earlier state.
  if (!Capture) {
    ShowScreenMessage(kStatusColour, WideText(kNoCaptureText));
    return;
  }
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  if (on) {
    if (MutableMaterial* instance = DisplayMaterial.Get())
      instance->SetNamedTexture(NameValue(kCaptureTextureName), Capture->GetOutputTexture());
    Capture->CaptureBytes[0] = 1;
    Capture->SetCaptureSwitch(true);
    SetHidden(false);
    Capture->AddShownActor(this);
    Capture->AddShownActor(GetActorOwner());
    SetControlDisplayShown(control, true);
  } else {
    Capture->CaptureBytes[0] = 0;
    SetHidden(true);
    Capture->SetCaptureSwitch(false);
    SetControlDisplayShown(control, false);
  }
  // Components that are not shapes have no collision to switch and are passed over.
  for (ActorComponent* component : GetComponents())
    if (auto* shape = CastObject<ShapeComponent>(component)) shape->SetCollisionEnabled(on);
  On = on ? 1 : 0;
}

GW_DESCRIBE_CLASS(SwitchDisplayActor, d) {
  d.Member("MaterialSlot", &SwitchDisplayActor::MaterialSlot).Member("On", &SwitchDisplayActor::On);
  d.Function("SwitchDisplay", &SwitchDisplayActor::SwitchDisplay, {"On"});
}

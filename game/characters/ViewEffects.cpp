// The local player's character's two view effects on its control's scene capture: the overlay
// (periodic captures fading out between them) and the warp (the view from a capture at the
// target, ending with the character moved there).
#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/characters/GameCharacter.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/Controller.h"

// Finds the capture through the local control once, points it at the control's render target and
// keeps it. UpdateViewEffects reads that kept reference directly, so it does nothing until a start
// method has filled it.
SceneCapturePart* GameCharacter::GetCaptureComponent() {
  if (SceneCapturePart* cached = CachedRenderObject.Get()) return cached;
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  SceneCapturePart* capture = GetControlSceneCapture(control);
  if (!capture) return nullptr;
  capture->Target = CastObject<RenderTarget>(GetControlScaledRenderTarget(control));
  CachedRenderObject = capture;
  return capture;
}

void GameCharacter::StartOverlayEffect(float duration) {
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  SceneCapturePart* capture = GetCaptureComponent();
  if (!control || !capture) return;
  if (OverlayMaterialInstance)
    OverlayMaterialInstance->SetNamedTexture(EffectTextureName(), GetControlScaledRenderTarget(control));
  capture->ResetState(0, 0, 0);
  // With a duration of 0 or less the time limit in UpdateViewEffects never applies, and the
  // overlay runs until StopOverlayEffect is called.
  OverlayTimeLeft = duration;
  // Zero makes the first update take a capture at once.
  OverlayCountdown = 0.0f;
  OverlayActive = true;
  OverlayFade = 1.0f;
  capture->Continuous = 0;
  if (ViewComponent && OverlayMaterialInstance) ViewComponent->AddScreenMaterial(OverlayMaterialInstance, 1.0f);
}

void GameCharacter::StopOverlayEffect() {
  OverlayActive = false;
  if (ViewComponent && OverlayMaterialInstance) ViewComponent->RemoveScreenMaterial(OverlayMaterialInstance);
}

void GameCharacter::StartWarpView(Actor* target, float duration) {
  LocalPlayerControl* control = AsLocalPlayerControl(GetController());
  SceneCapturePart* capture = GetCaptureComponent();
  if (!control || !target || !capture) return;
  if (WarpMaterialInstance) WarpMaterialInstance->SetNamedTexture(EffectTextureName(), GetControlScaledRenderTarget(control));
  WarpDuration = duration;
  WarpActive = true;
  WarpProgress = 0.0f;
  WarpTarget = target;
  // The reference point for WarpOffset: movement made during the warp is measured from here and
  // carried over to the target.
  WarpStartLocation = GetRootComponent() ? GetRootComponent()->GetWorldLocation() : Vector3::Zero();
  capture->FlagWord |= 0x4000000u | 0x1u;
  capture->Continuous = 1;
  capture->UpdateCapture();
  capture->ResetState(1, 0, 0);
  if (ViewComponent && WarpMaterialInstance) ViewComponent->AddScreenMaterial(WarpMaterialInstance, 1.0f);
}

// The warp goes first: while it runs, the overlay's countdown, fade and time limit stand still.
void GameCharacter::UpdateViewEffects(float seconds) {
  SceneCapturePart* capture = CachedRenderObject.Get();
  if (WarpActive && capture) {
    // A warp of no duration is over at once.
    WarpProgress = WarpDuration > 0.0f ? WarpProgress + seconds / WarpDuration : 2.0f;
    Actor* target = WarpTarget.Get();
    // The test is strict. With a duration of 2 and updates of 0.5, progress grows by 0.25, stands
    // at exactly 1 after the fourth update, and the warp ends on the fifth.
    if (WarpProgress > 1.0f || !target) {
      WarpActive = false;
      if (ViewComponent && WarpMaterialInstance) ViewComponent->RemoveScreenMaterial(WarpMaterialInstance);
      // A target that has gone leaves the character where it is.
      if (target) SetLocation(target->GetLocation() + WarpOffset);
      return;
    }
    const Vector3 at = GetLocation();
    const Vector3 view = ViewComponent ? ViewComponent->GetRelativeLocation() : Vector3::Zero();
    if (ViewComponent) capture->ViewAngle = ViewComponent->ViewAngle;
    WarpOffset = at + view - WarpStartLocation;
    const Vector3 targetAt = target->GetLocation();
    // Only x and y come from the target, while the height stays this character's own. From a start
    // at (0, 0, 0), standing at (30, 0, 0) with the view at (0, 0, 60), a target at (1000, 500,
    // 200) puts the capture at (1030, 500, 60).
    capture->SetWorldLocation(Vector3(targetAt.x + WarpOffset.x, targetAt.y + WarpOffset.y, at.z + view.z));
    if (WarpMaterialInstance) WarpMaterialInstance->SetNamedScalar(EffectProgressName(), WarpProgress);
    return;
  }
  if (!OverlayActive || !capture) return;
  OverlayCountdown -= seconds;
  // No interval: every frame captures, nothing is left to fade.
  OverlayFade = OverlayInterval > 0.0f ? std::max(OverlayFade - seconds / OverlayInterval, 0.0f) : 0.0f;
  if (OverlayMaterialInstance) OverlayMaterialInstance->SetNamedScalar(EffectFadeName(), OverlayFade);
  // Each capture restores the fade to 1, and it falls to 0 over one interval: with an interval of
  // 2, an update of 0.5 takes it to 0.75.
  if (OverlayCountdown <= 0.0f) {
    OverlayCountdown = OverlayInterval;
    if (ViewComponent) capture->ViewAngle = ViewComponent->ViewAngle;
    capture->CaptureOnce();
    OverlayFade = 1.0f;
  }
  if (OverlayTimeLeft > 0.0f) {
    OverlayTimeLeft -= seconds;
    if (OverlayTimeLeft <= 0.0f) StopOverlayEffect();
  }
}

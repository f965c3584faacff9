/*
 * Sets up the map panel once and then drives it by frame. The construction step finds the
 * children, copies the tuning values into the panel and works out the scale rates from the scale
 * limits. Each tick first settles the panel's visibility, then steps the scale by the tuning
 * component's switch and writes it back to that component, and lastly makes the hints follow the
 * panel. The two smaller widgets use their tick for one hand-over to a material and then latch
 * themselves off.
 */
#include "game/screens/TuningDisplayWidget.h"
#include "game/framework/NamedChildren.h"

#include "game/central/CentralAccess.h"
#include "game/framework/LinkedViewObject.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/MapWidgets.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SharedMaterialParameters.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

namespace {

// The map shows while the player plays freely: option 7 on, the control following its own
// character, nothing paused or blocked, and the character an active main character or a
// disabled one.
bool MapPanelWanted(ObjectBase* context, LocalPlayerControl* control) {
  Pawn* character = GetLocalControlPawn(control);
  World* world = context->GetWorld();
  ScreenManager* manager = GetScreenManager(context);
  // Any non-zero option 7 will do here, while a linked view asks for exactly 1: a value of 2 can
  // show the map on this path but leaves it unchanged on the other. A missing world or manager
  // counts as not paused.
  return GetSessionOption7(GetProgramSession()) != 0 && IsControlFollowingOwnCharacter(control) &&
         !(world && world->IsPaused()) && !(manager && manager->PopupPaused == 1) &&
         (IsPlayerMainActive(character) || IsGameCharacterDisabled(character)) && !IsControlMenuBlocked(control);
}

// With a linked view the map follows that view instead: shown while the view is active, play
// runs, the control follows its own character and option 7 is exactly 1; left as it is when only
// option 7 differs; hidden otherwise. Answers -1 for "left as it is".
int32_t LinkedViewVisibility(ObjectBase* context, LocalPlayerControl* control, const LinkedViewObject& view) {
  World* world = context->GetWorld();
  // These tests come before option 7, so a paused game or an inactive view hides the map whatever
  // the option says, and -1 can only mean that the option alone stood in the way.
  if (!view.Active || (world && world->IsPaused()) || !IsControlFollowingOwnCharacter(control))
    return WidgetVisibility_Hidden;
  return GetSessionOption7(GetProgramSession()) == 1 ? WidgetVisibility_Visible : -1;
}

void SetVisibilityWhenDiffers(Widget* widget, uint8_t code) {
  // The comparison makes this cheap to call every frame. Null is accepted because a retired hint
  // leaves its pointer empty.
  if (widget && widget->GetVisibility() != code) widget->SetVisibility(code);
}

}  // namespace

void TuningDisplayWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  BindNamedChild(this, MapPanel, kMapPanelName);
  if (TuningSubComponent* tuning = GetControlTuningComponent(GetLocalPlayerControl(this)))
    tuning->TuningObject = this;
  MapPanelWidget* panel = MapPanel.Get();
  // The scale is applied to the panel's parent, so it covers whatever else that parent holds.
  // Without a panel or a parent ScaleTarget is null and the tick skips the render scale.
  Widget* container = panel ? panel->GetParentPanel() : nullptr;
  ScaleTarget = container;
  if (container) {
    container->SetRenderScale({MinScaleX, MinScaleX});
    TargetPairValue = container->GetDesiredSize().X;
  }
  ScaleX = MinScaleX;
  ScaleY = MinScaleY;
  // With the default limits X moves (1.5 - 1.0) * 0.1 = 0.05 a step and Y (0.2 - 0.1) * 0.1 =
  // 0.01, so both cover their span in about ten steps. The rates are taken here once: limits
  // changed later need them worked out again.
  RateX = (MaxScaleX - MinScaleX) * kRateFactor;
  RateY = (MaxScaleY - MinScaleY) * kRateFactor;
  if (panel) {
    panel->ZoomValue = ZoomValue;
    panel->MapSizeValue = MapSize;
    panel->PanelValueA = PanelScalarA;
    panel->PanelValueB = PanelScalarB;
    panel->PairValue = TargetPairValue;
    panel->MapTexture = PanelTexture;
    panel->PanelIntA = PanelIntA;
    panel->PanelIntB = PanelIntB;
    panel->SetupPending = 1;
    // Hidden until a tick with a control and a game character decides otherwise.
    panel->SetVisibility(WidgetVisibility_Hidden);
  }
  HintChildB = FindChildByName(NameValue(kHintBName));
  HintChildA = FindChildByName(NameValue(kHintAName));
  // One missing name is enough to bind the handler; it is left unbound when the track set already
  // holds both.
  if (!(GameScriptLibrary::HasTrackObjectOf(this, NameValue(kHintAName_Track)) &&
        GameScriptLibrary::HasTrackObjectOf(this, NameValue(kHintBName_Track))))
    AddWeakMember(GameScriptLibrary::TrackNameAddedEvent(), this, &TuningDisplayWidget::OnTrackObjectAdded);
}

void TuningDisplayWidget::OnTrackObjectAdded(NameValue name) {
  // Each name retires one hint. Clearing the pointer makes a repeat of the same name harmless.
  if (Widget* hint = HintChildA.Get(); hint && name == NameValue(kHintAName_Track)) {
    hint->RemoveWidgetFromParent();
    HintChildA = nullptr;
  } else if (Widget* other = HintChildB.Get(); other && name == NameValue(kHintBName_Track)) {
    other->RemoveWidgetFromParent();
    HintChildB = nullptr;
  }
}

bool TuningDisplayWidget::StepScales(uint8_t tuningSwitch) {
  if (tuningSwitch) {
    // Steps count frames, not seconds, so deltaSeconds has no part in the speed. The limit is
    // tested before the step, so growth ends on the first value at or above the maximum.
    if (ScaleX < MaxScaleX) ScaleX += static_cast<float>(ScaleSteps) * RateX, ScaleChanged = 1;
    if (ScaleY < MaxScaleY) ScaleY += static_cast<float>(ScaleSteps) * RateY, ScaleChanged = 1;
  } else {
    if (ScaleX > MinScaleX) ScaleX -= static_cast<float>(ScaleSteps) * RateX, ScaleChanged = 1;
    if (ScaleY > MinScaleY) ScaleY -= static_cast<float>(ScaleSteps) * RateY, ScaleChanged = 1;
    // X alone decides when shrinking ends, and Y is put on its minimum with it, wherever its own
    // steps had left it.
    if (MinScaleX >= ScaleX) {
      ScaleX = MinScaleX;
      ScaleY = MinScaleY;
      ScaleChanged = 0;
    }
  }
  return ScaleChanged != 0;
}

void TuningDisplayWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  Pawn* character = GetLocalControlPawn(control);
  // Without a control or a game character the whole display stays as the last full tick left it,
  // visibility and scale included.
  if (!control || !IsGameCharacterObject(character)) return;
  MapPanelWidget* panel = MapPanel.Get();
  if (panel) {
    if (const LinkedViewObject* view = GetControlLinkedView(control)) {
      const int32_t code = LinkedViewVisibility(this, control, *view);
      if (code >= 0) SetVisibilityWhenDiffers(panel, static_cast<uint8_t>(code));
    } else {
      SetVisibilityWhenDiffers(panel, MapPanelWanted(this, control) ? WidgetVisibility_Visible : WidgetVisibility_Hidden);
    }
  }
  TuningSubComponent* tuning = GetControlTuningComponent(control);
  // The component is tested first because StepScales moves the scales as a side effect: without a
  // component they stand still.
  if (tuning && StepScales(tuning->TuningSwitch)) {
    if (Widget* target = ScaleTarget.Get()) {
      // X serves both axes, which keeps the map's proportions. ScaleY is stepped only to be handed
      // to the component below.
      target->SetRenderScale({ScaleX, ScaleX});
      TargetPairValue = target->GetDesiredSize().X;
    }
    tuning->TuningFloatC = ScaleX;
    tuning->TuningFloatD = ScaleY;
  }
  if (panel) {
    // Read after the panel's visibility was settled above, so the hints change in the same frame
    // as the map.
    SetVisibilityWhenDiffers(HintChildB.Get(), panel->GetVisibility());
    SetVisibilityWhenDiffers(HintChildA.Get(), panel->GetVisibility());
  }
}

void TuningMaterialWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  // One hand-over only: a TuningAsset or TuningPair changed after it does not reach the materials
  // unless Done is cleared.
  if (Done) return;
  if (TuningSubComponent* tuning = GetControlTuningComponent(GetLocalPlayerControl(this))) {
    if (auto* image = CastObject<ImageWidget>(FindChildByName(NameValue(kImageName))))
      if (MutableMaterial* material = image->GetMutableMaterial())
        material->SetNamedTexture(NameValue(kTextureParameter), tuning->TuningAsset.Get());
    // These are shared parameters, so they are written even when the image child or its material
    // is missing.
    SetSharedMaterialScalar(NameValue(kPairParameters[0]), tuning->TuningPair[0]);
    SetSharedMaterialScalar(NameValue(kPairParameters[1]), tuning->TuningPair[1]);
  }
  Done = 1;
}

void TexturedImageWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  // Setting Pending again makes the next tick hand over the present Texture.
  if (!Pending) return;
  if (MutableMaterial* material = CachedNamedMaterial(this, Material, kImageName))
    material->SetNamedTexture(NameValue(kTextureParameter), Texture.Get());
  Pending = 0;
}

GW_DESCRIBE_CLASS(TuningDisplayWidget, d) {
  d.Member("ZoomValue", &TuningDisplayWidget::ZoomValue).Member("MapSize", &TuningDisplayWidget::MapSize);
  d.Member("PanelTexture", &TuningDisplayWidget::PanelTexture);
  d.Member("PanelScalarA", &TuningDisplayWidget::PanelScalarA).Member("PanelScalarB", &TuningDisplayWidget::PanelScalarB);
  d.Member("MinScaleX", &TuningDisplayWidget::MinScaleX).Member("MaxScaleX", &TuningDisplayWidget::MaxScaleX);
  d.Member("MinScaleY", &TuningDisplayWidget::MinScaleY).Member("MaxScaleY", &TuningDisplayWidget::MaxScaleY);
  d.Member("ScaleSteps", &TuningDisplayWidget::ScaleSteps);
  d.Function("OnTrackObjectAdded", &TuningDisplayWidget::OnTrackObjectAdded, {"Name"});
}
// There are no members to describe; the cast keeps the unused parameter from causing a warning.
GW_DESCRIBE_CLASS(TuningMaterialWidget, d) { (void)d; }
float TexturedImageWidget::GetImageScalar() {
  const MutableMaterial* material = CachedNamedMaterial(this, Material, kImageName);
  // A parameter may itself be 0, so the caller cannot tell that value from a missing material.
  return material ? material->GetNamedScalar(ScalarName) : 0.0f;
}

GW_DESCRIBE_CLASS(TexturedImageWidget, d) {
  d.Member("Texture", &TexturedImageWidget::Texture).Member("ScalarName", &TexturedImageWidget::ScalarName);
  d.Function("GetImageScalar", &TexturedImageWidget::GetImageScalar);
}

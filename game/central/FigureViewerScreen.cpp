/*
 * Stands a figure actor on a tagged stage and lets the player spin it, move the camera up, down,
 * nearer or farther, and pick entries and poses. Open and Close each start a camera move;
 * OnTransitionProgress follows its progress, cross-fades menus and screen, and at the end enables
 * the controls or tears the viewer down. SetFigureClass creates the figure and fills the entry
 * list, whose choices return through ApplySelectedItem. The spin and climb handlers set held
 * flags, and Tick passes the remaining input to StepFrame, which turns everything into speeds.
 */
#include "game/central/FigureViewerScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/central/ProgramContext.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/framework/OptionRow.h"
#include "game/library/InputBindingHelpers.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoPartActorD.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CameraArmComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

// GetEntryList binds ApplySelectedItem by its name as text, so that function's name here and the
// one there have to change together.
GW_DESCRIBE_CLASS(FigureViewerScreen, d) {
  d.Member("EntryClass", &FigureViewerScreen::EntryClass)
      .Member("FigureClass", &FigureViewerScreen::FigureClass)
      .Function("Open", &FigureViewerScreen::Open)
      .Function("Close", &FigureViewerScreen::Close)
      .Function("NextPose", &FigureViewerScreen::NextPose)
      .Function("ToggleEntryList", &FigureViewerScreen::ToggleEntryList)
      .Function("ApplySelectedItem", &FigureViewerScreen::ApplySelectedItem, {"Menu", "Entry"})
      .Function("OnSpinLeft", &FigureViewerScreen::OnSpinLeft, {"Released"})
      .Function("OnSpinRight", &FigureViewerScreen::OnSpinRight, {"Released"})
      .Function("OnClimbUp", &FigureViewerScreen::OnClimbUp, {"Released"})
      .Function("OnClimbDown", &FigureViewerScreen::OnClimbDown, {"Released"});
}

GW_DESCRIBE_CLASS(FigureViewerEntryList, d) { (void)d; }

// Selects the figure's current row again after the base class has refreshed the entries.
// SelectedRow may be negative or past the end of the list, and then nothing is selected.
void FigureViewerEntryList::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  auto* viewer = CastObject<FigureViewerScreen>(ParentWidget.Get());
  const TwoPartActorD* figure = viewer ? viewer->GetFigure() : nullptr;
  if (!figure || figure->SelectedRow < 0 || figure->SelectedRow >= Entries.Num()) return;
  if (OptionRow* entry = Entries[figure->SelectedRow].Get()) SelectEntry(entry);
}

bool FigureViewerEntryList::ActivateParentMenuEntry() {
  auto* parent = ParentWidget.Get();
  ScreenManager* manager = GetScreenManager();
  if (!parent || !manager) return false;
  manager->SetRootMenuActiveScreen(parent);
  return true;
}

// The event is raised for the parent screen, not for this list; without a parent the input is
// dropped. OnPrimaryPositive does the same.
void FigureViewerEntryList::OnPrimaryNegative(bool released) {
  if (GameWidgetBase* parent = ParentWidget.Get()) FirePrimaryNegativeEvent.Raise(parent, released);
}

void FigureViewerEntryList::OnPrimaryPositive(bool released) {
  if (GameWidgetBase* parent = ParentWidget.Get()) FirePrimaryPositiveEvent.Raise(parent, released);
}

namespace {
// Height is left out, so a camera climbing beside the figure keeps the same distance. The result
// is squared: 3 across and 4 along give 25.
float HorizontalDistanceSquared(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y;
  return x * x + y * y;
}

PlayerControl* FirstControl(const Widget* widget) {
  World* world = widget ? widget->GetWorld() : nullptr;
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

// The bounds part's smallest half extent times its scale: how far the figure's base sits below
// its origin.
float BoundsLift(const TwoPartActorD* figure) {
  const BoxVolume* bounds = figure ? figure->Bounds : nullptr;
  if (!bounds) return 0.0f;
  const Vector3 e = bounds->GetScaledBoxExtent();
  return std::min({e.x, e.y, e.z});
}

// Angles are in degrees and roll keeps its default. A target 100 ahead along x and 100 higher
// gives yaw 0 and pitch 45.
Rotation LookAt(const Vector3& from, const Vector3& to) {
  const Vector3 d = to - from;
  Rotation r;
  constexpr float kDegrees = 57.29577951f;
  r.yaw = std::atan2(d.y, d.x) * kDegrees;
  r.pitch = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)) * kDegrees;
  return r;
}
}  // namespace

CameraArmComponent* FigureViewerScreen::GetCameraArm() const {
  auto* self = const_cast<FigureViewerScreen*>(this);
  ScreenManager* manager = self->GetScreenManager();
  Actor* view = manager ? manager->GetViewObject() : nullptr;
  return view ? view->FirstComponentOfClass<CameraArmComponent>() : nullptr;
}

void FigureViewerScreen::SetPlayerOverlayShown(bool shown) {
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  if (shown) manager->ShowPlayerOverlay();
  else manager->HidePlayerOverlay();
}

// Starts the opening but leaves ControlsEnabled alone; OnTransitionProgress sets it when the
// camera move ends. For these widgets visibility 1 hides and 0 shows.
void FigureViewerScreen::Open() {
  HintTimeLeft = kHintSeconds;
  StoredOpacity = 0.0f;
  if (GameWidgetBaseTwo* list = GetEntryList()) list->SetVisibility(1);
  GameWidgetBase::HideAndPrompt();
  ScreenManager* manager = GetScreenManager();
  if (manager)
    if (GameWidgetBase* overlay = manager->GetMenuOverlay()) overlay->SetVisibility(1);
  SetPlayerOverlayShown(false);
  // Cleared before the camera move begins, because OnTransitionProgress reads it to choose which
  // side fades in.
  Closing = 0;
  if (manager) {
    manager->SelectTrackedEntry(nullptr, NameValue(kOpenCameraKey));
    // This binding also serves the closing move: Close binds nothing itself, and the end of that
    // move destroys the callback.
    BindWeakMember(manager->CameraStepCallback, this, &FigureViewerScreen::OnTransitionProgress);
  }
  if (PlayerControl* control = FirstControl(this)) {
    InputComponent* input = control->GetInputComponent();
    // Each binding is made with this screen as its object, which is how Close finds them all in
    // one call.
    BindActionToMemberFunction(input, NameValue(kNextPoseAction), InputEvent::Pressed, this,
                               &FigureViewerScreen::NextPose);
    BindActionToMemberFunction(input, NameValue(kToggleListAction), InputEvent::Pressed, this,
                               &FigureViewerScreen::ToggleEntryList);
    // Swallows the action while the screen is open.
    if (input)
      WithLibraryBindingFlags(
          input->BindActionForObject(NameValue(kSwallowedAction), InputEvent::Pressed, this, [] {}));
  }
  // Read once per opening, so a change of the toggle while the screen is open counts from the next
  // Open. Without a session the earlier value stays.
  if (ProgramContext* context = GetProgramSession()) Invert = context->GetToggle0() ? 1 : 0;
}

// Only starts the closing. The figure, the entries and the camera callback stay until
// OnTransitionProgress reaches 1.
void FigureViewerScreen::Close() {
  // From here StepFrame no longer moves the camera or the arm, so it does not work against the
  // zoom tween started below.
  ControlsEnabled = 0;
  // Exactly the bindings Open made: all are this screen's.
  if (PlayerControl* control = FirstControl(this))
    if (InputComponent* input = control->GetInputComponent()) input->RemoveBindingsOfObject(this);
  SetPlayerOverlayShown(false);
  Closing = 1;
  ScreenManager* manager = GetScreenManager();
  if (manager) manager->SelectTrackedEntry(nullptr, NameValue(kCloseCameraKey));
  // Lets OnTransitionProgress raise CloseEvent once for this closing, however many steps follow
  // the midpoint.
  CloseEventPending = 1;
  CameraArmComponent* arm = GetCameraArm();
  // With no arm or no tween list the zoom is left out, and the rest of the closing goes on as
  // usual.
  PerObjectEntryList* list = arm ? GetPerObjectEntryList(this) : nullptr;
  if (list) {
    static const NameValue entryName("FigureViewerZoom");
    AddEntryWithFunction(list, arm, &SetFloat992, entryName, arm->GetArmDistance(), kClosedArmDistance,
                         kCloseZoomSeconds, PerObjectEntryList::kCurveEaseInOut, 0);
  }
}

// x runs from 0 to 1 over the camera move. The outgoing side fades in the first half and the
// incoming side in the second: at x = 0.75, b is 0 and c is 0.5, so while opening the screen is
// half opaque and the menus invisible, and while closing the reverse.
void FigureViewerScreen::OnTransitionProgress(float x) {
  const float b = x <= 0.5f ? std::max(1.0f - x * kFadeFactor, 0.0f) : 0.0f;
  const float c = x >= 0.5f ? std::min((x - 0.5f) * 2.0f, 1.0f) : 0.0f;
  const float menus = Closing ? c : b;
  const float screen = Closing ? b : c;
  ScreenManager* manager = GetScreenManager();
  if (manager) {
    if (ScreenBase* open = manager->OpenMenu.Get()) open->SetRenderOpacity(menus);
    if (ScreenBase* root = manager->RootMenu.Get()) root->SetRenderOpacity(menus);
  }
  SetRenderOpacity(screen);
  // Past the midpoint this screen's own opacity is already 0, so listeners to CloseEvent act while
  // it cannot be seen.
  if (Closing && x > 0.5f && CloseEventPending) {
    CloseEventPending = 0;
    CloseEvent.Raise(this);
  }
  if (x < 1.0f) return;
  if (Closing) {
    if (TwoPartActorD* figure = Figure.Get()) figure->Destroy();
    Figure = nullptr;
    if (GameWidgetBaseTwo* list = GetEntryList()) list->ClearEntries();
    SetVisibility(1);
    if (manager) {
      // Ends the link to the manager, so later camera moves no longer drive this screen's fades;
      // the next Open binds it again.
      manager->CameraStepCallback.Destroy();
      manager->SetRootMenuActiveScreen(nullptr);
    }
    if (auto* category = CastObject<CategoryDataScreen>(ParentWidget.Get())) FireBackEvent.Raise(category);
    if (manager)
      if (GameWidgetBase* overlay = manager->GetMenuOverlay()) overlay->SetVisibility(0);
  } else {
    ControlsEnabled = 1;
  }
  // Open and Close both hide the player overlay, so the end of either move shows it again.
  SetPlayerOverlayShown(true);
}

// The stage is looked up once and then kept while that actor lives. The search is centred on the
// controlled character, or on the world origin when there is none. Null when no tagged actor lies
// within kStageRadius.
Actor* FigureViewerScreen::GetStage() {
  if (Actor* cached = Stage.Get()) return cached;
  World* world = GetWorld();
  if (!world) return nullptr;
  PlayerControl* control = FirstControl(this);
  Actor* centreActor = control ? static_cast<Actor*>(control->GetControlledCharacter()) : nullptr;
  const Vector3 centre = centreActor ? centreActor->GetLocation() : Vector3::Zero();
  static const NameValue tag(kStageTag);
  // The first tagged actor inside the radius, in the world's actor order.
  world->ForEachActor([&](Actor* actor) {
    if (Stage.Get() || !actor->HasTag(tag)) return;
    if (Vector3::Distance(actor->GetLocation(), centre) <= kStageRadius) Stage = actor;
  });
  return Stage.Get();
}

void FigureViewerScreen::SetFigureClass(ClassRecord* cls) {
  FigureClass = cls;
  Actor* stage = GetStage();
  // The old figure goes before the new class is checked, so a bad class or a missing stage leaves
  // the viewer with no figure at all.
  if (TwoPartActorD* old = Figure.Get()) old->Destroy();
  Figure = nullptr;
  World* world = GetWorld();
  // Without a stage there is nowhere to stand the figure: the screen goes back as for a bad class.
  if (!cls || !ClassDerivesFrom(cls, TwoPartActorD::StaticClass()) || !stage || !world) {
    FireBackEvent.Raise(this);
    return;
  }
  auto* figure = CastObject<TwoPartActorD>(world->CreateActorWithTransform(cls, stage->GetTransform()));
  if (!figure) {
    FireBackEvent.Raise(this);
    return;
  }
  // Raises the new figure so that its base, not its origin, is level with the stage: created at
  // height 100 with half extents 40, 60 and 30, it ends at 130. This needs the created actor, as
  // the bounds are its own.
  figure->SetLocation(figure->GetLocation() + Vector3(0.0f, 0.0f, BoundsLift(figure)));
  Figure = figure;
  FillEntryList();
}

// Entries are added in the order of the figure's rows, and RefreshEntries depends on that when it
// uses SelectedRow as an index into them. The list is emptied even when there is no figure to fill
// it from.
void FigureViewerScreen::FillEntryList() {
  GameWidgetBaseTwo* list = GetEntryList();
  TwoPartActorD* figure = Figure.Get();
  if (!list) return;
  list->ClearEntries();
  if (!figure || !ScreenManager::ClassIfDerived(EntryClass, OptionRow::StaticClass())) return;
  for (const FigureRow& row : figure->Rows) {
    OptionRow* entry = list->AddEntry(EntryClass, row.Label);
    // A locked row still gets its entry, only disabled; leaving it out would shift the index of
    // each entry after it.
    if (entry && !row.Unlocked) entry->SetState(kDisabledState);
  }
}

// The first successful lookup also wires the list up: its choices are bound to ApplySelectedItem,
// and ParentWidget is set, which FigureViewerEntryList needs for its refresh and its forwarded
// input. Later calls return the kept list.
GameWidgetBaseTwo* FigureViewerScreen::GetEntryList() {
  if (GameWidgetBaseTwo* cached = EntryList.Get()) return cached;
  auto* list = CastObject<GameWidgetBaseTwo>(FindChildByName(NameValue(kEntryListName)));
  if (!list) return nullptr;
  EntryList = list;
  AddUniqueDynamicBinding(list->OnActiveEntryChanged, this, NameValue("ApplySelectedItem"));
  list->ParentWidget = this;
  return list;
}

// A failed lookup leaves HintPanel null, so the next call searches again.
Widget* FigureViewerScreen::GetHintPanel() {
  if (Widget* cached = HintPanel.Get()) return cached;
  HintPanel = FindChildByName(NameValue(kHintPanelName));
  return HintPanel.Get();
}

// A visible list is not hidden here but asked to go back through its event. With no rows to show,
// nothing happens and the hint timer is not restarted.
void FigureViewerScreen::ToggleEntryList() {
  TwoPartActorD* figure = Figure.Get();
  GameWidgetBaseTwo* list = GetEntryList();
  if (!figure || figure->Rows.Num() == 0 || !list) return;
  if (list->IsVisible()) FireBackEvent.Raise(list);
  else list->SetVisibility(0);
  HintTimeLeft = kHintSeconds;
}

void FigureViewerScreen::NextPose() {
  if (TwoPartActorD* figure = Figure.Get()) figure->NextPose();
}

// The entry's ListIndex is passed on as the figure's entry number. The hint timer restarts even
// when there is no figure, but not for a widget that is no OptionRow.
void FigureViewerScreen::OnEntryChosen(Widget* widget) {
  auto* entry = CastObject<OptionRow>(widget);
  TwoPartActorD* figure = Figure.Get();
  if (!entry) return;
  if (figure) figure->SelectEntry(entry->ListIndex);
  HintTimeLeft = kHintSeconds;
}

// An index outside PoseAnimations leaves the current pose playing; only the hint timer restarts.
void FigureViewerScreen::OnPoseChosen(Widget* widget) {
  auto* entry = CastObject<OptionRow>(widget);
  TwoPartActorD* figure = Figure.Get();
  if (!entry) return;
  const int32_t index = entry->ListIndex;
  if (figure && index >= 0 && index < figure->PoseAnimations.Num()) {
    figure->PlayPose(index);
    figure->CurrentPose = index;
  }
  HintTimeLeft = kHintSeconds;
}

void FigureViewerScreen::ApplySelectedItem(GameWidgetBaseTwo* menu, OptionRow* entry) {
  (void)menu;
  OnEntryChosen(entry);
}

// Records the press for StepFrame, which applies it on each frame until the release. Returns true
// for a press and false for a release, as do the three handlers below.
bool FigureViewerScreen::OnSpinLeft(bool released) {
  SpinLeftHeld = released ? 0 : 1;
  HintTimeLeft = kHintSeconds;
  return SpinLeftHeld != 0;
}
bool FigureViewerScreen::OnSpinRight(bool released) {
  SpinRightHeld = released ? 0 : 1;
  HintTimeLeft = kHintSeconds;
  return SpinRightHeld != 0;
}
bool FigureViewerScreen::OnClimbUp(bool released) {
  ClimbUpHeld = released ? 0 : 1;
  HintTimeLeft = kHintSeconds;
  return ClimbUpHeld != 0;
}
bool FigureViewerScreen::OnClimbDown(bool released) {
  ClimbDownHeld = released ? 0 : 1;
  HintTimeLeft = kHintSeconds;
  return ClimbDownHeld != 0;
}

// The step and both limits grow with the squared horizontal distance to the figure, so a far
// camera climbs faster. Directly above the figure, d is 2 and a direction of 1 adds 4 before the
// limits apply. Direction may exceed 1 when it comes from a drag; 0 adds nothing but still applies
// the limits.
void FigureViewerScreen::StepClimbSpeed(int32_t direction) {
  HintTimeLeft = kHintSeconds;
  ScreenManager* manager = GetScreenManager();
  Actor* camera = manager ? manager->GetViewObject() : nullptr;
  TwoPartActorD* figure = Figure.Get();
  const float squared =
      figure && camera ? HorizontalDistanceSquared(figure->GetLocation(), camera->GetLocation()) : 0.0f;
  const float d = squared * kClimbDistanceFactor + 2.0f;
  const float s = static_cast<float>(direction) * 2.0f * d + ClimbSpeed;
  ClimbSpeed = s < d * kClimbLowFactor ? d * kClimbLowFactor : std::min(s, d * kClimbHighFactor);
}

void FigureViewerScreen::SetHintOpacity(float value) {
  if (Widget* panel = GetHintPanel()) panel->ColourAndOpacity = {1.0f, 1.0f, 1.0f, value};
}

// SpinSpeedLimit must not be negative, since std::clamp needs its lower bound to be no greater
// than its upper one.
void FigureViewerScreen::SpinBy(float amount) {
  TwoPartActorD* figure = Figure.Get();
  if (!figure) return;
  figure->SpinSpeed = std::clamp(figure->SpinSpeed + amount, -figure->SpinSpeedLimit, figure->SpinSpeedLimit);
}

void FigureViewerScreen::StartHintTween(float from, float to) {
  PerObjectEntryList* list = GetPerObjectEntryList(this);
  if (!list) {
    SetHintOpacity(to);  // no tween list: the end value at once
    return;
  }
  static const NameValue entryName("FigureViewerHint");
  // The duration is the size of the opacity change, which keeps the pace the same from a
  // half-faded start: 0.25 to 1 takes 0.75 seconds.
  AddValueCallbackEntry(list, this, &FigureViewerScreen::SetHintOpacity, entryName, from, to, std::fabs(to - from),
                        PerObjectEntryList::kCurveEaseInOut, 0);
}

// Gathers the input and leaves the work to StepFrame, which gets plain values. Without a player
// control it still runs with zeros, so the hint timer goes on counting.
void FigureViewerScreen::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  PlayerControl* control = FirstControl(this);
  bool dragging = false;
  float dx = 0.0f, dy = 0.0f, zoom = 0.0f;
  if (control) {
    dragging = control->TestKeyStateHeld(NameValue(kDragKeyA)) || control->TestKeyStateHeld(NameValue(kDragKeyB));
    dx = control->GetInputAxisValue(NameValue(kMouseXAxis));
    dy = control->GetInputAxisValue(NameValue(kMouseYAxis));
    zoom = control->GetInputAxisValue(NameValue(kZoomAxis));
  }
  StepFrame(deltaSeconds, dragging, dx, dy, zoom);
}

// Dragging and the hint are handled even while a transition runs; held buttons, camera height and
// zoom wait for a figure and ControlsEnabled.
void FigureViewerScreen::StepFrame(float f, bool dragging, float dx, float dy, float zoomAxis) {
  TwoPartActorD* figure = Figure.Get();
  if (figure && dragging) {
    // The cast drops the fraction, so spin from a drag comes in whole steps: a product of 2.7
    // gives two, 0.9 gives none.
    SpinBy(-static_cast<float>(static_cast<int32_t>(dx * f * kDragSpinFactor)) * kSpinStep);
    // Runs on each dragged frame even when the direction comes out as 0, and so keeps the hint
    // timer full for as long as the drag lasts.
    StepClimbSpeed(static_cast<int32_t>(dy * f * kDragClimbFactor * (Invert ? -1.0f : 1.0f)));
  }
  if (HintTimeLeft > 0.0f) {
    Widget* panel = GetHintPanel();
    const float o = panel ? panel->GetRenderOpacity() : 0.0f;
    // HintShown limits this to one fade-in per showing; input that refills the timer meanwhile
    // only extends it.
    if (!HintShown) {
      StartHintTween(o, 1.0f);
      HintShown = 1;
    }
    HintTimeLeft -= f;
    if (HintTimeLeft <= 0.0f) {
      StartHintTween(panel ? panel->GetRenderOpacity() : 0.0f, 0.0f);
      HintShown = 0;
    }
  }
  if (!figure || !ControlsEnabled) return;
  if (SpinLeftHeld) SpinBy(-kSpinStep);
  if (SpinRightHeld) SpinBy(kSpinRightStep);
  if (ClimbUpHeld) StepClimbSpeed(1);
  if (ClimbDownHeld) StepClimbSpeed(-1);
  ScreenManager* manager = GetScreenManager();
  Actor* camera = manager ? manager->GetViewObject() : nullptr;
  if (!camera) return;
  // The speed is scaled rather than cleared, so the climb carries on after the button is released.
  ClimbSpeed *= kClimbDecay;
  Vector3 location = camera->GetLocation();
  const float proposed = location.z + ClimbSpeed * f;
  const float meshHeight = figure->Figure ? figure->Figure->GetWorldLocation().z : figure->GetLocation().z;
  // The lower limit is measured from the mesh part and the upper one from the bounds part, each
  // falling back on the figure's own height when the part is missing. Bounds at height 100 with a
  // smallest half extent of 30 put the upper limit at 130.
  const float lowest = meshHeight + kLowestAboveMesh;
  const float offset = figure->Bounds ? figure->Bounds->GetWorldLocation().z : figure->GetLocation().z;
  const float highest = BoundsLift(figure) + offset;
  if (proposed < lowest || proposed > highest) {
    ClimbSpeed = 0.0f;  // climbing into a limit stops the climb
  } else {
    location.z = proposed;
  }
  camera->SetLocation(location);
  // The sign is turned because a positive axis value should shorten the arm.
  const float wish = -zoomAxis;
  ZoomSpeed = std::clamp(ZoomSpeed + wish * kZoomRate * f, kZoomSpeedLow, kZoomSpeedHigh) * kZoomDecay;
  // Input against the current motion stops it at once: with a speed of 3 left from zooming out, a
  // negative wish gives 0 instead of having to wear the 3 down first.
  if ((ZoomSpeed > 0.0f && wish < 0.0f) || (ZoomSpeed < 0.0f && wish > 0.0f)) ZoomSpeed = 0.0f;
  // kZoomRate is both the acceleration above and the shortest arm length here, so changing it
  // alters both.
  if (CameraArmComponent* arm = GetCameraArm())
    arm->SetArmDistance(std::clamp(arm->GetArmDistance() + ZoomSpeed, kZoomRate, kFarthestArm));
  // Measured after the height and arm changes. Outside the band the zoom stops and the camera
  // keeps its rotation; close to the figure's vertical axis, a tiny sideways move would swing the
  // yaw widely.
  const float horizontal = std::sqrt(HorizontalDistanceSquared(camera->GetLocation(), figure->GetLocation()));
  if (horizontal < kNearestView || horizontal > kFarthestView) {
    ZoomSpeed = 0.0f;
  } else {
    camera->SetRotation(LookAt(camera->GetLocation(), figure->GetLocation()));
  }
}

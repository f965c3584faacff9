#pragma once
// FigureViewerScreen: a menu screen that shows a display figure standing on a stage in the world.
// It spawns the figure of its class on the stage, lists the figure's rows in a child menu, lets
// the player choose a row or a pose, spin the figure, move the screen manager's view object up and
// down and zoom its camera arm, and fades itself in over the open menu and out again through the
// manager's transition progress. A hint panel shows for 5 seconds after every input. The figure
// lives only while the screen is open. Game thread.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class Actor;
class CameraArmComponent;
class OptionRow;
class TwoPartActorD;
struct ClassRecord;

// The viewer's entry list: it shows the figure's selected row as its active entry, and the first
// axis goes on to the viewer (its parent) rather than stepping the list.
class FigureViewerEntryList : public GameWidgetBaseTwo {
  GW_CLASS(FigureViewerEntryList, GameWidgetBaseTwo)

 public:
  void RefreshEntries() override;
  // Backing out of the list makes the viewer (its parent) the root menu's active screen.
  bool ActivateParentMenuEntry() override;
  void OnPrimaryNegative(bool released) override;
  void OnPrimaryPositive(bool released) override;
};

class FigureViewerScreen : public GameWidgetBase {
  GW_CLASS(FigureViewerScreen, GameWidgetBase)

 public:
  // Our choices of the fixed names: the child widgets, the stage's tag, the actions the screen
  // binds, the drag keys, the mouse and zoom axes and the manager's tracked-entry keys.
  static inline const char* const kWidgetClassName = "FigureViewer";
  static inline const char* const kEntryListName = "EntryList";
  static inline const char* const kHintPanelName = "HintPanel";
  static inline const char* const kStageTag = "FigureStage";
  static inline const char* const kNextPoseAction = "FigureNextPose";
  static inline const char* const kToggleListAction = "FigureToggleList";
  static inline const char* const kSwallowedAction = "Pause";
  static inline const char* const kDragKeyA = "LeftMouseButton";
  static inline const char* const kDragKeyB = "RightMouseButton";
  static inline const char* const kMouseXAxis = "Turn";
  static inline const char* const kMouseYAxis = "LookUp";
  static inline const char* const kZoomAxis = "FigureZoom";
  static inline const char* const kOpenCameraKey = "FigureViewer";
  static inline const char* const kCloseCameraKey = "Main";
  // The stage is looked for within this distance of the screen's player (our choice: the whole
  // of a small stage set).
  static constexpr float kStageRadius = 100000.0f;
  static constexpr float kHintSeconds = 5.0f;
  // Our choices of the fixed factors. k1: the fade-out ends at the crossover.
  static constexpr float kFadeFactor = 2.0f;                // k1
  static constexpr float kClimbDistanceFactor = 0.00001f;   // k3
  static constexpr float kClimbLowFactor = -1.0f;           // k4
  static constexpr float kClimbHighFactor = 1.0f;           // k5
  static constexpr float kDragSpinFactor = 0.5f;            // k6
  static constexpr float kSpinStep = 10.0f;                 // k7
  static constexpr float kDragClimbFactor = 0.5f;           // k8
  static constexpr float kSpinRightStep = 10.0f;            // k9
  static constexpr float kClimbDecay = 0.9f;
  static constexpr float kLowestAboveMesh = 20.0f;          // k10
  static constexpr float kZoomRate = 10.0f;                 // k11 (also the nearest arm distance)
  static constexpr float kZoomSpeedLow = -50.0f;            // k12
  static constexpr float kZoomSpeedHigh = 50.0f;            // k13
  static constexpr float kZoomDecay = 0.9f;                 // k14
  static constexpr float kFarthestArm = 1000.0f;            // k15
  static constexpr float kNearestView = 50.0f;              // k16
  static constexpr float kFarthestView = 3000.0f;           // k17
  static constexpr float kClosedArmDistance = 300.0f;       // the arm's distance restored on close
  static constexpr float kCloseZoomSeconds = 0.5f;
  static constexpr uint8_t kDisabledState = 2;

  static inline const ScriptEvent<void()> CloseEvent{"CloseEvent"};

  void Open();
  void Close();
  void OnTransitionProgress(float progress);
  void SetFigureClass(ClassRecord* cls);
  void FillEntryList();
  GameWidgetBaseTwo* GetEntryList();
  Actor* GetStage();
  Widget* GetHintPanel();
  void ToggleEntryList();
  void NextPose();
  void OnEntryChosen(Widget* entry);
  void OnPoseChosen(Widget* entry);
  // The list's active-entry change: the row of the new active entry.
  void ApplySelectedItem(GameWidgetBaseTwo* menu, OptionRow* entry);
  bool OnSpinLeft(bool released);
  bool OnSpinRight(bool released);
  bool OnClimbUp(bool released);
  bool OnClimbDown(bool released);
  void StepClimbSpeed(int32_t direction);
  void SetHintOpacity(float value);
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // The frame's update after the base tick, with the frame's drag (mouse movement, when a drag
  // key is down) and zoom axis (the tick reads them; tests hand them in).
  void StepFrame(float deltaSeconds, bool dragging, float dx, float dy, float zoomAxis);
  CameraArmComponent* GetCameraArm() const;
  TwoPartActorD* GetFigure() const { return Figure.Get(); }

  // Members, in order.
  ClassRecord* EntryClass = nullptr;
  ClassRecord* FigureClass = nullptr;
  float HintTimeLeft = 0.0f;
  uint8_t Closing = 0;
  uint8_t CloseEventPending = 0;
  uint8_t SpinRightHeld = 0;
  uint8_t SpinLeftHeld = 0;
  uint8_t ClimbUpHeld = 0;
  uint8_t ClimbDownHeld = 0;
  uint8_t Invert = 0;
  float ClimbSpeed = 0.0f;
  uint8_t ControlsEnabled = 0;
  float ZoomSpeed = 0.0f;
  WeakObjectPtr<Widget> HintPanel;
  WeakObjectPtr<TwoPartActorD> Figure;
  WeakObjectPtr<Actor> Stage;
  WeakObjectPtr<GameWidgetBaseTwo> EntryList;
  uint8_t HintShown = 0;

 private:
  void SpinBy(float amount);
  void StartHintTween(float from, float to);
  void SetPlayerOverlayShown(bool shown);
};

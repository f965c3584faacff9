#pragma once
// ModeMenu: a menu whose mode decides whether it keeps an entry selected; mode 5 starts play.
// Starting goes through the hub's play state (MenuPlayState): the menu tells it whether the mode
// is 2, asks it for the start request and either queries the platform service first or starts
// play with the request (travel to the request's level).
// ItemFieldWidget: a field of floating items the player selects by direction or by clicking; the
// selected item floats toward its home position in front.
#include <cstdint>

#include "core/WideText.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/GameWidgetBaseTwo.h"


// What starting play needs: the level to travel to and whether the platform service must be
// asked first.
struct PlayStartRequest {
  NameValue Level;
  bool NeedsPlatformQuery = false;
};

// The hub's play state, the least the mode menu's steps need: it takes the answer of the menu's
// question, tells whether play can start and makes the start request. One per hub, made on
// first use under the hub.
class MenuPlayState : public ObjectBase {
  GW_CLASS(MenuPlayState, ObjectBase)

 public:
  static constexpr uint8_t kPlayMode = 5;
  static constexpr const char* kObjectName = "MenuPlayState";
  static MenuPlayState* ForHub(ObjectBase* hub);

  // Fires the answer handlers with {answer, kind} (int32 each).
  void Answer(int32_t answer, int32_t kind);
  void ReceiveAnswer(int32_t answer) { LastAnswer = answer; }
  uint8_t GetPlayMode() const { return kPlayMode; }
  // Ready when there is a level to start on.
  bool IsReady() const;
  void SetModeTwo(bool on) { ModeTwo = on ? 1 : 0; }
  PlayStartRequest MakeStartRequest() const;

  NamedBindingList AnswerHandlers;
  WeakObjectPtr<ObjectBase> Hub;  // the WorldHub
  int32_t LastAnswer = -1;
  uint8_t ModeTwo = 0;
};

class ModeMenu : public GameWidgetBaseTwo {
  GW_CLASS(ModeMenu, GameWidgetBaseTwo)

 public:
  static inline const ScriptEvent<void(uint8_t, uint8_t)> ModeChangedEvent{"ModeChangedEvent", {"NewMode", "OldMode"}};

  void SetMenuMode(uint8_t mode);
  void OnShown() override;
  void OnAnswer(int32_t answer, int32_t kind);
  void OnStartRequested();
  void StartPlay();
  // The hub's play state (null without a hub).
  MenuPlayState* GetPlayState();

  uint8_t Mode = 0;
  WeakObjectPtr<ObjectBase> Hub;  // the WorldHub
  uint8_t Listen = 0;

 private:
  void ApplyModeRule();
  void RequestStart(MenuPlayState* state);
};

class ItemFieldWidget : public FloatingItemField {
  GW_CLASS(ItemFieldWidget, FloatingItemField)

 public:
  // The selected item's motion and its place in front (our choices for the depth factor and the
  // random range; speeds as given).
  static constexpr float kSelectedSpeed = 1500.0f, kSelectedAcceleration = 500.0f;
  static constexpr float kRestingSpeed = 300.0f, kRestingAcceleration = 200.0f;
  static constexpr float kFrontDepthFactor = 0.5f;

  void SelectItem(TunedPanelWidget* item);
  void OnItemClicked(Widget* widget);
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);
  void HandleSecondaryPositive(bool released);
};

#include "game/framework/GameWidgetBase.h"

#include "game/central/CentralAccess.h"
#include "game/framework/MessageMenu.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/WidgetGeometry.h"

ScreenManager* GameWidgetBase::GetScreenManager() {
  if (!IsObjectUsable(ScreenManagerObject(Manager))) Manager = ::GetScreenManager(this);
  return Manager;
}

void GameWidgetBase::Show() {
  ScreenManager* manager = GetScreenManager();
  if (manager) {
    SetScreenManagerCurrentWidget(manager, this);
    // A message screen up on the screen defers the show of any other widget: it is shown again
    // once the message hides. (A message screen made but never put up does not count, and never
    // defers its own show.)
    if (MessageMenu* message = LiveWidget(GetScreenManagerMessageScreen(manager));
        message && message != this && message->ToolkitStateQuery(0))
      return;
  }
  StoredOpacity = GetColour().A;
  SetRenderOpacity(0.0f);
  if (!TestStateB() && AddToScreenFlag) AddToScreen(ZOrder);
  SetVisibility(WidgetVisibility_Shown);
  ShownPending = 1;
  GeometryReported = 0;
  StartPending = 1;
}

void GameWidgetBase::ShowWithFade(float fadeSeconds) {
  FadeDuration = FadeTimeLeft = fadeSeconds;
  Show();
}

void GameWidgetBase::OnShown() {
  if (FadeTimeLeft <= 0.0f) SetRenderOpacity(StoredOpacity);
  ScreenManager* manager = GetScreenManager();
  if (manager && GetScreenManagerCurrentWidget(manager) == this) SetScreenManagerCurrentWidget(manager, nullptr);
}

void GameWidgetBase::HideAndPrompt() {
  SetRenderOpacity(StoredOpacity);
  SetVisibility(WidgetVisibility_Collapsed);
  ShownPending = 0;
  if (!QueryOpenMenuBackEvent.Raise(this)) return;
  ScreenManager* manager = GetScreenManager();
  MessageMenu* message = manager ? ShowScreenManagerMessage(manager, WideText()) : nullptr;
  if (!message) return;
  BindWeakMember(message->FirstAnswer, this, &GameWidgetBase::RaiseFirstAnswer);
  BindWeakMember(message->SecondAnswer, this, &GameWidgetBase::RaiseSecondAnswer);
}

void GameWidgetBase::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  ScreenPosition = geometry.Position;
  CachedDesiredSize = geometry.Size;
  if (ShownPending && GeometryReported) {
    ShownPending = 0;
    ShownEvent.Raise(this);
    OnShown();
  }
  if (SettledFlag) {
    if (StartPending) {
      StartPending = 0;
      StartedEvent.Raise(this);
    }
    if (!GeometryReported) GeometryReported = 1;
    if (FadeTimeLeft > 0.0f) {
      SetRenderOpacity(1.0f - FadeTimeLeft / FadeDuration);
      FadeTimeLeft = FadeTimeLeft - deltaSeconds > 0.0f ? FadeTimeLeft - deltaSeconds : 0.0f;
    }
  }
  SettledFlag = 1;
}

GW_DESCRIBE_CLASS(GameWidgetBase, d) {
  d.Member("ZOrder", &GameWidgetBase::ZOrder)
      .Member("ApplyOwnerFont", &GameWidgetBase::ApplyOwnerFont)
      .Member("AddToScreenFlag", &GameWidgetBase::AddToScreenFlag)
      .Member("StoredOpacity", &GameWidgetBase::StoredOpacity)
      .Member("ParentWidget", &GameWidgetBase::ParentWidget);
  d.Event(GameWidgetBase::StartedEvent)
      .Event(GameWidgetBase::ShownEvent)
      .Event(GameWidgetBase::FirstAnswerEvent)
      .Event(GameWidgetBase::SecondAnswerEvent)
      .Event(GameWidgetBase::QueryOpenMenuBackEvent)
      .Event(GameWidgetBase::ScreenDeactivatedEvent)
      .Event(GameWidgetBase::FireConfirmEvent)
      .Event(GameWidgetBase::FireBackEvent)
      .Event(GameWidgetBase::FirePrimaryNegativeEvent)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent)
      .Event(GameWidgetBase::FireSecondaryNegativeEvent)
      .Event(GameWidgetBase::FireSecondaryPositiveEvent);
}

// The screen manager's single screens: the side screen shown while a level changes, the notice
// screen, the list popup and the status screen, and forgetting an object everywhere.
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/WorldHub.h"
#include "game/screens/MessageMenu.h"
#include "runtime/world/Actor.h"
#include "runtime/ui/Widget.h"
#include "game/screens/AnimatedWidget.h"
#include "game/screens/ListPopupWidget.h"
#include "game/screens/NoticeDataScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SideScreenWidget.h"

GameWidgetBase* ScreenManager::RecreateSideScreen(bool useValue, float fadeSeconds) {
  if (GameWidgetBase* old = LiveWidget(SideScreen)) old->RemoveWidgetFromParent();
  SideScreen = nullptr;
  auto* screen = CastObject<SideScreenWidget>(
      MakeWidgetForFirstPlayer(ClassIfDerived(SideScreenClass, SideScreenWidget::StaticClass())));
  if (!screen) return nullptr;
  SideScreen = screen;
  // The texts queued for the side screen are its entries.
  if (QueuedTexts.Num() > 0) {
    screen->EntryTexts = QueuedTexts;
    QueuedTexts.Empty();
  }
  screen->Start(useValue ? SideScreenValue : -1, fadeSeconds, true);
  return screen;
}

void ScreenManager::SetOrRemoveTimedChild(float seconds) {
  GameWidgetBase* side = LiveWidget(SideScreen);
  if (!side) return;
  if (seconds > 0.0f) {
    if (auto* screen = CastObject<SideScreenWidget>(side)) {
      screen->StartFadeOut(seconds);
      return;
    }
  }
  side->RemoveWidgetFromParent();
  SideScreen = nullptr;
}

GameWidgetBase* ScreenManager::ShowNoticeScreen(NameValue data) {
  auto* notice = CastObject<NoticeDataScreenWidget>(LiveWidget(NoticeScreen));
  if (!notice) {
    static const NameValue name(NoticeScreenName);
    notice = CastObject<NoticeDataScreenWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
    if (!notice) return nullptr;
    NoticeScreen = notice;
  }
  notice->Data = data;
  notice->Show();
  return notice;
}

void ScreenManager::CloseListPopup() {
  GameWidgetBase* list = LiveWidget(ListPopup);
  if (!list) return;
  if (!LiveWidget(PromptScreen) && !LiveWidget(RootMenu)) HidePlayerOverlay();
  list->RemoveWidgetFromParent();
  ListPopup = nullptr;
}

GameWidgetBase* ScreenManager::SetStatusScreenVisible(bool visible) {
  if (!visible) {
    if (GameWidgetBase* status = LiveWidget(StatusScreen)) status->RemoveWidgetFromParent();
    StatusScreen = nullptr;
    return nullptr;
  }
  if (GameWidgetBase* status = LiveWidget(StatusScreen)) return status;
  static const NameValue name(StatusScreenName);
  auto* status = CastObject<AnimatedWidget>(MakeWidgetInOwnersWorld(FindWidgetClass(name)));
  StatusScreen = status;
  if (!status) return nullptr;
  status->Control = GetLocalPlayerControl(Owner);
  status->Show();
  return status;
}

void ScreenManager::ClearReferencesTo(const ObjectBase* object) {
  if (!object) return;
  auto clear = [object](auto*& member) {
    if (static_cast<const ObjectBase*>(member) == object) member = nullptr;
  };
  clear(OpenMenu);
  clear(RootMenu);
  clear(PreviousScreen);
  clear(SpareRowRef);
  clear(CurrentWidget);
  clear(SideScreen);
  clear(NoticeScreen);
  clear(NamedScreen);
  clear(TimedOverlay);
  clear(PromptScreen);
  clear(Backdrop);
  clear(MessageScreen);
  clear(ListPopup);
  clear(MenuOverlay);
  clear(OwnerFont);
  clear(SelectedTrackedEntry);
  clear(ViewObject);
  clear(StatusScreen);
  clear(PauseMenu);
  clear(ListPanel);
  clear(StartScreen);
  clear(ExtraObject);
  clear(ExtraWidget);
  for (int32_t i = OpenScreens.Num() - 1; i >= 0; --i)
    if (OpenScreens[i] == object) OpenScreens.RemoveAt(i);
  for (int32_t i = History.Num() - 1; i >= 0; --i)
    if (History[i] == object) History.RemoveAt(i);
  for (int32_t i = TrackedEntries.Num() - 1; i >= 0; --i)
    if (TrackedEntries[i] == object) TrackedEntries.RemoveAt(i);
  for (int32_t i = FlightWaypoints.Num() - 1; i >= 0; --i)
    if (FlightWaypoints[i] == object) FlightWaypoints.RemoveAt(i);
  for (ScreenManagerPopupRecord& record : PopupQueue)
    if (record.Widget == object) record.Widget = nullptr;
  if (Continuation.Target == object) Continuation.Target = nullptr;
}

void SetFractionClamped(ScreenManager* manager, float value) {
  if (manager) manager->SetFraction(value);
}

void CloseSideScreen(ScreenManager* manager) {
  if (manager) manager->SetOrRemoveTimedChild(0.0f);
}

// The screen steps and class look-ups the widget classes reach through CentralAccess.h.
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/framework/LinkedViewObject.h"
#include "game/library/ObjectPaths.h"
#include "game/central/WorldHub.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/ScreenManager.h"
#include "runtime/assets/ClassObjectPath.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

// A null manager answers false, which the caller cannot tell from a back action that returned
// false.
bool RouteScreenManagerBack(ScreenManager* manager) { return manager && manager->RouteBackAction(); }
bool RouteScreenManagerSecondaryNegative(ScreenManager* manager, bool released) {
  return manager && manager->RouteSecondaryNegative(released);
}
void HideScreenManagerPrompt(ScreenManager* manager) {
  if (manager) manager->SetPromptScreenVisible(false, DisplayText(), 0);
}
void CloseScreenManagerSideScreen(ScreenManager* manager) {
  if (manager) CloseSideScreen(manager);
}
void OpenScreenManagerTimedOverlay(ScreenManager* manager, float time) {
  if (!manager) return;
  manager->ShowTimedOverlay(time);
  manager->RecreateSideScreen(true, 0.0f);
}
ClassRecord* LoadDataClassByObjectPath(const WideText& path, std::u16string_view suffix, const ClassRecord* requiredBase) {
  // A path that fails this check returns null before any class path is built or load tried.
  if (!IsSafeObjectPath(path.View())) return nullptr;
  WideText classObjectPath = MainObjectPathOf(path.View());
  // The suffix goes straight onto the end: a main object path /Data/ui/Menu.Menu with suffix _X
  // becomes /Data/ui/Menu.Menu_X.
  classObjectPath = WideText(std::u16string(classObjectPath.View()) + std::u16string(suffix));
  return LoadClassByClassObjectPath(classObjectPath, suffix, requiredBase);
}
LinkedViewObject* GetControlLinkedView(LocalPlayerControl* control) {
  return control ? control->LinkedView.Get() : nullptr;
}
void RemoveTopOverlayTextEntries(ObjectBase* context, int32_t count) {
  PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(context);
  // A negative count must stop here, as it would pass the clamp below and put the start index
  // beyond the end of the list.
  if (!overlay || count <= 0) return;
  DynamicArray<TimedTextEntry>& list = overlay->TimedTextEntries;
  // Top means the end of the list. With 5 entries, a count of 2 removes 2 from index 3, and a
  // count of 9 is cut to 5 and removes from index 0.
  const int32_t removed = count < list.Num() ? count : list.Num();
  PlayerScreenOverlay::RemoveTextEntries(list, list.Num() - removed, removed, true);
}
void SetCharacterAnimationMode(ObjectBase* character, uint8_t mode) {
  if (CharacterAnimationLogic* logic = GetAnimationLogic(CastObject<Character>(character))) logic->SetAnimationLogicMode(mode);
}
bool IsControlKeyHeld(ObjectBase* context, NameValue key) {
  LocalPlayerControl* control = GetLocalPlayerControl(context);
  return control && control->TestKeyStateHeld(key);
}
void RunScreenManagerPendingCallable(ScreenManager* manager) {
  if (!manager || !manager->PendingCallable) return;
  // The callable leaves the member before it runs, so it can set a new pending callable without
  // that being cleared afterwards, and a nested call cannot run it twice. The explicit null is
  // needed because a moved-from std::function has an unspecified state.
  std::function<void()> callable = std::move(manager->PendingCallable);
  manager->PendingCallable = nullptr;
  callable();
}
bool HandToCategoryScreen(GameWidgetBase* parent, Widget* widget) {
  auto* screen = CastObject<CategoryScreenBase>(parent);
  if (!screen) return false;
  screen->OnEntryChosen(widget);
  // True means only that the parent was a category screen and got the widget; the result says
  // nothing about what the screen did with it.
  return true;
}
void SetHubStateFlag(ObjectBase* context, bool on) {
  if (WorldHub* hub = GetWorldHub(context)) hub->StateFlag = on ? 1 : 0;
}
// The pointer leads to the hub's own array, so changes through it change the hub, and it must not
// be kept beyond the hub's life. Null means no hub, while an empty list is still non-null.
DynamicArray<WeakObjectPtr<Actor>>* GetHubMenuObjects(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  return hub ? &hub->MenuObjects : nullptr;
}
ObjectBase* GetFirstControlledCharacter(ObjectBase* context) {
  World* world = context ? context->GetWorld() : nullptr;
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  // Null covers a missing context, world, control or character alike.
  return control ? control->GetControlledCharacter() : nullptr;
}

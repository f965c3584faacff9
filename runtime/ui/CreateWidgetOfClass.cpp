/*
 * Makes a widget from its class record and takes it through set-up in a fixed order: owner
 * context, child tree, the caller's prepare function, then initialisation. The other creation
 * functions differ only in which owner and player they pass on to CreateWidgetUnder.
 */
#include "runtime/ui/CreateWidgetOfClass.h"

#include "runtime/object/Objects.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/WidgetClassTree.h"

Widget* CreateWidgetUnder(ClassRecord* cls, ObjectBase* owner, NameValue name, ObjectBase* worldContext,
                          ObjectBase* playerControl, const std::function<void(Widget*)>& prepare) {
  // The chain test is what makes the static_cast below valid.
  if (!cls || cls->IsAbstract() || !ClassRecordChainTest(cls, Widget::StaticClass())) return nullptr;
  auto* widget = static_cast<Widget*>(CreateObject(cls, owner, name));
  if (!widget) return nullptr;
  // The class's children section was read while its object was made: a faulty tree makes none.
  if (IsWidgetClassTreeBroken(cls)) {
    Destroy(widget);
    return nullptr;
  }
  UiApplication* app = UiApplication::Find();
  // Without an application the player index falls back to 0.
  const int32_t playerIndex = app ? app->ResolvePlayerIndex(playerControl) : 0;
  widget->SetOwnerContext(worldContext ? worldContext : playerControl, playerControl, playerIndex);
  // Only a UserWidget gets its class's child tree built and is registered as live; other widgets
  // go straight on.
  if (auto* user = CastObject<UserWidget>(widget)) {
    if (const WidgetTreeNode* tree = FindWidgetClassTree(cls)) BuildWidgetTree(user, *tree);
    UiApplication::Get().RegisterLiveWidget(user);
  }
  // Runs once the children exist but before initialisation, so what it sets is already in place
  // when RunInitialize runs.
  if (prepare) prepare(widget);
  widget->BaseHandlerE();
  widget->RunInitialize();
  return widget;
}

Widget* CreateWidgetOfClass(ClassRecord* cls, int32_t reserved, ObjectBase* worldContextOwner, ObjectBase* playerControl) {
  (void)reserved;
  // The player control is preferred as owner; the world context owner is used only when there is
  // none.
  return CreateWidgetUnder(cls, playerControl ? playerControl : worldContextOwner, NameValue(), worldContextOwner,
                           playerControl);
}

Widget* CreateWidgetForPlayer(ClassRecord* cls, ObjectBase* playerControl) {
  return CreateWidgetOfClass(cls, 0, nullptr, playerControl);
}

Widget* CreateWidgetInOwnersWorld(ClassRecord* cls, ObjectBase* worldContextOwner) {
  return CreateWidgetOfClass(cls, 0, worldContextOwner, nullptr);
}

Widget* CreateWidgetForFirstLocalPlayer(ClassRecord* cls, ObjectBase* worldContextOwner) {
  // Player index 0 is the first local player until the world gives its player control here.
  return CreateWidgetOfClass(cls, 0, worldContextOwner, nullptr);
}

ClassRecord* FindWidgetClassByName(const char* name) {
  ClassRecord* cls = FindClassByName(NameValue(name));
  return ClassRecordChainTest(cls, Widget::StaticClass()) ? cls : nullptr;
}

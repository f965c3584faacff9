/*
 * Free helpers that screens call for joining texts, running guarded callbacks and walking menus.
 * The two walks follow different links: the class search goes through widget children down to a
 * depth limit, while the handler binding follows each menu's ChildWidgets and remembers the menus
 * it has visited. Their recursive parts are private to this file and are entered through the
 * public functions below them.
 */
#include "game/screens/ScreenOperations.h"

#include "game/base/KeyedText.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/ui/Widget.h"

WideText JoinKeyedTexts(const DynamicArray<WideText>& texts) {
  WideText joined;
  for (int32_t i = 0; i < texts.Num(); ++i) {
    // The separator goes before each text but the first, so three texts get two separators and an
    // empty array gives an empty text.
    if (i > 0) joined.Append(kJoinSeparator);
    joined.Append(MakeKeyedText(texts[i]).GetText().View());
  }
  return joined;
}

const DisplayText& GetEmptyDisplayText() {
  static const DisplayText empty;
  return empty;
}

bool ExecuteBoolDelegateIfBound(const DelegateBinding<bool()>& delegate) {
  const auto* instance = delegate.GetInstance();
  if (!instance || !instance->CanExecute()) return false;
  return instance->Execute();
}

namespace {
GameWidgetBaseTwo* FindInChildren(ClassRecord* menuClass, Widget* root, int32_t depth) {
  // The search starts at depth 0 and reads children up to depth 64, so a match can lie at most 65
  // levels below the root.
  if (!root || depth > 64) return nullptr;
  DynamicArray<Widget*> children;
  root->ForEachChild([&children](Widget* child) { children.Add(child); });
  // Direct children are compared before descending: with children A and B, B itself wins over a
  // match inside A.
  for (Widget* child : children)
    if (child && child->GetClass() == menuClass) return CastObject<GameWidgetBaseTwo>(child);
  for (Widget* child : children)
    if (GameWidgetBaseTwo* found = FindInChildren(menuClass, child, depth + 1)) return found;
  return nullptr;
}

void BindTree(ObjectBase* owner, NameValue handler, GameWidgetBaseTwo* menu, DynamicArray<GameWidgetBaseTwo*>& seen) {
  // The visited check stops the recursion when menus list each other; null covers expired children
  // and failed casts.
  if (!menu || seen.Find(menu) >= 0) return;
  seen.Add(menu);
  AddUniqueDynamicBinding(menu->OnActiveEntryChanged, owner, handler);
  for (const WeakObjectPtr<GameWidgetBase>& child : menu->ChildWidgets)
    BindTree(owner, handler, CastObject<GameWidgetBaseTwo>(child.Get()), seen);
}
}  // namespace

GameWidgetBaseTwo* FindMenuOfClassInTree(ClassRecord* menuClass, Widget* root) {
  if (!menuClass || !ClassDerivesFrom(menuClass, GameWidgetBaseTwo::StaticClass())) return nullptr;
  return FindInChildren(menuClass, root, 0);
}

void BindActiveEntryChangedInTree(ObjectBase* owner, NameValue handler, GameWidgetBaseTwo* menu) {
  DynamicArray<GameWidgetBaseTwo*> seen;
  BindTree(owner, handler, menu, seen);
}

bool IsShownWithPositiveOpacity(const Widget* widget) {
  return widget && widget->GetRenderOpacity() > 0.0f && widget->IsVisible();
}

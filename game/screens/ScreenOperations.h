#pragma once
// Small operations the screens share: joining keyed texts, the one empty display text, running a
// bound boolean callable, menu-tree walks and a visibility test.
#include "core/DelegateBinding.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/DisplayText.h"

class GameWidgetBase;
class GameWidgetBaseTwo;
class ObjectBase;
class Widget;
struct ClassRecord;

// Between two joined texts (two characters, our choice); nothing after the last.
inline constexpr const char16_t* kJoinSeparator = u", ";
WideText JoinKeyedTexts(const DynamicArray<WideText>& texts);
// A static empty display text, made once.
const DisplayText& GetEmptyDisplayText();
// False when nothing is bound or the bound object is gone; else the callable's answer.
bool ExecuteBoolDelegateIfBound(const DelegateBinding<bool()>& delegate);
// The first widget of exactly the class among the root's children, then depth first in each
// child's subtree; null for a class that is not a menu class.
GameWidgetBaseTwo* FindMenuOfClassInTree(ClassRecord* menuClass, Widget* root);
// Adds the owner's handler (by name) to the menu's active-entry list and to those of every menu
// below it.
void BindActiveEntryChangedInTree(ObjectBase* owner, NameValue handler, GameWidgetBaseTwo* menu);
// Visible and drawn with an opacity above 0.
bool IsShownWithPositiveOpacity(const Widget* widget);

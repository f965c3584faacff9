#pragma once
// Making widgets of a class. The four-argument form is the one all others call: a widget of the
// class (runs the member defaults and, for user widgets, builds the named-child tree of the class,
// then BaseHandlerE and BaseInitialize), owned by the player control when one is given, else by
// the world-context owner, else by the temporary package. Null for a null class, one that is not
// a widget class, and an abstract class. Callers class-test the result.
#include <cstdint>

#include "core/StdFunction.h"
#include "runtime/object/NameValue.h"

class ObjectBase;
class Widget;
struct ClassRecord;

Widget* CreateWidgetOfClass(ClassRecord* cls, int32_t reserved, ObjectBase* worldContextOwner, ObjectBase* playerControl);
// For the player control (its world is the widget's world).
Widget* CreateWidgetForPlayer(ClassRecord* cls, ObjectBase* playerControl);
// In the owner's world, with no player (player index 0).
Widget* CreateWidgetInOwnersWorld(ClassRecord* cls, ObjectBase* worldContextOwner);
// For the first local player: the resolver of the widget application gives index 0 to it.
Widget* CreateWidgetForFirstLocalPlayer(ClassRecord* cls, ObjectBase* worldContextOwner);
// The common step: a widget of the class under owner with the name (none: a unique one) for the
// world context and player; prepare runs after the member defaults and the tree, before
// BaseHandlerE and BaseInitialize (the tree builder applies a child's own defaults there).
Widget* CreateWidgetUnder(ClassRecord* cls, ObjectBase* owner, NameValue name, ObjectBase* worldContext,
                          ObjectBase* playerControl, const std::function<void(Widget*)>& prepare = {});
// The widget class of that name (native or data-defined), null when unknown or not a widget.
ClassRecord* FindWidgetClassByName(const char* name);

#pragma once
// The tuning component's view widget and the widgets it hosts. TuningViewWidget registers itself
// with the local player control's tuning component when built, shows one object at a time
// (SetDisplayedObject) and keeps a host view; ShowHostedWidget puts a hosted widget, centred, on
// a host view's panel. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"

class Panel;
struct ClassRecord;

// A widget a host view shows for an owner (a hint trigger, say): the values it was shown with.
class HostedWidget : public GameWidgetBase {
  GW_CLASS(HostedWidget, GameWidgetBase)

 public:
  WeakObjectPtr<ObjectBase> HostOwner;
  uint64_t HostedValue = 0;
  float HostScale = 1.0f;
  ClassRecord* HostedClass = nullptr;
  uint8_t HostedByteA = 0;
  uint8_t HostedByteB = 0;
};

class HostViewWidget : public GameWidgetBase {
  GW_CLASS(HostViewWidget, GameWidgetBase)

 public:
  // Our choice: the child panel that receives hosted widgets.
  static inline const char* const kPanelName = "HostPanel";

  void BaseHandlerA() override;

  WeakObjectPtr<HostedWidget> CurrentWidget;
  float HostScale = 1.0f;
  WeakObjectPtr<Panel> HostPanel;
};

class TuningViewWidget : public GameWidgetBase {
  GW_CLASS(TuningViewWidget, GameWidgetBase)

 public:
  // Our choice: the child that is the view's host view.
  static inline const char* const kHostViewName = "HostView";

  // Registers with the tuning component and finds its host view.
  void BaseHandlerA() override;
  // Stores a different object and marks the view dirty; the same object changes nothing.
  void SetDisplayedObject(ObjectBase* object);

  WeakObjectPtr<ObjectBase> DisplayedObject;
  uint8_t DisplayDirty = 0;
  WeakObjectPtr<HostViewWidget> HostView;
};

// A widget of the class (class-tested as HostedWidget) made in the host's world, stored as the
// host's current widget with the owner, value, the host's scale, the class and the two bytes, and
// added to the host's panel centred both ways. Null (nothing shown) without host, class or panel.
HostedWidget* ShowHostedWidget(HostViewWidget* host, ClassRecord* cls, uint8_t a, uint8_t b, uint64_t value,
                               ObjectBase* owner);

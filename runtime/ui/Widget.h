#pragma once
// Widget: the root of the toolkit's reflected widget classes. A widget lives in the object table
// like any object, belongs to a world and a player (its owner context) and sits in at most one
// place at a time: a panel's slot, the root of a user widget's tree, or the player's screen.
//
// Lifecycle, in this order: the constructor and the class's member defaults; for a user widget the
// tree of named children (each child is made, initialised and added to its panel, so nested
// widgets are ready before their container); BaseHandlerE (property refresh); BaseInitialize, once.
// BaseHandlerA (set-up) runs once, the first time the widget is added to a screen or a panel.
// Every frame that is not idle, after the layout pass, Tick(geometry, unscaled delta) runs for each
// widget on a screen that is not collapsed (also while the game is paused). BaseHandlerB (close)
// runs when the widget leaves the screen or its panel; BaseTeardown once, when it is marked for
// destruction (after it left the screen). Overrides call their Super's step first.
//
// Removal and destruction are safe from inside Tick, input handlers and visits: walks take a
// snapshot of the children and skip widgets that left or are being destroyed.
#include <cstdint>

#include "core/InputReplyRecord.h"
#include "core/StdFunction.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/NativeWidget.h"
#include "runtime/ui/WidgetGeometry.h"
#include "runtime/ui/WidgetInputEvent.h"

class Panel;
class PanelSlot;
class UserWidget;
struct WidgetPaintContext;

class Widget : public ObjectBase {
  GW_CLASS(Widget, ObjectBase)

 public:
  Widget();
  ~Widget() override;

  // Reflected members (defaults by name in widget class files).
  uint8_t Visibility = WidgetVisibility_Visible;
  LinearColour ColourAndOpacity;
  WidgetVector2 RenderScale{1, 1};
  WidgetVector2 RenderTranslation;
  float RenderAngle = 0;  // degrees, clockwise
  WidgetVector2 RenderPivot{0.5f, 0.5f};
  float LayoutScale = 1;

  // Owner context: the world-context object and the player the widget belongs to (both weak).
  void SetOwnerContext(ObjectBase* worldContext, ObjectBase* playerControl, int32_t playerIndex);
  ObjectBase* GetWorldContext() const { return worldContext_.Get(); }
  ObjectBase* GetOwningPlayer() const { return player_.Get(); }
  int32_t GetPlayerIndex() const { return playerIndex_; }
  World* GetWorld() const override;

  // Visibility (codes in WidgetGeometry.h).
  virtual void SetVisibility(uint8_t code) { Visibility = code; }
  uint8_t GetVisibility() const { return Visibility; }
  bool IsVisible() const { return Visibility == 0 || Visibility == 3 || Visibility == 4; }
  bool TakesSpace() const { return Visibility != WidgetVisibility_Collapsed; }
  bool IsPainted() const { return IsVisible(); }
  bool IsSelfHitTestable() const { return Visibility == 0 || Visibility == 4; }

  // Colour and opacity; the render transform (paint only: no effect on the layout).
  void SetColour(float r, float g, float b, float a) { ColourAndOpacity = {r, g, b, a}; }
  void SetColour(const LinearColour& colour) { ColourAndOpacity = colour; }
  const LinearColour& GetColour() const { return ColourAndOpacity; }
  void SetRenderOpacity(float opacity) { ColourAndOpacity.A = opacity; }
  float GetRenderOpacity() const { return ColourAndOpacity.A; }
  void SetRenderScale(WidgetVector2 scale) { RenderScale = scale; }
  WidgetVector2 GetRenderScale() const { return RenderScale; }
  void SetVector2B(WidgetVector2 translation) { RenderTranslation = translation; }  // render translation
  WidgetVector2 GetRenderTranslation() const { return RenderTranslation; }
  void SetRenderAngle(float degrees) { RenderAngle = degrees; }
  void SetRenderPivot(WidgetVector2 pivot) { RenderPivot = pivot; }
  float GetFloatA() const { return LayoutScale; }  // the layout scale factor

  // The toolkit's yes/no state query (argument 0 is the one callers use): our choice, whether the
  // widget is shown and its top widget is on a screen.
  bool ToolkitStateQuery(int32_t argument) const;

  // Tree links.
  // Still answers while the slot is marked for destruction and not yet freed.
  PanelSlot* GetSlot() const;
  // The size held by the slot when it is a positionable (canvas) slot, else (0, 0).
  WidgetVector2 GetSlotSizeOrZero() const;
  Panel* GetParentPanel() const;
  // The panel holding this widget, or the user widget whose tree root it is; null at the top.
  Widget* GetParentWidget() const;
  // The nearest user widget above this widget (never the widget itself).
  UserWidget* GetContainingUserWidget() const;
  // The widget at the top of the chain of parents (the widget itself when it has no parent).
  Widget* GetRootWidget();

  // The first descendant of that name, in visit order, without entering nested user widgets'
  // trees (a nested user widget itself is found by its name). A miss is searched again next call.
  Widget* FindChildByName(NameValue name);
  // Visits every widget below this one (not the widget itself), nested user widgets' trees
  // included, parents before their children.
  void ForEachDescendant(const std::function<void(Widget*)>& visit);
  // The direct children: a panel's slot contents, a user widget's root.
  virtual void ForEachChild(const std::function<void(Widget*)>& visit) { (void)visit; }

  // Takes the widget off its panel, the user widget it is the root of, or the screen. The object
  // lives until it is destroyed.
  virtual void RemoveWidgetFromParent();

  // Puts the widget on its player's screen; a higher z-order lies above, equal ones in the order
  // they were added. A widget in a panel leaves it first; one already on the screen takes the new z.
  void AddToScreen(int32_t zOrder);
  // How a widget shown on its own (the -show-widget switch) comes on the screen: at z-order 0.
  // A kind with a show of its own overrides it.
  virtual void ShowOnItsOwn() { AddToScreen(0); }
  bool TestStateB() const { return onScreen_; }  // true while on the screen
  bool IsOnScreen() const { return onScreen_; }
  int32_t GetScreenZOrder() const { return screenZ_; }

  // Layout results of the latest pass.
  WidgetVector2 ReadPairA() const { return desiredSize_; }  // desired size
  WidgetVector2 GetDesiredSize() const { return desiredSize_; }
  const WidgetGeometry& GetCachedGeometry() const { return geometry_; }
  WidgetVector2 GetScaledWidgetPosition() const { return geometry_.Position; }
  WidgetVector2 GetScaledWidgetSize() const { return geometry_.Size; }
  // The layout runs every frame; this only records that a caller asked (kept for the callers).
  void InvalidateLayout() { ++layoutInvalidations_; }
  uint32_t GetLayoutInvalidations() const { return layoutInvalidations_; }

  // The layout pass: Measure fills the desired sizes bottom-up, Arrange the geometries top-down.
  void Measure();
  void Arrange(const WidgetGeometry& allotted);

  // Lifecycle hooks (base first in overrides).
  virtual void BaseInitialize() {}
  virtual void BaseHandlerA() {}
  virtual void Tick(const WidgetGeometry& geometry, float deltaSeconds) { (void)geometry, (void)deltaSeconds; }
  virtual void BaseHandlerB() {}
  virtual void BaseHandlerE() {}
  virtual void BaseTeardown() {}

  // Input handlers: answer a handled reply to stop the bubbling. The base answers unhandled.
  virtual InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event);
  virtual InputReplyRecord BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event);
  virtual InputReplyRecord BaseInputHandlerA(const WidgetGeometry& geometry, const WidgetPointerEvent& event);  // move
  virtual void BasePointerEnter(const WidgetGeometry& geometry, const WidgetPointerEvent& event) { (void)geometry, (void)event; }
  virtual void BasePointerLeave(const WidgetPointerEvent& event) { (void)event; }
  virtual InputReplyRecord BaseKeyHandlerA(const WidgetGeometry& geometry, const WidgetKeyEvent& event);  // down
  virtual InputReplyRecord BaseKeyHandlerB(const WidgetGeometry& geometry, const WidgetKeyEvent& event);  // up
  virtual void BaseFocusReceived() {}
  virtual void BaseFocusLost() {}
  virtual InputReplyRecord BaseWheelHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event);
  // The cursor over the widget; the default answer lets the parents decide.
  virtual uint8_t BaseCursorQuery(const WidgetGeometry& geometry, const WidgetPointerEvent& event) const;
  // The pointer capture the widget held was taken away (released, or taken by another widget).
  virtual void BaseCaptureLost();

  // What the widget paints itself (children are painted by the painter after it).
  virtual void Paint(WidgetPaintContext& context) const { (void)context; }
  // Whether the children are clipped to the widget's geometry (scroll containers).
  virtual bool ClipsChildren() const { return false; }

  // A widget marked for destruction leaves the screen at once (closing as a removal does), then
  // tears down.
  void OnMarkedForDestruction() override;

  // Native hosting: a kind drawn by a native widget makes it here (empty: the widget is its own).
  // It is made when the widget is initialised (or first laid out); while it exists the layout,
  // ticks, paint and pointer events of the widget go through it.
  virtual SharedHolder<NativeWidget> CreateNativeWidget() { return {}; }
  // Makes the hosted native widget afresh; Release lets it go (setters push only while it exists).
  void RebuildNativeWidget();
  void ReleaseNativeWidget();
  NativeWidget* GetHostedNativeWidget() const { return hosted_.Get(); }
  // This widget as a native child of a native panel (its proxy, made once).
  SharedHolder<NativeWidget> TakeNativeWidget();

  // Toolkit steps (called by panels, the screen and the creation).
  void RunInitialize();
  void RunSetUp();
  void RunClose() { BaseHandlerB(); }
  bool IsInitialised() const { return initialised_; }
  bool IsSetUp() const { return setUp_; }

 protected:
  // The content size of this kind (children already measured).
  virtual WidgetVector2 ComputeDesiredSize() const { return {}; }
  // Gives each child its geometry inside this widget's (children arrange themselves recursively).
  virtual void ArrangeChildren(const WidgetGeometry& geometry) { (void)geometry; }

 private:
  friend class Panel;
  friend class PanelSlot;
  friend class UserWidget;
  friend class WidgetScreen;
  friend class UiApplication;

  WeakObjectRef worldContext_;
  WeakObjectRef player_;
  int32_t playerIndex_ = 0;
  WeakObjectPtr<PanelSlot> slot_;             // the slot holding the widget
  WeakObjectPtr<UserWidget> hostUserWidget_;  // the user widget whose root this is
  UserWidget* GetHostUserWidget() const;      // still answers while it is being destroyed
  bool onScreen_ = false;
  int32_t screenZ_ = 0;
  int32_t screenPlayer_ = 0;  // the player whose screen holds it (the index may change later)
  bool initialised_ = false;
  bool setUp_ = false;
  uint32_t layoutInvalidations_ = 0;
  WidgetVector2 desiredSize_;
  WidgetGeometry geometry_;
  SharedHolder<NativeWidget> hosted_;
  SharedHolder<NativeWidget> proxy_;
  bool nativeBuilt_ = false;
};

// The widgets below root for a walk that tolerates changes: a snapshot of the direct children.
void CollectChildren(Widget* widget, std::vector<Widget*>& out);
// The direct children in paint order, bottom first (a canvas orders them by its slots' z-order).
void CollectChildrenInPaintOrder(Widget* widget, std::vector<Widget*>& out);
// Usable, and still where the snapshot found it (a child of parent).
bool IsStillChildOf(const Widget* child, const Widget* parent);

/*
 * Keeps a tree with a single root: replacing it closes the old root before the new one is linked
 * and set up, and measuring and arranging pass straight through to the root.
 */
#include "runtime/ui/UserWidget.h"

#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(UserWidget, d) { (void)d; }

// The root's link to this widget reads null by itself once it is freed.
UserWidget::~UserWidget() = default;

void UserWidget::SetRootWidget(Widget* widget) {
  if (widget == GetRootWidget()) return;
  if (Widget* old = GetRootWidget()) {
    // Both links are cut before RunClose, so the old root has no host during that call.
    root_ = nullptr;
    old->hostUserWidget_ = nullptr;
    old->RunClose();
  }
  // Null ends here, which is how RemoveWidgetFromParent empties the tree.
  if (!IsObjectUsable(widget)) return;
  bool wouldCircle = false;  // the widget is this one or holds it
  // Starting at this widget also catches widget == this. In a circle, the parent walks that stop
  // at null would never end.
  for (Widget* above = this; above; above = above->GetParentWidget()) wouldCircle = wouldCircle || above == widget;
  GW_ENSURE(!wouldCircle, , "%s cannot be the root of %s, which it holds", widget->GetName().ToNarrowString().c_str(),
            GetName().ToNarrowString().c_str());
  if (widget->GetSlot() || widget->GetHostUserWidget() || widget->IsOnScreen()) widget->RemoveWidgetFromParent();
  root_ = widget;
  widget->hostUserWidget_ = this;
  widget->RunSetUp();
}

void UserWidget::ForEachChild(const std::function<void(Widget*)>& visit) {
  if (Widget* root = GetRootWidget()) visit(root);
}

WidgetVector2 UserWidget::ComputeDesiredSize() const {
  const Widget* root = root_.Get();
  return root && root->TakesSpace() ? root->GetDesiredSize() : WidgetVector2{};
}

void UserWidget::ArrangeChildren(const WidgetGeometry& geometry) {
  if (Widget* root = root_.Get()) root->Arrange(geometry);
}

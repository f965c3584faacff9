#include "runtime/ui/UserWidget.h"

#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(UserWidget, d) { (void)d; }

UserWidget::~UserWidget() {
  if (root_ && root_->hostUserWidget_ == this) root_->hostUserWidget_ = nullptr;
}

void UserWidget::SetRootWidget(Widget* widget) {
  if (widget == root_) return;
  if (Widget* old = root_) {
    root_ = nullptr;
    old->hostUserWidget_ = nullptr;
    old->RunClose();
  }
  if (!IsObjectUsable(widget)) return;
  bool wouldCircle = false;  // the widget is this one or holds it
  for (Widget* above = this; above; above = above->GetParentWidget()) wouldCircle = wouldCircle || above == widget;
  GW_ENSURE(!wouldCircle, , "%s cannot be the root of %s, which it holds", widget->GetName().ToNarrowString().c_str(),
            GetName().ToNarrowString().c_str());
  if (widget->GetSlot() || widget->hostUserWidget_ || widget->IsOnScreen()) widget->RemoveWidgetFromParent();
  root_ = widget;
  widget->hostUserWidget_ = this;
  widget->RunSetUp();
}

void UserWidget::ForEachChild(const std::function<void(Widget*)>& visit) {
  if (root_) visit(root_);
}

WidgetVector2 UserWidget::ComputeDesiredSize() const {
  return IsObjectUsable(root_) && root_->TakesSpace() ? root_->GetDesiredSize() : WidgetVector2{};
}

void UserWidget::ArrangeChildren(const WidgetGeometry& geometry) {
  if (IsObjectUsable(root_)) root_->Arrange(geometry);
}

#include "runtime/ui/UserWidget.h"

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
  if (!IsObjectUsable(widget) || widget == this) return;
  for (Widget* above = this; above; above = above->GetParentWidget())
    if (above == widget) return;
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

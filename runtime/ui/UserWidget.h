#pragma once
// UserWidget: a widget made of a tree of named children, built from its class's widget tree when
// it is created (CreateWidgetOfClass). It owns the widgets of its tree; its root fills it.
#include "runtime/ui/Widget.h"

class UserWidget : public Widget {
  GW_CLASS(UserWidget, Widget)

 public:
  ~UserWidget() override;

  // Still answers while the root is marked for destruction and not yet freed.
  Widget* GetRootWidget() const { return root_.GetEvenIfDestroying(); }
  // Makes widget the root of the tree (the old root is taken off, not destroyed).
  void SetRootWidget(Widget* widget);
  void ForEachChild(const std::function<void(Widget*)>& visit) override;

 protected:
  WidgetVector2 ComputeDesiredSize() const override;
  void ArrangeChildren(const WidgetGeometry& geometry) override;

 private:
  friend class Widget;
  WeakObjectPtr<Widget> root_;
};

#pragma once
// A fresh widget application per test, and the objects a test made freed after it.
#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/Widget.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { UiApplication::Get(); }
  void TearDown() override {
    UiApplication::Shutdown();
    for (ObjectBase* object : made_) Destroy(object);
    CollectDestroyedObjects();
  }
  template <class T>
  T* Make() {
    auto* widget = static_cast<T*>(CreateWidgetOfClass(T::StaticClass(), 0, nullptr, nullptr));
    made_.push_back(widget);
    return widget;
  }
  // One layout pass and tick of every screen, as a frame does.
  void Frame(float delta = 1.0f / 60) {
    UiApplication::Get().UpdateFrame(delta);
    UiApplication::Get().PostTickUpdate(true);
  }
  std::vector<ObjectBase*> made_;
};

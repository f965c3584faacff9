// Every kind of holder that keeps an object past a call: once its object is destroyed and freed,
// the next object made in the same table slot (usually at the same address too) must not be
// taken for the old one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/ai/AiMemory.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/WidgetScreen.h"
#include "runtime/world/TimerCallable.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

class HeldReferenceReuseTest : public testing::Test {
 protected:
  void SetUp() override {
    UiApplication::Get();
    test.BeginPlay();
  }
  void TearDown() override {
    UiApplication::Shutdown();
    CollectDestroyedObjects();
  }

  template <class T>
  T* MakeWidget() {
    return static_cast<T*>(CreateWidgetOfClass(T::StaticClass(), 0, nullptr, nullptr));
  }

  TestWorld test;
};

// A holder under test: make gives a fresh object of the class the holder keeps, hold hands it to
// the holder, and takes answers whether the holder reads that object as the one it holds.
struct HolderCase {
  const char* name;
  std::function<ObjectBase*()> make;
  std::function<void(ObjectBase*)> hold;
  std::function<bool(ObjectBase*)> takes;
};

TEST_F(HeldReferenceReuseTest, ANewObjectInTheSlotOfAFreedOneIsNeverTakenForIt) {
  // Holders kept by the cases (each case makes its own).
  std::optional<TimerCallable> timer;
  TraceQueryParams trace;
  RecordingActor* memoryOwner = test.Spawn<RecordingActor>();
  AiMemory* memory = memoryOwner->CreateComponent<AiMemory>(NameValue("Memory"));
  const NameValue memoryKey("Target");
  RecordingActor* hanging = test.Spawn<RecordingActor>();
  TextWidget* content = MakeWidget<TextWidget>();
  UserWidget* host = MakeWidget<UserWidget>();
  WeakObjectPtr<RecordingActor> typed;

  auto spawn = [&]() -> ObjectBase* { return test.Spawn<RecordingActor>(); };
  auto actor = [](ObjectBase* object) { return static_cast<RecordingActor*>(object); };
  const HolderCase cases[] = {
      {"timer target", spawn, [&](ObjectBase* o) { timer.emplace(o, [] {}); },
       [&](ObjectBase* o) { return timer->GetTarget() == o || !timer->IsTargetGone(); }},
      {"trace ignore list", spawn, [&](ObjectBase* o) { trace.ExcludeActor(actor(o)); },
       [&](ObjectBase* o) { return trace.IgnoresActor(actor(o)); }},
      {"AI memory value", spawn, [&](ObjectBase* o) { memory->SetObjectValue(memoryKey, o); },
       [&](ObjectBase* o) { return memory->GetObjectValue(memoryKey) == o; }},
      {"component attach parent", spawn,
       [&](ObjectBase* o) { ASSERT_TRUE(hanging->AttachToActor(actor(o), AttachmentRules::KeepWorld())); },
       [&](ObjectBase* o) { return hanging->root->GetAttachParent() == actor(o)->root; }},
      {"typed weak pointer", spawn, [&](ObjectBase* o) { typed = actor(o); },
       [&](ObjectBase* o) { return typed.Get() == o || typed.GetEvenIfDestroying() == o; }},
      {"panel slot of a widget", [&]() -> ObjectBase* { return MakeWidget<StackPanel>(); },
       [&](ObjectBase* o) { ASSERT_TRUE(static_cast<StackPanel*>(o)->AddChild(content)); },
       [&](ObjectBase* o) { return content->GetParentWidget() == o; }},
      {"user widget root", [&]() -> ObjectBase* { return MakeWidget<TextWidget>(); },
       [&](ObjectBase* o) { host->SetRootWidget(static_cast<Widget*>(o)); },
       [&](ObjectBase* o) { return host->GetRootWidget() == o; }},
      {"screen entry", [&]() -> ObjectBase* { return MakeWidget<TextWidget>(); },
       [&](ObjectBase* o) { static_cast<Widget*>(o)->AddToScreen(0); },
       [&](ObjectBase* o) {
         const std::vector<Widget*> shown = UiApplication::Get().FindScreen(0)->GetWidgetsInOrder();
         return std::find(shown.begin(), shown.end(), o) != shown.end();
       }},
  };

  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* target = c.make();
    c.hold(target);
    ASSERT_TRUE(c.takes(target));
    const int32_t slot = target->GetObjectTableIndex();
    if (auto* gone = CastObject<Actor>(target))
      gone->Destroy();
    else
      Destroy(target);
    EXPECT_EQ(CollectDestroyedObjects() > 0, true);
    ObjectBase* successor = c.make();
    // The case is only a case when the successor really took the freed slot.
    ASSERT_EQ(successor->GetObjectTableIndex(), slot);
    EXPECT_FALSE(c.takes(successor));
  }
}

}  // namespace

// The library's walks over an actor's parts: the material items that pass a class filter by
// mode, and a shape's current overlaps told again to its handlers; the record book's last list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/library/GameScriptLibrary.h"
#include "game/library/RecordBook.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using L = GameScriptLibrary;

TEST(ScriptLibraryItems, MaterialItemsPassTheFilterByTheirOwnClassOrTheirSourcesByMode) {
  TestWorld test;
  auto* actor = test.Spawn<Actor>();
  auto* mesh = actor->CreateComponent<SkeletalMeshComponent>(NameValue("Body"));
  mesh->RegisterComponent();
  MaterialVariant* base = CreateObject<MaterialVariant>(nullptr);
  MutableMaterial* made = MaterialVariant::CreateMutable(base, mesh);
  mesh->SetMaterial(0, base);
  mesh->SetMaterial(1, made);
  mesh->SetMaterial(2, nullptr);
  struct Case {
    ClassRecord* filter;
    int32_t mode;
    std::vector<ObjectBase*> expected;
  };
  for (const Case& c : {Case{MutableMaterial::StaticClass(), 0, {made}},
                        Case{MutableMaterial::StaticClass(), 1, {}},  // made from a plain material
                        Case{MaterialVariant::StaticClass(), 0, {base, made}},
                        Case{MaterialVariant::StaticClass(), 1, {made}},  // only the made one has a source
                        Case{MaterialVariant::StaticClass(), -1, {base, made}},
                        Case{MaterialVariant::StaticClass(), 2, {}},  // no test for another mode
                        Case{nullptr, -1, {}}}) {
    DynamicArray<ObjectBase*> out;
    ClassRecord* filter = c.filter;
    int32_t mode = c.mode;
    CallFunctionByName<void>(GetClassDefaultObject(L::StaticClass()), NameValue("CollectOutsideClassItems"), out,
                             actor, filter, mode);
    const std::vector<ObjectBase*> got(out.begin(), out.end());
    EXPECT_EQ(got, c.expected) << "mode " << c.mode;
  }
  DynamicArray<ObjectBase*> out;
  L::CollectOutsideClassItems(out, nullptr, MaterialVariant::StaticClass(), -1);
  EXPECT_EQ(out.Num(), 0);
}

// Each current overlap is ended and begun again in turn; a handler that destroys the shape's
// actor stops the walk at once.
TEST(ScriptLibraryItems, AShapesOverlapsAreToldAgainEndFirstUntilTheShapeGoes) {
  PhysicsTestLevel level;
  TestBoxActor* trigger = level.AddBox({0, 0, 0}, {100, 100, 100}, "Trigger");
  TestSphereActor* first = level.AddSphere({-20, 0, 0}, 10, "OverlapAll");
  TestSphereActor* second = level.AddSphere({20, 0, 0}, 10, "OverlapAll");
  ASSERT_TRUE(trigger->box->IsOverlappingActor(first));
  ASSERT_TRUE(trigger->box->IsOverlappingActor(second));
  trigger->begins.clear();
  trigger->ends.clear();
  const size_t firstBegins = first->begins.size();
  const size_t firstEnds = first->ends.size();
  L::CopyBytesOfActor(trigger->box);
  EXPECT_EQ(trigger->ends.size(), 2u);
  EXPECT_EQ(trigger->begins, trigger->ends) << "each overlap ends and begins again, in the same order";
  EXPECT_TRUE(trigger->box->IsOverlappingActor(first)) << "the overlaps themselves stay";
  EXPECT_EQ(first->begins.size(), firstBegins) << "only the shape's own handlers hear it";
  EXPECT_EQ(first->ends.size(), firstEnds);

  L::CopyBytesOfActor(first);  // not a shape part: nothing
  EXPECT_EQ(trigger->ends.size(), 2u);

  trigger->begins.clear();
  trigger->ends.clear();
  trigger->destroyOnBegin = true;
  L::CopyBytesOfActor(trigger->box);
  ASSERT_EQ(trigger->begins.size(), 1u);
  EXPECT_EQ(trigger->begins[0], first);
  // The walk stopped with the first overlap: the only end the second one had came with the
  // actor's own destruction.
  EXPECT_EQ(std::count(trigger->ends.begin(), trigger->ends.end(), second), 1);
}

TEST(ScriptLibraryItems, TheLastListIndexIsTheBooksListCountLessOne) {
  auto* book = CreateObject<RecordBook>();
  book->Lists.Reset();
  EXPECT_EQ(L::GetTrackValueAtLastSlot(book), -1) << "an empty book";
  book->Lists.Add(RecordBookList());
  book->Lists.Add(RecordBookList());
  EXPECT_EQ(L::GetTrackValueAtLastSlot(book), 1);
  EXPECT_EQ(L::GetTrackValueAtLastSlot(nullptr), -1);
}

}  // namespace

/*
 * Checks the helpers that create objects under an owner and those that look up a class by path.
 * The first test creates objects, then destroys their owner and expects creation under it to be
 * refused. The second expects a class of the wrong kind, or none at all, to give null and clear
 * the caller's variable.
 */
#include "game/library/ObjectCreation.h"

#include <gtest/gtest.h>

#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/library/RecordBook.h"
#include "runtime/world/InputComponent.h"
#include "runtime/object/Objects.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(ObjectCreationTest, ObjectsAreMadeUnderTheirOuterButNeverUnderOneGoingAway) {
  Package* outer = GetTemporaryPackage();
  ObjectBase* made = CreateObjectOfClass(outer, InputComponent::StaticClass(), NameValue("HelperMade"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetOwner(), outer);
  // This form takes the class before the outer, but it meets the same name in the same package.
  EXPECT_EQ(CreateObjectOfClassAlt(InputComponent::StaticClass(), outer, NameValue("HelperMade")), nullptr)
      << "the name is taken";
  EXPECT_EQ(CreateObjectOfClass(outer, nullptr), nullptr);
  InputComponent* holder = CreateOutsideClassObject(made);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetOwner(), made);
  ProgramContext* context = CreateProgramContext(made);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->GetOwner(), made);
  // Destroy only marks the object. The pointer can still be passed to the three calls below
  // because collection comes after them.
  Destroy(made);
  EXPECT_EQ(CreateProgramContext(made), nullptr);
  EXPECT_EQ(CreateObjectOfClass(made, InputComponent::StaticClass()), nullptr);
  EXPECT_EQ(CreateOutsideClassObject(made), nullptr);
  CollectDestroyedObjects();
}

TEST(ObjectCreationTest, AConstructorsClassIsKeptOnlyWhenItIsOfTheExpectedKind) {
  ClassRecord* found = nullptr;
  EXPECT_NE(FindClassForConstructor(found, WideText(u"/Data/library/GameRecordBook"), RecordBook::StaticClass()),
            nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(ClassDerivesFrom(found, RecordBook::StaticClass()));
  EXPECT_EQ(FindClassForConstructor(found, WideText(u"/Script/Native.InputComponent"), ObjectBase::StaticClass()),
            InputComponent::StaticClass());
  LogCapture log;
  // The first path names a real class of another kind, the second names no class, and the third
  // contains "..".
  const char16_t* refused[] = {u"/Data/library/GameRecordBook", u"/Data/library/NoSuchClass",
                               u"/Data/../library/GameRecordBook"};
  for (const char16_t* path : refused) {
    // Starts out non-null, so the null check below proves that the call cleared it.
    found = InputComponent::StaticClass();
    EXPECT_EQ(FindClassForConstructor(found, WideText(path), ProgressCatalog::StaticClass()), nullptr);
    EXPECT_EQ(found, nullptr) << "a wrong or missing class is not kept";
  }
  EXPECT_EQ(log.CountErrors("no usable class at \"/Data/library/GameRecordBook\""), 1);
  // Three refused paths give three errors, one for each. The count above picks out the first by
  // its quoted path.
  EXPECT_EQ(log.CountErrors("no usable class"), 3);
}

}  // namespace

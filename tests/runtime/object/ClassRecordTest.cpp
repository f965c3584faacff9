/*
 * Checks the class records behind the object system: ancestry, construction, lookup by name and
 * classes defined from data. GW_CLASS gives each native class one record, and MakeDataDefinedClass
 * adds records on top of a native or another data-defined class. CreateObject builds the native
 * parent and then runs the hooks of the data-defined records. Objects are released in two steps,
 * Destroy and then CollectDestroyedObjects.
 */
#include "runtime/object/ClassRecord.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"

namespace {

// The native classes form one line, ChainA, ChainB, ChainC, with ChainSideB as a second child of
// ChainA. ChainSideB has the depth of ChainB, so the two show whether a test compares records and
// not just depths.
class ChainA : public ObjectBase {
  GW_CLASS(ChainA, ObjectBase)
};
class ChainB : public ChainA {
  GW_CLASS(ChainB, ChainA)
};
class ChainC : public ChainB {
  GW_CLASS(ChainC, ChainB)
};
class ChainSideB : public ChainA {
  GW_CLASS(ChainSideB, ChainA)
};
class ChainAbstract : public ObjectBase {
  GW_CLASS(ChainAbstract, ObjectBase)
 public:
  virtual int Value() const = 0;
};
class ChainConcrete : public ChainAbstract {
  GW_CLASS(ChainConcrete, ChainAbstract)
 public:
  int Value() const override { return 7; }
};

}  // namespace

TEST(ClassRecordTest, ChainDepthsAndRootClass) {
  EXPECT_EQ(ObjectBase::StaticClass()->chain.chainDepth, 0);
  EXPECT_EQ(ObjectBase::StaticClass()->superClass, nullptr);
  // Depth counts the steps from the root: ObjectBase 0, ChainA 1, ChainB 2, ChainC 3.
  EXPECT_EQ(ChainC::StaticClass()->chain.chainDepth, 3);
  EXPECT_EQ(ChainC::StaticClass()->superClass, ChainB::StaticClass());
  EXPECT_EQ(ChainC::StaticClass()->instanceSize, sizeof(ChainC));
  EXPECT_EQ(ChainC::StaticClass(), ChainC::StaticClass());  // one record per class
}

TEST(ClassRecordTest, ClassChainTestTable) {
  // The first data class sits at depth 3, level with ChainC, and the second at depth 4. Both end
  // at the native ChainB.
  ClassRecord* dataClass = MakeDataDefinedClass(ChainB::StaticClass(), NameValue(u"ChainDataOfB"));
  ASSERT_NE(dataClass, nullptr);
  ClassRecord* dataOfData = MakeDataDefinedClass(dataClass, NameValue(u"ChainDataOfData"));
  ASSERT_NE(dataOfData, nullptr);

  struct Case {
    ClassRecord* objectClass;
    ClassRecord* tested;
    bool expected;
  };
  const Case cases[] = {
      {ChainC::StaticClass(), ChainC::StaticClass(), true},      // itself
      {ChainC::StaticClass(), ChainB::StaticClass(), true},      // every ancestor
      {ChainC::StaticClass(), ChainA::StaticClass(), true},
      {ChainC::StaticClass(), ObjectBase::StaticClass(), true},
      {ChainB::StaticClass(), ChainC::StaticClass(), false},     // the parent fails for the child
      {ChainA::StaticClass(), ChainC::StaticClass(), false},     // a deeper class always fails
      {ChainSideB::StaticClass(), ChainB::StaticClass(), false}, // same depth, other branch
      {ChainC::StaticClass(), ChainSideB::StaticClass(), false},
      {dataClass, ChainB::StaticClass(), true},                  // data-defined like native
      {dataClass, dataClass, true},
      {dataOfData, dataClass, true},
      {dataOfData, ChainA::StaticClass(), true},
      {ChainB::StaticClass(), dataClass, false},
      {ChainC::StaticClass(), dataClass, false},                 // same depth as the data class
      {dataClass, ChainC::StaticClass(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectClass->name.ToNarrowString() + " as " + c.tested->name.ToNarrowString());
    ObjectBase* object = CreateObject(c.objectClass);
    ASSERT_NE(object, nullptr);
    // The object reports the record it was created from, even when that's a data-defined class and
    // the C++ type is ChainB.
    EXPECT_EQ(object->GetClass(), c.objectClass);
    // The same expectation is checked through an object and through the bare records, so both
    // routes must agree for each row.
    EXPECT_EQ(ClassChainTest(object, c.tested), c.expected);
    EXPECT_EQ(ClassDerivesFrom(c.objectClass, c.tested), c.expected);
    Destroy(object);
  }
  CollectDestroyedObjects();
  // A null object or a null class on either side answers false and is not an error.
  EXPECT_FALSE(ClassChainTest(static_cast<ObjectBase*>(nullptr), ChainA::StaticClass()));
  EXPECT_FALSE(ClassDerivesFrom(nullptr, ChainA::StaticClass()));
  EXPECT_FALSE(ClassDerivesFrom(ChainA::StaticClass(), nullptr));
}

TEST(ClassRecordTest, DataDefinedClassBuildsItsNativeParentAndRunsItsHooksRootSideFirst) {
  // The list is static so that the lambdas below, which capture nothing, can still reach it. It
  // keeps its contents if the test runs again in the same process, hence the clear.
  static std::vector<std::string> order;
  order.clear();
  ClassRecord* outer = MakeDataDefinedClass(ChainC::StaticClass(), NameValue(u"HookOuter"));
  ClassRecord* inner = MakeDataDefinedClass(outer, NameValue(u"HookInner"));
  // By the time a hook runs the native object is complete, so the cast to ChainC works. The hook
  // gets the record that owns it: this one is given HookOuter although the object's class is
  // HookInner.
  outer->postConstruct = [](ObjectBase* object, const ClassRecord* cls) {
    EXPECT_NE(dynamic_cast<ChainC*>(object), nullptr);
    order.push_back(cls->name.ToNarrowString());
  };
  inner->postConstruct = [](ObjectBase*, const ClassRecord* cls) { order.push_back(cls->name.ToNarrowString()); };
  EXPECT_EQ(inner->GetNativeClass(), ChainC::StaticClass());
  // Data-defined classes add no storage; their instances have the size of the native class, even
  // two levels down.
  EXPECT_EQ(inner->instanceSize, sizeof(ChainC));
  ObjectBase* object = CreateObject(inner);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetClass(), inner);
  EXPECT_EQ((std::vector<std::string>{"HookOuter", "HookInner"}), order);
  EXPECT_NE(CastObject<ChainC>(object), nullptr);
  Destroy(object);
  CollectDestroyedObjects();
}

TEST(ClassRecordTest, FindClassByNameIgnoresCaseAndFindsDataDefinedClasses) {
  EXPECT_EQ(FindClassByName(u"chainb"), ChainB::StaticClass());
  EXPECT_EQ(FindClassByName(NameValue(u"ObjectBase")), ObjectBase::StaticClass());
  EXPECT_EQ(FindClassByName(u"NoSuchClassAnywhere"), nullptr);
  ClassRecord* made = MakeDataDefinedClass(ChainA::StaticClass(), NameValue(u"FoundByNameData"));
  EXPECT_EQ(FindClassByName(u"FOUNDBYNAMEDATA"), made);
  // Names are unique across native and data-defined classes.
  EXPECT_EQ(MakeDataDefinedClass(ChainA::StaticClass(), NameValue(u"ChainC")), nullptr);
  // The clash is found without regard to case, just like the lookup. A null parent or an empty
  // name is refused with null too.
  EXPECT_EQ(MakeDataDefinedClass(ChainA::StaticClass(), NameValue(u"foundbynamedata")), nullptr);
  EXPECT_EQ(MakeDataDefinedClass(nullptr, NameValue(u"NoSuper")), nullptr);
  EXPECT_EQ(MakeDataDefinedClass(ChainA::StaticClass(), NameValue()), nullptr);
}

TEST(ClassRecordTest, AbstractClassesHaveNoConstructionButTheirChildrenDo) {
  EXPECT_TRUE(ChainAbstract::StaticClass()->IsAbstract());
  // An abstract class has a record and can be tested against, but creating an instance or asking
  // for its default object gives null.
  EXPECT_EQ(CreateObject(ChainAbstract::StaticClass()), nullptr);
  EXPECT_EQ(GetClassDefaultObject(ChainAbstract::StaticClass()), nullptr);
  auto* concrete = CreateObject<ChainConcrete>();
  ASSERT_NE(concrete, nullptr);
  EXPECT_TRUE(ClassChainTest(concrete, ChainAbstract::StaticClass()));
  EXPECT_EQ(CastObject<ChainAbstract>(concrete)->Value(), 7);
  Destroy(concrete);
  CollectDestroyedObjects();
}

/*
 * Checks a list of object and handler-name pairs that are called by name in a broadcast. The
 * listener class logs its calls and can change the list or destroy another listener from inside a
 * handler, which is how changes during a broadcast are tested. An entry whose object has been
 * collected is gone and gets removed; one whose object is only marked for destruction, or lacks
 * the named function, is dormant and is skipped but kept. Destroy and CollectDestroyedObjects are
 * therefore separate steps, and their order decides which state a test sees.
 */
#include "game/base/NamedBindingList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "game/base/NamedBindingListReflection.h"
#include "runtime/reflect/Describe.h"

namespace {

// Every call lands in one log, "<object>:<handler>:<value>", so tests read the firing order.
std::vector<std::string> gFired;

class BindingListener : public ObjectBase {
  GW_CLASS(BindingListener, ObjectBase)
 public:
  NamedBindingList* list = nullptr;       // the list a handler works on
  BindingListener* addDuringCall = nullptr;
  bool removeSelfDuringCall = false;
  BindingListener* destroyDuringCall = nullptr;
  NamedBindingList Handlers;  // reflected

  // Logs first and acts afterwards, so the log shows the call even when the handler then takes
  // itself off the list. The actions use the list pointer, which Make sets to the fixture's list.
  void OnValue(int32_t value) {
    gFired.push_back(GetName().ToNarrowString() + ":OnValue:" + std::to_string(value));
    if (addDuringCall) AddUniqueDynamicBinding(*list, addDuringCall, NameValue("OnValue"));
    if (removeSelfDuringCall) list->RemoveObject(this);
    if (destroyDuringCall) Destroy(destroyDuringCall);
  }
  void OnOther(int32_t value) { gFired.push_back(GetName().ToNarrowString() + ":OnOther:" + std::to_string(value)); }
};

}  // namespace

// Broadcasts find handlers by name, so only functions described here can be bound; "NoSuchHandler"
// in a test below stays dormant for that reason.
GW_DESCRIBE_CLASS(BindingListener, d) {
  d.Member("Handlers", &BindingListener::Handlers);
  d.Function("OnValue", &BindingListener::OnValue, {"Value"}).Function("OnOther", &BindingListener::OnOther, {"Value"});
}

namespace {

class NamedBindingListTest : public testing::Test {
 protected:
  void SetUp() override { gFired.clear(); }
  void TearDown() override {
    for (BindingListener* listener : listeners_) Destroy(listener);
    CollectDestroyedObjects();
  }
  BindingListener* Make(const char* name) {
    auto* listener = CreateObject<BindingListener>(nullptr, NameValue(name));
    listener->list = &list_;
    listeners_.push_back(listener);
    return listener;
  }
  void Bind(BindingListener* listener, const char* handler = "OnValue") {
    AddUniqueDynamicBinding(list_, listener, NameValue(handler));
  }
  // Clears the log first, so the result holds only the calls of this one broadcast.
  std::vector<std::string> Fire(int32_t value) {
    gFired.clear();
    // The arguments go in as a bare address, so the value behind it must match the handlers'
    // single int32_t parameter.
    BroadcastNamedBindings(list_, &value);
    return gFired;
  }

  NamedBindingList list_;
  std::vector<BindingListener*> listeners_;
};

TEST_F(NamedBindingListTest, AnEmptyListCallsNothing) {
  EXPECT_TRUE(Fire(1).empty());
}

TEST_F(NamedBindingListTest, FiveOrMoreEntriesAllFireInListOrder) {
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) Bind(Make(name));
  EXPECT_EQ(Fire(7), (std::vector<std::string>{"A:OnValue:7", "B:OnValue:7", "C:OnValue:7", "D:OnValue:7",
                                                "E:OnValue:7", "F:OnValue:7"}));
}

TEST_F(NamedBindingListTest, OnePairIsAddedOnceButOneObjectMayHaveSeveralNames) {
  BindingListener* a = Make("A");
  Bind(a);
  // The same object and name again adds nothing, while the other name in the next line makes a
  // second entry.
  Bind(a);
  Bind(a, "OnOther");
  EXPECT_EQ(list_.Num(), 2);
  EXPECT_EQ(Fire(3), (std::vector<std::string>{"A:OnValue:3", "A:OnOther:3"}));
}

TEST_F(NamedBindingListTest, AGoneObjectIsRemovedAndTheLastEntryTakesItsSlot) {
  BindingListener* a = Make("A");
  BindingListener* b = Make("B");
  BindingListener* c = Make("C");
  Bind(a);
  Bind(b);
  Bind(c);
  Destroy(a);
  // Until this runs, A is only marked and its entry would be kept.
  CollectDestroyedObjects();
  // The list was A, B, C and B still fires before C, although removing A then moves C into slot 0.
  EXPECT_EQ(Fire(1), (std::vector<std::string>{"B:OnValue:1", "C:OnValue:1"}));
  ASSERT_EQ(list_.Num(), 2);
  EXPECT_EQ(list_.Entries()[0].object.Get(), c);
  EXPECT_EQ(list_.Entries()[1].object.Get(), b);

  // Compaction and removal by object drop stale entries the same way.
  Destroy(b);
  CollectDestroyedObjects();
  // The list goes from C, B to C alone, without a broadcast.
  list_.Compact();
  ASSERT_EQ(list_.Num(), 1);
  Bind(Make("D"));
  Destroy(c);
  CollectDestroyedObjects();
  // No entry belongs to a null object, yet the call still clears out C, which has been collected.
  list_.RemoveObject(nullptr);
  ASSERT_EQ(list_.Num(), 1);
  EXPECT_EQ(list_.Entries()[0].object.Get()->GetName(), NameValue("D"));
}

TEST_F(NamedBindingListTest, DormantEntriesAreSkippedButKept) {
  BindingListener* dying = Make("Dying");
  BindingListener* nameless = Make("Nameless");
  Bind(dying);
  Bind(nameless, "NoSuchHandler");
  // The two entries are dormant for different reasons: one object is marked, the other lives but
  // has no such function.
  Destroy(dying);  // marked, not yet freed: still resolves with destroyed objects included
  EXPECT_TRUE(Fire(1).empty());
  list_.Compact();
  list_.RemoveObject(nullptr);
  EXPECT_EQ(list_.Num(), 2);
  CollectDestroyedObjects();
  // Once Dying has been collected its entry is gone for good, and this broadcast removes it.
  Fire(1);
  EXPECT_EQ(list_.Num(), 1);  // only the missing function's entry remains while its object lives
}

// A gone entry and a dormant one of the same name: neither resolves, yet the broadcast must take
// out the gone one and keep the dormant one.
TEST_F(NamedBindingListTest, ABroadcastRemovesTheGoneEntryAndKeepsADormantOneOfTheSameName) {
  BindingListener* dying = Make("Dying");
  BindingListener* gone = Make("Gone");
  Bind(dying);
  Bind(gone);
  // Collecting before the other object is marked makes only this entry gone; a single collection
  // after both calls would take both.
  Destroy(gone);
  CollectDestroyedObjects();
  Destroy(dying);  // marked, not yet freed: dormant
  EXPECT_TRUE(Fire(1).empty());
  ASSERT_EQ(list_.Num(), 1);
  EXPECT_EQ(list_.Entries()[0].object.GetEvenIfDestroying(), dying);
}

TEST_F(NamedBindingListTest, HandlersAddedDuringABroadcastWaitForTheNextOne) {
  BindingListener* a = Make("A");
  BindingListener* late = Make("Late");
  a->addDuringCall = late;
  Bind(a);
  // Late was added while A's handler ran, and it must not fire in the same broadcast even though
  // it is now in the list.
  EXPECT_EQ(Fire(1), (std::vector<std::string>{"A:OnValue:1"}));
  a->addDuringCall = nullptr;
  EXPECT_EQ(Fire(2), (std::vector<std::string>{"A:OnValue:2", "Late:OnValue:2"}));
}

TEST_F(NamedBindingListTest, RemovalAndDestructionDuringABroadcast) {
  BindingListener* a = Make("A");
  BindingListener* b = Make("B");
  BindingListener* c = Make("C");
  // A's removal changes the list while it is being walked, so B must not be skipped if entries
  // move. C is still listed when its turn comes, but is marked by then.
  a->removeSelfDuringCall = true;
  b->destroyDuringCall = c;
  Bind(a);
  Bind(b);
  Bind(c);
  // A removes itself and B still fires; C, destroyed by B, does not.
  EXPECT_EQ(Fire(5), (std::vector<std::string>{"A:OnValue:5", "B:OnValue:5"}));
  // B remains, and so does C, which is marked but not collected and therefore dormant.
  EXPECT_EQ(list_.Num(), 2);
}

TEST_F(NamedBindingListTest, RemoveObjectTakesEveryNameOfThatObject) {
  BindingListener* a = Make("A");
  BindingListener* b = Make("B");
  Bind(a);
  Bind(b);
  Bind(a, "OnOther");
  // A's two entries lie on either side of B, so the removal cannot stop at the first match.
  list_.RemoveObject(a);
  ASSERT_EQ(list_.Num(), 1);
  EXPECT_EQ(list_.Entries()[0].object.Get(), b);
}

TEST_F(NamedBindingListTest, AListMemberIsReflectedAsAMulticastEvent) {
  BindingListener* a = Make("A");
  BindingListener* b = Make("B");
  AddUniqueDynamicBinding(a->Handlers, b, NameValue("OnValue"));
  const PropertyDescriptor* member = GetClassReflection(BindingListener::StaticClass())->FindMember("Handlers");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->Kind(), PropertyKind::MulticastEvent);
  // The destination comes first: A's list is copied over B's empty one, and the handler bound in
  // it belongs to B.
  member->CopyValues(member->ValuePtr(b), member->ValuePtr(a), 1);
  ASSERT_EQ(b->Handlers.Num(), 1);
  int32_t value = 4;
  // Broadcasts from the copied list directly, since Fire only works on the fixture's own list.
  BroadcastNamedBindings(b->Handlers, &value);
  EXPECT_EQ(gFired, (std::vector<std::string>{"B:OnValue:4"}));
}

TEST(NamedBindingNameTest, TheHandlerNameIsTheTextAfterTheLastQualifier) {
  // Both qualifiers are cut, not just the first, and a name without any stays as it is.
  EXPECT_EQ(HandlerNameOf(u"RunRules::Inner::OnControlCharacterEvent"), NameValue("OnControlCharacterEvent"));
  EXPECT_EQ(HandlerNameOf(u"OnPlain"), NameValue("OnPlain"));
}

}  // namespace

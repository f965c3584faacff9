#pragma once
// ForwardingProp: a small prop that hands its calls on to an inner object, the reference it holds
// as its first own member. The inner object is a ForwardedCountList (a list of counts);
// ForwardToInnerA and ForwardToInnerB pass their three arguments (entry index, amount, whether the
// list tells its handlers) on to the list's add and take operations, which come in that order in
// its interface, and return the list's answer. GetInnerObject gives the inner object;
// ClampedCursor the prop's cursor (the entry index of its last forwarded call) kept inside the
// list's count; NoIndex the prop's "no entry" answer, -1, which it also returns for a forward
// without an inner object.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class ForwardedCountList : public Actor {
  GW_CLASS(ForwardedCountList, Actor)

 public:
  ForwardedCountList();

  DynamicArray<int32_t> Counts;

  static inline const ScriptEvent<void(int32_t, int32_t)> OnCountChanged{"OnCountChanged", {"Index", "Count"}};

  // Each answers the entry's new count, or -1 for an index outside the list (nothing changes).
  // A take stops at 0. With notify the list raises OnCountChanged with the index and new count.
  virtual int32_t AddToCount(int32_t index, int32_t amount, bool notify);
  virtual int32_t TakeFromCount(int32_t index, int32_t amount, bool notify);

 private:
  int32_t SetCount(int32_t index, int32_t count, bool notify);
};

class ForwardingProp : public Actor {
  GW_CLASS(ForwardingProp, Actor)

 public:
  ForwardingProp();

  WeakObjectPtr<ForwardedCountList> Inner;  // the prop's first own member
  int64_t Cursor = 0;

  int32_t ForwardToInnerA(int32_t index, int32_t amount, bool notify);
  int32_t ForwardToInnerB(int32_t index, int32_t amount, bool notify);
  ObjectBase* GetInnerObject() const;
  // min(Cursor, the inner list's count); the count is 0 without an inner object. The cursor only
  // ever holds an int32 index, so the answer fits an int32 (the script side has no 64-bit value).
  int32_t ClampedCursor() const;
  static int32_t NoIndex() { return -1; }
};

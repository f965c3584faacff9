#pragma once
// NameBoundCallable<Record>: the callable a DelegateBinding<Record()> holds to ask a function of
// an object, bound by name, for a record (the image provider's image record, the colour
// provider's colour). {cached function, function name, weak object, handle}: the function is
// looked up once, when the callable is made. Executing fills a parameter block with a default
// record, runs the cached function through the object's process-event operation and answers the
// record the block holds then. A gone object, a class without the function, or a function that
// does not answer a Record runs nothing and answers the default record. (Member functions bind
// with BindWeakMember, DelegateInstanceRecord.h; AddWeakMember adds one to an EventList.)
#include <utility>

#include "core/DelegateBinding.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"

template <class Record>
class NameBoundCallable final : public CallableInstanceOf<NameBoundCallable<Record>, Record()> {
 public:
  NameBoundCallable(const ObjectBase* object, NameValue functionName)
      : Function(object ? FindFunctionByName(object, functionName) : nullptr), FunctionName(functionName), Object(object) {}

  bool IsBoundTo(const void* object) const override { return object && Object.GetEvenIfDestroying() == object; }
  // Bound while the object reference is valid.
  bool IsStale() const override { return !Object.IsValid(); }
  bool ExecuteIfBound() const override {
    if (!Object.Get()) return false;
    Execute();
    return true;
  }
  Record Execute() const override {
    ObjectBase* object = Object.Get();
    if (!object || !Function || !Function->returnValue) return Record{};
    static const PropertyDescriptor* const resultType = ArgumentDescriptor<Record>();
    if (!CheckCallArguments(object, *Function, nullptr, 0, true, resultType)) return Record{};
    ParameterBlock block(*Function);
    const Record initial{};
    Function->returnValue->CopyValues(Function->returnValue->ValuePtr(block.Data()), &initial, 1);
    ProcessEvent(object, Function, block.Data());
    Record result{};
    Function->returnValue->CopyValues(&result, Function->returnValue->ValuePtr(block.Data()), 1);
    return result;
  }
  ObjectBase* GetObject() const { return Object.Get(); }

  // The function descriptor is the class's reflection data, kept for the whole process.
  const FunctionDescriptor* Function;
  NameValue FunctionName;
  WeakObjectRef Object;
  BindingHandle Handle = NewDelegateHandle();
};

// Makes binding ask the object's function of that name for a Record (replacing what it held).
template <class Record>
void BindNamedRecordProvider(DelegateBinding<Record()>& binding, const ObjectBase* object, NameValue functionName) {
  binding.template Emplace<NameBoundCallable<Record>>(object, functionName);
}

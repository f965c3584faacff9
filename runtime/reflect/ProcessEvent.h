#pragma once
// Raising functions and events by name: the object's process-event operation runs a function
// with a parameter block. A native implementation runs; otherwise a stand-in handler bound to
// (class, event name) runs (tests and data-defined classes bind them); otherwise the call is
// recorded in the event log and the block is left as it was, so its return slot keeps the
// neutral answer (false, 0, null).
#include <type_traits>
#include <utility>

#include "core/StdFunction.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/ValueDescriber.h"

class ObjectBase;

void ProcessEvent(ObjectBase* object, const FunctionDescriptor* function, void* parameters);

using ScriptStandInHandler = std::function<void(ObjectBase* self, const FunctionDescriptor& function, void* parameters)>;
// Binds a handler for the event on objects of the class (and derived classes without a nearer
// binding); a second binding replaces the first. Game thread only.
void BindScriptStandIn(ClassRecord* cls, NameValue eventName, ScriptStandInHandler handler);
void UnbindScriptStandIn(ClassRecord* cls, NameValue eventName);

namespace process_event_detail {

template <class T>
inline constexpr bool kIsNumberArgument =
    std::is_same_v<T, bool> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> ||
    std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, float>;

// Whether a member of C++ type T can be described (other types never match a parameter).
template <class T>
constexpr bool IsDescribableArgument() {
  if constexpr (std::is_array_v<T>) return IsDescribableArgument<std::remove_all_extents_t<T>>();
  else if constexpr (std::is_arithmetic_v<T>) return kIsNumberArgument<T>;
  else if constexpr (std::is_pointer_v<T>)
    return std::is_same_v<T, ClassRecord*> || std::is_base_of_v<ObjectBase, std::remove_pointer_t<T>>;
  else return std::is_enum_v<T> || std::is_class_v<T>;
}

}  // namespace process_event_detail

// The descriptor of an argument of C++ type A, built once per type and kept for the process;
// null for a type no parameter can have (double, char, plain pointers, nullptr ...).
template <class A>
const PropertyDescriptor* ArgumentDescriptor() {
  using T = std::remove_cvref_t<A>;
  if constexpr (!process_event_detail::IsDescribableArgument<T>()) {
    return nullptr;
  } else {
    static PropertyOwner* const owner = new PropertyOwner();
    static PropertyDescriptor* const descriptor = [] {
      PropertyDescriptor* d = DescribeValueOfType<T>(owner, "Argument", 0, 0);
      d->Link();
      return d;
    }();
    return descriptor;
  }
}

// Whether the arguments (and the wanted result, when not null) fit the function's parameters by
// kind and type, and, when wantsResult, the function returns what result describes; a mismatch
// is logged as an error naming the function, the parameter and both types. A null argument or
// result descriptor never fits.
bool CheckCallArguments(const ObjectBase* object, const FunctionDescriptor& function,
                        const PropertyDescriptor* const* arguments, int32_t argumentCount,
                        bool wantsResult, const PropertyDescriptor* result);

// Finds the function by name on the object's class chain, fills a parameter block from the
// arguments, raises it and answers the return slot. Arguments passed as non-const references
// receive what the function wrote back. A missing function answers R{} and raises nothing; one
// whose parameters do not fit the arguments by kind and type (an int32 parameter given a float)
// is a logged error, answers R{} and raises nothing.
template <class R = void, class... Args>
R CallFunctionByName(ObjectBase* object, NameValue name, Args&&... args) {
  const FunctionDescriptor* function = object ? FindFunctionByName(object, name) : nullptr;
  const PropertyDescriptor* const arguments[] = {ArgumentDescriptor<Args>()..., nullptr};
  const PropertyDescriptor* result = nullptr;
  if constexpr (!std::is_void_v<R>) result = ArgumentDescriptor<R>();
  if (!function || !CheckCallArguments(object, *function, arguments, static_cast<int32_t>(sizeof...(Args)),
                                       !std::is_void_v<R>, result)) {
    if constexpr (!std::is_void_v<R>) return R{};
    else return;
  }
  ParameterBlock block(*function);
  int32_t index = 0;
  auto store = [&](auto&& arg) {
    const PropertyDescriptor* parameter = function->Parameter(index++);
    parameter->CopyValues(parameter->ValuePtr(block.Data()), &arg, 1);
  };
  (store(args), ...);
  (void)store;
  ProcessEvent(object, function, block.Data());
  index = 0;
  auto writeBack = [&](auto&& arg) {
    const PropertyDescriptor* parameter = function->Parameter(index++);
    using A = decltype(arg);
    if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
      parameter->CopyValues(&arg, parameter->ValuePtr(block.Data()), 1);
    }
  };
  (writeBack(std::forward<Args>(args)), ...);
  (void)writeBack;
  if constexpr (!std::is_void_v<R>) {
    R result{};
    function->returnValue->CopyValues(&result, function->returnValue->ValuePtr(block.Data()), 1);
    return result;
  }
}

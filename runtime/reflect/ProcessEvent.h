#pragma once
// Raising functions and events by name: the object's process-event operation runs a function
// with a parameter block. A native implementation runs; otherwise a stand-in handler bound to
// (class, event name) runs (tests and data-defined classes bind them); otherwise the call is
// recorded in the event log and the block is left as it was, so its return slot keeps the
// neutral answer (false, 0, null).
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/object/ClassRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/PropertyDescriptor.h"

class ObjectBase;

void ProcessEvent(ObjectBase* object, const FunctionDescriptor* function, void* parameters);

using ScriptStandInHandler = std::function<void(ObjectBase* self, const FunctionDescriptor& function, void* parameters)>;
// Binds a handler for the event on objects of the class (and derived classes without a nearer
// binding); a second binding replaces the first. Game thread only.
void BindScriptStandIn(ClassRecord* cls, NameValue eventName, ScriptStandInHandler handler);
void UnbindScriptStandIn(ClassRecord* cls, NameValue eventName);

// Whether every parameter of the function has the size of the matching argument type.
template <class... Args>
bool ParametersMatch(const FunctionDescriptor& function) {
  if (function.NumParameters() != static_cast<int32_t>(sizeof...(Args))) return false;
  const int32_t sizes[] = {static_cast<int32_t>(sizeof(std::remove_cvref_t<Args>))..., 0};
  for (int32_t i = 0; i < function.NumParameters(); ++i) {
    const PropertyDescriptor* parameter = function.Parameter(i);
    if (parameter->elementSize * parameter->elementCount != sizes[i]) return false;
  }
  return true;
}

// Finds the function by name on the object's class chain, fills a parameter block from the
// arguments, raises it and answers the return slot. Arguments passed as non-const references
// receive what the function wrote back. A missing function, or one whose parameters do not fit
// the arguments, answers R{} and raises nothing.
template <class R = void, class... Args>
R CallFunctionByName(ObjectBase* object, NameValue name, Args&&... args) {
  const FunctionDescriptor* function = object ? FindFunctionByName(object, name) : nullptr;
  if (!function || !ParametersMatch<Args...>(*function)) {
    if constexpr (!std::is_void_v<R>) return R{};
    else return;
  }
  if constexpr (!std::is_void_v<R>) {
    if (!function->returnValue || function->returnValue->elementSize != static_cast<int32_t>(sizeof(R))) return R{};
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

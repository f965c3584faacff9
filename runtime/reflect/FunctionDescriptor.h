#pragma once
// FunctionDescriptor: a script-callable function or script event of a class. Its children are
// its parameters, laid out in one parameter block in parameter order (each at its natural
// alignment; a bool takes one byte), then the return slot. A native function carries a thunk
// that reads its parameters from the block and writes the result into the return slot; an event
// without a native implementation has none, and raising it records it in the event log.
#include <cstdint>

#include "core/StdFunction.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/PropertyOwner.h"

class ObjectBase;
struct ClassReflection;

using NativeFunctionThunk = std::function<void(ObjectBase* self, void* parameters)>;

enum FunctionFlag : uint32_t {
  FunctionFlag_Native = 1u << 0,  // has a native implementation
  FunctionFlag_Event = 1u << 1,   // a script event raised by the game's code
  FunctionFlag_Static = 1u << 2,  // ignores the object it is called on
};

class FunctionDescriptor : public PropertyOwner {
 public:
  NameValue name;
  uint32_t functionFlags = 0;
  int32_t parametersSize = 0;
  int32_t parametersAlignment = 1;
  PropertyDescriptor* returnValue = nullptr;  // a child too; null for void
  NativeFunctionThunk thunk;
  FunctionDescriptor* next = nullptr;  // the class's child function list
  ClassReflection* ownerClass = nullptr;

  bool HasNativeImplementation() const { return static_cast<bool>(thunk); }
  // The parameters without the return slot, in order.
  int32_t NumParameters() const { return static_cast<int32_t>(Children().size()) - (returnValue ? 1 : 0); }
  PropertyDescriptor* Parameter(int32_t index) const { return Children()[static_cast<size_t>(index)]; }
};

// A parameter block of a function: aligned, every parameter and the return slot initialised,
// destroyed with the block.
class ParameterBlock {
 public:
  explicit ParameterBlock(const FunctionDescriptor& function);
  ~ParameterBlock();
  ParameterBlock(const ParameterBlock&) = delete;
  ParameterBlock& operator=(const ParameterBlock&) = delete;

  void* Data() { return data_; }
  template <class T>
  T& At(int32_t offset) { return *reinterpret_cast<T*>(static_cast<unsigned char*>(data_) + offset); }

 private:
  const FunctionDescriptor& function_;
  void* data_;
};

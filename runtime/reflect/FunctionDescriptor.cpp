/*
 * Builds and tears down a function's parameter block. The constructor initialises each child's
 * value in zeroed, aligned storage; the destructor walks the same children again, so the function
 * must outlive the block.
 */
#include "runtime/reflect/FunctionDescriptor.h"

#include <cstring>
#include <new>

#include "runtime/reflect/PropertyDescriptor.h"

namespace {
constexpr size_t kBlockAlignment = 16;
}

ParameterBlock::ParameterBlock(const FunctionDescriptor& function) : function_(function) {
  // A function without parameters still gets one byte.
  const size_t size = static_cast<size_t>(function.parametersSize > 0 ? function.parametersSize : 1);
  data_ = ::operator new(size, std::align_val_t(kBlockAlignment));
  std::memset(data_, 0, size);
  for (PropertyDescriptor* parameter : function.Children()) parameter->InitializeValue(parameter->ValuePtr(data_));
}

ParameterBlock::~ParameterBlock() {
  for (PropertyDescriptor* parameter : function_.Children()) parameter->DestroyValue(parameter->ValuePtr(data_));
  ::operator delete(data_, std::align_val_t(kBlockAlignment));
}

/*
 * Cuts the first word from a text, looks it up along the object's class chain and runs the
 * function found if it takes no parameters.
 */
#include "runtime/reflect/CallFunctionFromText.h"

#include <string>

#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"

bool CallFunctionFromText(ObjectBase* object, const WideText& text, ObjectBase* output, ObjectBase* executor,
                          bool force) {
  (void)output;
  (void)executor;
  (void)force;
  if (!object) return false;
  const std::string line = text.ToUtf8();
  const size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return false;
  const size_t end = line.find_first_of(" \t", begin);
  // For "  Jump now", begin is 2 and end is 6, giving "Jump"; the rest is ignored.
  const std::string word = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  const FunctionDescriptor* function = FindFunctionByName(object, NameValue(std::string_view(word)));
  if (!function || function->NumParameters() != 0) return false;
  // Needed even without parameters, because a thunk stores its result in the block.
  ParameterBlock block(*function);
  ProcessEvent(object, function, block.Data());
  return true;
}

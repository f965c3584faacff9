#pragma once
// More script-callable functions for a class whose own Describe block is written elsewhere. A
// class of a lower layer cannot name the types of the layers above it; a layer above that gives
// the class functions taking its own types describes them here, in its own source file:
//
//   GW_DESCRIBE_CLASS_MORE(ToolLibrary, d) { d.Function("ReadRecord", &ToolLibrary::ReadRecord); }
//
// These run after the class's own block, in the order they were attached, when the class's
// reflection is first built; attaching one after that is refused (a failed check). Use it with
// Describe.h, like GW_DESCRIBE_CLASS.
#include "runtime/object/ClassRecord.h"

bool AttachMoreClassDescribe(ClassRecord* (*getter)(), ClassDescribeFunction describe, const char* origin);
// Runs the class's further descriptions (its own block has run); the reflection layer calls it.
void RunMoreClassDescribes(ClassRecord* cls, ClassReflection& reflection);

#define GW_DESCRIBE_CLASS_MORE(Type, describer) \
  GW_DESCRIBE_CLASS_MORE_AS(Type, describer, GW_DESCRIBE_UNIQUE(gwDescribeClassMore_))
#define GW_DESCRIBE_CLASS_MORE_AS(Type, describer, Fn) \
  GW_DESCRIBE_CLASS_ATTACHED(Type, describer, Fn, ::AttachMoreClassDescribe)

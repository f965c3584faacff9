#pragma once
// CallFunctionFromText: runs a described function named by the first word of a command text. Only
// functions without parameters are run from text (arguments are not parsed from it), so a word
// naming a function that takes any answers false and runs nothing.
#include "core/WideText.h"

class ObjectBase;

// True when the object's class chain has a parameterless function named by the text's first word
// and it ran. output and executor receive nothing here (the call writes no output); force is kept
// for overriders that hold functions back from text calls.
bool CallFunctionFromText(ObjectBase* object, const WideText& text, ObjectBase* output, ObjectBase* executor,
                          bool force);

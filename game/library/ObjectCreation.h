#pragma once
// The library's object-creation helpers: thin forms of the runtime's CreateObject and class
// loading with the argument orders the game's callers use.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"

class InputComponent;
class ObjectBase;
class ProgramContext;
struct ClassRecord;

// A new object of the class under the outer (the temporary package when null). Null for a null or
// abstract class, a name already taken under the outer, or an outer that is going away: nothing
// is made under an object that is being destroyed.
ObjectBase* CreateObjectOfClass(ObjectBase* outer, ClassRecord* cls, NameValue name = NameValue(), uint32_t flags = 0);
// The same with the first two arguments swapped.
ObjectBase* CreateObjectOfClassAlt(ClassRecord* cls, ObjectBase* outer, NameValue name = NameValue(),
                                   uint32_t flags = 0);
// A new ProgramContext under the outer (null for an outer that is going away).
ProgramContext* CreateProgramContext(ObjectBase* outer);
// A new runtime input component under the outer (the input holder a state component keeps).
InputComponent* CreateOutsideClassObject(ObjectBase* outer);

// The class a constructor names by path ("/Data/f/N" or "/Data/f/N.N" for a class file,
// "/Script/M.N" for the native class N; paths that IsSafeObjectPath refuses load nothing), stored in out when it is requiredBase or derives from it.
// Otherwise out is null (a class of the wrong kind is never kept) and the failure is logged
// with the path. Answers out.
ClassRecord* FindClassForConstructor(ClassRecord*& out, const WideText& path, const ClassRecord* requiredBase);

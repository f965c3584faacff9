#include "runtime/reflect/ProcessEvent.h"

#include <map>
#include <string>
#include <utility>

#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ScriptDelegate.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/reflect/ValueTypeMatch.h"

namespace {

// A local static is built on first use, so a binding made during static initialisation finds the
// table ready whatever the order of source files.
std::map<std::pair<const ClassRecord*, NameValue>, ScriptStandInHandler>& StandIns() {
  static std::map<std::pair<const ClassRecord*, NameValue>, ScriptStandInHandler> table;
  return table;
}

// Walks from the object's class towards the root, so the nearest binding wins: one on a derived
// class hides one on its base for the same event.
const ScriptStandInHandler* FindStandIn(const ClassRecord* cls, NameValue name) {
  auto& table = StandIns();
  if (table.empty()) return nullptr;
  for (; cls; cls = cls->superClass) {
    auto it = table.find({cls, name});
    // Map nodes do not move when other bindings are added, so the pointer holds until this binding
    // itself is erased.
    if (it != table.end()) return &it->second;
  }
  return nullptr;
}

// While null, events are recorded in the process-wide log.
ScriptEventLogResolver gResolver = nullptr;

}  // namespace

void BindScriptStandIn(ClassRecord* cls, NameValue eventName, ScriptStandInHandler handler) {
  StandIns()[{cls, eventName}] = std::move(handler);
}

void UnbindScriptStandIn(ClassRecord* cls, NameValue eventName) { StandIns().erase({cls, eventName}); }

namespace {

std::string DescribeType(const PropertyDescriptor* d) {
  if (!d) return "a type no parameter can have";
  WideText typeName;
  // Only structs and enums need their own name in the report; for the rest the kind says enough.
  if (d->Kind() == PropertyKind::Struct || d->Kind() == PropertyKind::Enum) d->TypeName(typeName);
  std::string text = PropertyKindName(d->Kind());
  if (!typeName.IsEmpty()) text += " " + typeName.ToUtf8();
  return text;
}

}  // namespace

bool CheckCallArguments(const ObjectBase* object, const FunctionDescriptor& function,
                        const PropertyDescriptor* const* arguments, int32_t argumentCount,
                        bool wantsResult, const PropertyDescriptor* result) {
  // Every call by name passes here: the names are spelt out only for a report.
  struct Names {
    std::string function, className;
    Names(const ObjectBase* object, const FunctionDescriptor& descriptor)
        : function(descriptor.name.ToNarrowString()),
          className(object ? object->GetClass()->name.ToNarrowString() : std::string("(none)")) {}
  };
  // The count comes first because the loop below uses it to index the function's parameters.
  if (function.NumParameters() != argumentCount) {
    const Names names(object, function);
    GW_LOG(LogReflect, Error, "call of %s on %s: %d arguments given, it takes %d; not called", names.function.c_str(),
           names.className.c_str(), argumentCount, function.NumParameters());
    return false;
  }
  for (int32_t i = 0; i < argumentCount; ++i) {
    const PropertyDescriptor* parameter = function.Parameter(i);
    // The null test must come before the comparison, which dereferences the argument's descriptor.
    if (arguments[i] && ValueTypeFits(*parameter, *arguments[i])) continue;
    const Names names(object, function);
    GW_LOG(LogReflect, Error, "call of %s on %s: parameter %s is %s, the argument is %s; not called",
           names.function.c_str(), names.className.c_str(), parameter->name, DescribeType(parameter).c_str(),
           DescribeType(arguments[i]).c_str());
    return false;
  }
  // The receiving side is passed first, as in the loop above; here that is the caller's result,
  // since the value flows out. A caller that wants no result may call a function that returns one.
  if (wantsResult && !(result && function.returnValue && ValueTypeFits(*result, *function.returnValue))) {
    const Names names(object, function);
    GW_LOG(LogReflect, Error, "call of %s on %s: it returns %s, the caller wants %s; not called", names.function.c_str(),
           names.className.c_str(), function.returnValue ? DescribeType(function.returnValue).c_str() : "nothing",
           DescribeType(result).c_str());
    return false;
  }
  return true;
}

void ProcessEvent(ObjectBase* object, const FunctionDescriptor* function, void* parameters) {
  // Callers find the function on the object first: a missing one is their fault.
  GW_ENSURE(object && function, , "process-event with no %s", object ? "function" : "object");
  if (function->thunk) {
    function->thunk(object, parameters);
    return;
  }
  if (const ScriptStandInHandler* handler = FindStandIn(object->GetClass(), function->name)) {
    (*handler)(object, *function, parameters);
    return;
  }
  GetScriptEventLog(object).Record(object, function->name, parameters, function->parametersSize);
}

// --- event log ----------------------------------------------------------------------------

namespace {

// The most records a log keeps. An event raised every frame with nothing to take it (a query a
// script would answer) must not grow the log for as long as the program runs: once full, the older
// half goes (in one step, so a record costs the same on average), and counts cover the recent past.
constexpr size_t kKeptScriptEvents = 65536;

}  // namespace

void ScriptEventLog::Record(ObjectBase* object, NameValue eventName, const void* parameters, int32_t parameterSize) {
  // At 65536 records the oldest 32768 are dropped, so the next trim comes only after another 32768
  // records.
  if (entries_.size() >= kKeptScriptEvents)
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(kKeptScriptEvents / 2));
  ScriptEventRecord record;
  record.object.Set(object);
  // The name is taken now because the object may be gone by the time the record is read.
  record.objectName = object ? object->GetName() : NameValue();
  record.eventName = eventName;
  if (parameters && parameterSize > 0) {
    const auto* bytes = static_cast<const uint8_t*>(parameters);
    // A plain byte copy: whatever the block points to is not duplicated, so pointers in a record
    // may outlive their targets.
    record.parameters.assign(bytes, bytes + parameterSize);
  }
  entries_.push_back(std::move(record));
}

int32_t ScriptEventLog::Count(NameValue eventName, const ObjectBase* object) const {
  int32_t count = 0;
  for (const ScriptEventRecord& record : entries_) {
    // A null object counts the event for all objects.
    if (record.eventName == eventName && (!object || record.object.Get() == object)) ++count;
  }
  return count;
}

ScriptEventLog& GetProcessScriptEventLog() {
  static ScriptEventLog log;
  return log;
}

ScriptEventLog& GetScriptEventLog(const ObjectBase* context) {
  // The process-wide log is the fallback at each step: no resolver, no context, no world, or a
  // resolver that has no log for that world.
  if (gResolver && context) {
    if (World* world = context->GetWorld()) {
      if (ScriptEventLog* log = gResolver(world)) return *log;
    }
  }
  return GetProcessScriptEventLog();
}

void SetScriptEventLogResolver(ScriptEventLogResolver resolver) { gResolver = resolver; }

// --- delegates ----------------------------------------------------------------------------

bool ScriptDelegate::Execute(void* parameters) const {
  ObjectBase* target = object.Get();
  const FunctionDescriptor* function = target ? FindFunctionByName(target, functionName) : nullptr;
  // False means the target is gone or lacks the function. True means the event was raised, even if
  // it was only recorded.
  if (!function) return false;
  ProcessEvent(target, function, parameters);
  return true;
}

void ScriptMulticastDelegate::AddUnique(const ScriptDelegate& binding) {
  if (!bindings.Contains(binding)) bindings.Add(binding);
}

void ScriptMulticastDelegate::Remove(const ScriptDelegate& binding) {
  const int32_t index = bindings.Find(binding);
  // Find gives a negative index for an absent binding, which makes its removal a no-op.
  if (index >= 0) bindings.RemoveAt(index);
}

void ScriptMulticastDelegate::Broadcast(void* parameters) const {
  // A snapshot, so handlers may add or remove bindings while it runs.
  const DynamicArray<ScriptDelegate> snapshot = bindings;
  // Runs from the last binding to the first, all on one parameter block, so a handler sees what
  // earlier ones wrote. A binding removed meanwhile is still called, a new one waits for the next
  // broadcast, and a failed Execute does not stop the rest.
  for (int32_t i = snapshot.Num() - 1; i >= 0; --i) snapshot[i].Execute(parameters);
}

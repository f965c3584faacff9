#pragma once
// ScriptEventLog: the record of script events and functions raised on objects that have no
// native implementation and no bound stand-in handler (there is no script language): the
// object, the event's name and a copy of the parameter block. Worlds may keep their own log
// (SetScriptEventLogResolver); without one, or for objects outside worlds, the process-wide log
// serves. Game thread only.
#include <cstdint>
#include <vector>

#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

class ObjectBase;
class World;

struct ScriptEventRecord {
  WeakObjectRef object;
  NameValue objectName;
  NameValue eventName;
  std::vector<uint8_t> parameters;
};

class ScriptEventLog {
 public:
  void Record(ObjectBase* object, NameValue eventName, const void* parameters, int32_t parameterSize);
  const std::vector<ScriptEventRecord>& Entries() const { return entries_; }
  // How many times the event was recorded (on any object, or on the given one).
  int32_t Count(NameValue eventName, const ObjectBase* object = nullptr) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<ScriptEventRecord> entries_;
};

ScriptEventLog& GetProcessScriptEventLog();
// The log of the object's world when a resolver gives one, else the process-wide log.
ScriptEventLog& GetScriptEventLog(const ObjectBase* context);
// Installs the world side: answers a world's log (null for none). Null removes it.
using ScriptEventLogResolver = ScriptEventLog* (*)(World* world);
void SetScriptEventLogResolver(ScriptEventLogResolver resolver);

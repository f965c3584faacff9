#pragma once
// BoundCallbackObject: the hub's link object to the platform user service, made whenever the hub
// links the local user; it keeps which local user the platform's answers are for, and reads the
// score rows of the service into Entries: a read registers the completion with the reader, starts
// with a fresh request, and once the rows are in they become entries sorted by their order value
// and the handlers bound to ResultBindings are told (one byte: true after a read, false after a
// failed start or read). Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/base/NamedBindingList.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/save/PlatformUserService.h"

// One result row as the game keeps it.
struct ResultEntry {
  int64_t Order = 0;  // its low signed 32 bits are the sort key
  WideText Name;
  int32_t Score = 0;  // the row's score column; 0 without one
  int32_t Test = 0;   // the row's test against the local user's id (0 without an id)
  SharedHolder<PlatformScoreRow> Row;
};

class BoundCallbackObject : public ObjectBase {
  GW_CLASS(BoundCallbackObject, ObjectBase)

 public:
  ~BoundCallbackObject() override;

  NamedBindingList ResultBindings;
  DynamicArray<ResultEntry> Entries;
  PlatformReadRequestHolder PendingRequest;
  bool ReadStarted = false;
  // The platform user number of the hub's local user; -1 while unset.
  int32_t PlatformResultSource = -1;
  uint64_t CompletionHandle = 0;

  // The body of the user query's completion: with code 0 and no read pending, starts a read of
  // the user's rows. Answers the pending request, or null after telling the handlers false.
  PlatformReadRequest* StartRead(const PlatformUserIdHolder& id, PlatformService* service, int32_t resultCode);
  // The reader's completion: ignored while the request is pending; else the rows are appended
  // (on success), the entries sorted and the handlers told.
  void OnReadComplete(bool success);
  void ReleaseCompletionHandle();

 private:
  PlatformStatsHolder reader_;  // the reader the completion is registered with
};

// Ascending by the low 32 bits of the order value, in place.
void SortResultEntries(DynamicArray<ResultEntry>& entries);

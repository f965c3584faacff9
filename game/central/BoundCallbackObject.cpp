/*
 * Reads result rows from the platform's stats service, turns them into sorted entries and reports
 * the outcome to the bound listeners. StartRead registers a completion handler and issues the
 * request; OnReadComplete later drops the handler, fills and sorts the entries, then broadcasts 1
 * or 0. The reader is held as long as the handler is registered, so that it can be removed again.
 */
#include "game/central/BoundCallbackObject.h"

#include <utility>

#include "runtime/object/WeakObjectPtr.h"

namespace {

// The read request's names and the read kind (our choices; the kind is the service's).
constexpr char kReadKeyName[] = "ResultRows";
constexpr int32_t kReadKind = 6;
// A sub-range this small is finished by moving its largest entry to its end.
constexpr int32_t kSmallRange = 8;

// Keeps the low 32 bits and reads them as signed, so an order of 4294967295 sorts as -1, ahead of
// 0.
int32_t SortKey(const ResultEntry& entry) { return static_cast<int32_t>(static_cast<uint32_t>(entry.Order)); }

}  // namespace

BoundCallbackObject::~BoundCallbackObject() { ReleaseCompletionHandle(); }

void BoundCallbackObject::ReleaseCompletionHandle() {
  // Removal needs the reader, so the reader is released last. A second call finds handle 0 and
  // does nothing.
  if (reader_ && CompletionHandle != 0) reader_->RemoveReadCompletion(CompletionHandle);
  CompletionHandle = 0;
  reader_.Reset();
}

PlatformReadRequest* BoundCallbackObject::StartRead(const PlatformUserIdHolder& id, PlatformService* service,
                                                    int32_t resultCode) {
  if (resultCode == 0 && service) {
    PlatformStatsHolder reader = service->GetStats();
    // A request in state 0 or 1 is still running; no second one is started and the running one is
    // returned below.
    if (reader && (!PendingRequest || PendingRequest->State > 1)) {
      ReleaseCompletionHandle();
      reader_ = reader;
      // The handler may be called after this object is gone, so it holds a weak pointer and checks
      // it.
      const WeakObjectPtr<BoundCallbackObject> self(this);
      CompletionHandle = reader->AddReadCompletion([self](bool success) {
        if (BoundCallbackObject* link = self.Get()) link->OnReadComplete(success);
      });
      ReadStarted = true;
      PlatformReadRequestHolder request = MakeShared<PlatformReadRequest, SharedHolderKind::ThreadSafe>();
      request->Key = NameValue(kReadKeyName);
      request->Column = NameValue(kPlatformScoreColumn);
      request->Columns.emplace_back(request->Column, 1);
      PendingRequest = request;
      ReadStarted = reader->StartRead(id, kReadKind, request);
    }
  }
  if (PendingRequest && PendingRequest->State < 2 && ReadStarted) return PendingRequest.Get();
  uint8_t failed = 0;
  BroadcastNamedBindings(ResultBindings, &failed);
  return nullptr;
}

void BoundCallbackObject::OnReadComplete(bool success) {
  // A completion that arrives while our request is unfinished is ignored, and the handler stays
  // registered.
  if (PendingRequest && PendingRequest->State <= 1) return;
  ReleaseCompletionHandle();
  if (success && PendingRequest) {
    PlatformUserIdHolder id;
    if (PlatformService* service = GetPlatformUserService())
      if (PlatformIdentityHolder identity = service->GetIdentity()) id = identity->GetUniqueUserId(PlatformResultSource);
    const NameValue column(kPlatformScoreColumn);
    for (const PlatformResultRow& row : PendingRequest->Rows) {
      ResultEntry entry;
      entry.Order = row.order;
      entry.Name = row.name;
      for (const auto& [name, value] : row.columns)
        if (name == column) entry.Score = value;
      entry.Test = id ? row.TestAgainst(*id) : 0;
      entry.Row = row.row;
      Entries.Add(std::move(entry));
    }
  }
  SortResultEntries(Entries);
  uint8_t outcome = success ? 1 : 0;
  BroadcastNamedBindings(ResultBindings, &outcome);
  ReadStarted = false;
}

// Sorts ascending by SortKey; entries with equal keys may change their relative order.
void SortResultEntries(DynamicArray<ResultEntry>& entries) {
  if (entries.Num() < 2) return;
  // An explicit stack of sub-ranges [low, high]: the smaller part is pushed, the larger continued.
  struct Range {
    int32_t low, high;
  };
  DynamicArray<Range> stack;
  stack.Add({0, entries.Num() - 1});
  while (stack.Num() > 0) {
    Range range = stack[stack.Num() - 1];
    stack.RemoveAt(stack.Num() - 1);
    while (range.high > range.low) {
      if (range.high - range.low + 1 <= kSmallRange) {
        for (int32_t end = range.high; end > range.low; --end) {
          int32_t largest = range.low;
          for (int32_t i = range.low + 1; i <= end; ++i)
            if (SortKey(entries[i]) > SortKey(entries[largest])) largest = i;
          if (largest != end) std::swap(entries[largest], entries[end]);
        }
        break;
      }
      // Taking the middle entry as pivot splits input that is already sorted evenly.
      std::swap(entries[range.low], entries[range.low + (range.high - range.low) / 2]);
      const int32_t pivot = SortKey(entries[range.low]);
      int32_t last = range.low;  // entries (low, last] are below the pivot
      for (int32_t i = range.low + 1; i <= range.high; ++i)
        if (SortKey(entries[i]) < pivot) std::swap(entries[++last], entries[i]);
      std::swap(entries[range.low], entries[last]);
      // The pivot is now in its final place and left out of both parts: with range 0 to 9 and last
      // 3 they are 0 to 2 and 4 to 9. An empty part has high below low and ends the inner loop at
      // once.
      Range below{range.low, last - 1}, above{last + 1, range.high};
      if (below.high - below.low < above.high - above.low) {
        stack.Add(below);
        range = above;
      } else {
        stack.Add(above);
        range = below;
      }
    }
  }
}

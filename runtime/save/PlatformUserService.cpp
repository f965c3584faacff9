/*
 * Answers identity, statistics, score and event requests inside the process: users live in memory,
 * statistics and scores in per-user files. Work that reports back later is put as a closure in one
 * process-wide queue, which the core ticker empties on each tick, so a completion runs only after
 * the call that started it has returned. GetPlatformUserService builds the service on first need,
 * and SetPlatformUserServicePresent replaces or drops it. Queued statistics closures share
 * ownership of the stored lists, so they still work after that. Nothing here locks, so all of this
 * state belongs to the game thread.
 */
#include "runtime/save/PlatformUserService.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "runtime/log/Log.h"
#include "runtime/save/SaveSystemHolder.h"
#include "runtime/tasks/CoreTicker.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/save/PlatformUserModule.h"

namespace {

// Our choice of the service's name and of the local user's name when the system gives none.
constexpr const char* kPlatformServiceName = "LocalPlatform";
constexpr const char16_t* kFallbackUserName = u"Player";

const ModuleRegistration gPlatformUserModule(kPlatformUserModuleName, ModuleLoader::Engine, kModuleLoadOnRequest,
                                             [] { return std::make_unique<PlatformUserModule>(); });

// Tries USER, then the password entry of the real user id, then the fixed fallback; an empty name
// counts as missing in both lookups.
WideText SystemUserName() {
  if (const char* user = std::getenv("USER"); user && *user) return WideText::FromUtf8(user);
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
    return WideText::FromUtf8(entry->pw_name);
  return WideText(kFallbackUserName);
}

// Present with a null service means it is not built yet, and GetPlatformUserService then builds
// the default one. Absent goes with a null service, because SetPlatformUserServicePresent sets
// both together.
struct ServiceSlot {
  bool present = true;
  std::unique_ptr<PlatformService> service;
};

ServiceSlot& Slot() {
  static ServiceSlot* slot = new ServiceSlot;  // kept for the process: holders may outlive main
  return *slot;
}

std::deque<std::function<void()>>& Completions() {
  static auto* queue = new std::deque<std::function<void()>>;
  return *queue;
}

}  // namespace

bool PlatformIdentity::IsSignedIn(int32_t userNumber) const {
  return userNumber >= 0 && userNumber < GetLocalUserCount() && users_[static_cast<size_t>(userNumber)].signedIn;
}

WideText PlatformIdentity::GetUserName(int32_t userNumber) const {
  if (userNumber < 0 || userNumber >= GetLocalUserCount()) return {};
  return users_[static_cast<size_t>(userNumber)].name;
}

// Signing in a user who is already signed in still counts the request and raises SignInCompleted,
// but not the status or users-changed events. The flag is set before the first broadcast, so a
// handler that calls IsSignedIn sees the new state.
bool PlatformIdentity::SignIn(int32_t userNumber, const PlatformCredentials&) {
  if (userNumber < 0 || userNumber >= GetLocalUserCount()) return false;
  ++signInRequests_;
  const bool was = users_[static_cast<size_t>(userNumber)].signedIn;
  users_[static_cast<size_t>(userNumber)].signedIn = true;
  SignInCompleted.Broadcast(userNumber, true);
  if (!was) NotifyStatusChanged(userNumber, true);
  if (!was) UsersChanged.Broadcast();
  return true;
}

bool PlatformIdentity::ShowProfile(int32_t userNumber, uint64_t userValue, const std::shared_ptr<void>& userRef) {
  (void)userRef;  // the platform would resolve the user through it
  if (userNumber < 0 || userNumber >= GetLocalUserCount()) return false;
  ++profileRequests_;
  lastProfileValue_ = userValue;
  return true;
}

bool PlatformIdentity::SignOut(int32_t userNumber) {
  if (userNumber < 0 || userNumber >= GetLocalUserCount()) return false;
  const bool was = users_[static_cast<size_t>(userNumber)].signedIn;
  users_[static_cast<size_t>(userNumber)].signedIn = false;
  if (was) NotifyStatusChanged(userNumber, false);
  SignOutCompleted.Broadcast(userNumber, true);
  if (was) UsersChanged.Broadcast();
  return true;
}

void PlatformIdentity::NotifyStatusChanged(int32_t userNumber, bool signedIn) {
  SignInStatusChanged.Broadcast(userNumber, signedIn);
  // A user without an id has none to gain or lose, so the id event is skipped. The callers have
  // already range-checked the number and changed the flag, so GetUniqueUserId agrees with the
  // event.
  if (users_[static_cast<size_t>(userNumber)].hasId) UserIdChanged.Broadcast(userNumber);
}

PlatformUserIdHolder PlatformIdentity::GetUniqueUserId(int32_t userNumber) const {
  if (!IsSignedIn(userNumber) || !users_[static_cast<size_t>(userNumber)].hasId) return {};
  // A new holder is made on each call, so ids are compared by text and not by pointer; user 0 gets
  // local-0.
  return MakeShared<PlatformUserId>(PlatformUserId{"local-" + std::to_string(userNumber), userNumber});
}

int32_t PlatformIdentity::FirstSignedInUser() const {
  for (int32_t i = 0; i < GetLocalUserCount(); ++i)
    if (IsSignedIn(i)) return i;
  return -1;
}

void PlatformIdentity::QueryUser(const PlatformUserIdHolder& id, int32_t, std::function<void(int32_t)> completion) {
  // Decided at the time of the call: a sign-out before delivery does not change the reported code.
  const bool known = id && IsSignedIn(id->userNumber);
  QueuePlatformCompletion([completion = std::move(completion), known] {
    if (completion) completion(known ? 0 : 1);
  });
}

void PlatformStatsInterface::QueryUserStats(const PlatformUserIdHolder& id,
                                            std::function<void(const PlatformUserIdHolder&, bool)> completion) {
  ++queries_;
  QueuePlatformCompletion([completion = std::move(completion), id] {
    if (completion) completion(id, static_cast<bool>(id));
  });
}

namespace {

// The user's entry, read from its file on first need (a file that cannot be read is logged and
// left alone: the user starts empty and the next write replaces it).
PlatformStatsInterface::Stored& StoredFor(PlatformStatsInterface::StoredList& stored, const std::string& user,
                                          int32_t userNumber) {
  // Entries match on the id text alone; the number matters only when an entry is first made. The
  // returned reference points into the vector, so it must not be held across another StoredFor
  // call, which may grow it.
  for (PlatformStatsInterface::Stored& s : stored)
    if (s.user == user) return s;
  PlatformStatsInterface::Stored& added = stored.emplace_back();
  added.user = user;
  added.userNumber = userNumber;
  // A negative number, which Write passes when there is no id, has no file: such an entry lives in
  // memory only, and Persist reports it as stored.
  if (userNumber >= 0) {
    std::string problem;
    if (!ReadPlatformStatsFile(PlatformStatsFilePath(GetSaveDirectory(), userNumber), added.record, problem))
      GW_LOG(LogSave, Warning, "%s", problem.c_str());
  }
  return added;
}

bool Persist(const PlatformStatsInterface::Stored& s) {
  if (s.userNumber < 0) return true;
  std::string problem;
  if (WritePlatformStatsFile(PlatformStatsFilePath(GetSaveDirectory(), s.userNumber), s.record, problem)) return true;
  GW_LOG(LogSave, Warning, "%s", problem.c_str());
  return false;
}

}  // namespace

std::vector<PlatformStatEntry> PlatformStatsInterface::ReadUserStats(const PlatformUserId& id) const {
  return StoredFor(*stored_, id.text, id.userNumber).record.stats;
}

std::vector<PlatformScoreRow> PlatformStatsInterface::ReadScoreRows(const PlatformUserId& id) const {
  return StoredFor(*stored_, id.text, id.userNumber).record.scores;
}

void PlatformStatsInterface::WriteScore(const PlatformUserIdHolder& id, const WideText& board, int32_t score) {
  if (!id) return;
  // Only memory changes here. The row reaches the disk with the next FlushScores, or with a Write
  // for the same user, since both save the whole record.
  StoredFor(*stored_, id->text, id->userNumber).record.scores.push_back(PlatformScoreRow{board, nextOrder_++, score});
}

uint64_t PlatformStatsInterface::AddReadCompletion(std::function<void(bool)> completion) {
  const uint64_t handle = nextReadHandle_++;
  readCompletions_->emplace_back(handle, std::move(completion));
  return handle;
}

void PlatformStatsInterface::RemoveReadCompletion(uint64_t handle) {
  std::erase_if(*readCompletions_, [handle](const auto& entry) { return entry.first == handle; });
}

bool PlatformStatsInterface::StartRead(const PlatformUserIdHolder& id, int32_t, PlatformReadRequestHolder request) {
  if (!id || !request) return false;
  request->State = 1;
  // The closure holds the shared lists and not this, so it can run after the interface is gone.
  // Rows are gathered at delivery, so scores written between StartRead and delivery are included.
  QueuePlatformCompletion([stored = stored_, completions = readCompletions_, user = id->text, number = id->userNumber,
                           request = std::move(request)] {
    for (const PlatformScoreRow& score : StoredFor(*stored, user, number).record.scores) {
      PlatformResultRow row;
      row.name = score.name;
      row.row = MakeShared<PlatformScoreRow>(score);
      row.user = user;
      row.order = score.order;
      row.columns.emplace_back(NameValue(kPlatformScoreColumn), score.score);
      request->Rows.push_back(std::move(row));
    }
    request->State = 2;
    // A completion may remove itself (or others) while it runs.
    const CompletionList current = *completions;
    for (const auto& [handle, completion] : current)
      if (completion) completion(true);
  });
  return true;
}

bool PlatformStatsInterface::FlushScores(NameValue) {
  bool stored = true;
  // Persist stands first in the expression so that short-circuiting cannot skip it: after one
  // failure the remaining users are still written. The board name does not narrow the flush.
  for (const Stored& s : *stored_) stored = Persist(s) && stored;
  return stored;
}

void PlatformStatsInterface::Write(const PlatformUserIdHolder& id, PlatformStatsWriteHolder request,
                                   std::function<void(bool)> completion) {
  ++writes_;
  if (!request) {
    QueuePlatformCompletion([completion = std::move(completion)] {
      if (completion) completion(false);
    });
    return;
  }
  request->State = writeState_;
  const std::string user = id ? id->text : std::string();
  const int32_t userNumber = id ? id->userNumber : -1;
  // The values land when the write completes; the service keeps the request alive until then.
  QueuePlatformCompletion([stored = stored_, user, userNumber, request = std::move(request),
                           completion = std::move(completion)] {
    Stored& target = StoredFor(*stored, user, userNumber);
    // The values are read at delivery, not when Write was called. A name that is already stored is
    // updated in place: speed=1 followed by speed=2 leaves one entry holding 2, at the position
    // where speed was first written.
    for (const auto& [name, value] : request->GetValues()) {
      const WideText text = name.ToText();
      PlatformStatEntry* entry = nullptr;
      for (PlatformStatEntry& e : target.record.stats)
        if (e.name == text) entry = &e;
      if (!entry) entry = &target.record.stats.emplace_back(PlatformStatEntry{text, 0.0f});
      entry->value = value;
    }
    // A failed save leaves the new values in memory and State still becomes 2, so only the
    // completion's flag tells of the failure. A write without an id reports false even though its
    // values were kept in memory.
    const bool kept = Persist(target);
    request->State = 2;
    if (completion) completion(!user.empty() && kept);
  });
}

PlatformService::PlatformService(const PlatformServiceSetup& setup) : name_(kPlatformServiceName) {
  if (setup.identity) {
    identity_ = MakeShared<PlatformIdentity, SharedHolderKind::ThreadSafe>();
    identity_->users_.push_back({SystemUserName(), setup.userSignedIn, setup.userHasId});
  }
  if (setup.stats) stats_ = MakeShared<PlatformStatsInterface, SharedHolderKind::ThreadSafe>(setup.writeState);
  if (identity_ && setup.userRequests)
    identity_->requests_ = MakeShared<PlatformUserRequests, SharedHolderKind::ThreadSafe>();
  if (setup.eventRecorder) recorder_ = MakeShared<PlatformEventRecorder, SharedHolderKind::ThreadSafe>();
}

PlatformEventRecorderHolder PlatformService::GetEventRecorder(int32_t userNumber) const {
  const int32_t users = identity_ ? identity_->GetLocalUserCount() : 1;
  if (userNumber < 0 || userNumber >= users) return {};
  return recorder_;
}

void PlatformUserRequests::RequestForController(int32_t controllerId, int32_t, int32_t,
                                                std::function<void(bool)> completion) {
  ++controllerRequests_;
  lastControllerId_ = controllerId;
  if (completion) QueuePlatformCompletion([completion = std::move(completion)] { completion(true); });
}

void PlatformUserRequests::RequestWithObject(const PlatformUserId&, const PlatformRequestObjectHolder&,
                                             std::function<void(bool)> completion) {
  // The object is not kept: this platform has nothing to do with it.
  ++objectRequests_;
  if (completion) QueuePlatformCompletion([completion = std::move(completion)] { completion(true); });
}

void PlatformEventRecorder::RecordEvent(const PlatformUserId& user, std::u16string_view name,
                                        const PlatformEventAttributes& attributes) {
  // Dropping the oldest before the push keeps the size at 256 or below: after 300 events the queue
  // holds numbers 45 to 300, while recorded_ says 300.
  if (events_.size() >= kMaxKeptEvents) events_.pop_front();
  events_.push_back(Event{user.text, std::u16string(name), attributes});
  ++recorded_;
}

PlatformService* GetPlatformUserService() {
  ServiceSlot& slot = Slot();
  if (!slot.present) return nullptr;
  if (!slot.service) slot.service = std::make_unique<PlatformService>();
  return slot.service.get();
}

void SetPlatformUserServicePresent(bool present, const PlatformServiceSetup& setup) {
  ServiceSlot& slot = Slot();
  slot.present = present;
  // Queued completions may still point into the old service's interfaces, which their holders
  // keep alive; the service object itself is only a door to them.
  slot.service = present ? std::make_unique<PlatformService>(setup) : nullptr;
}

int32_t GetFirstSignedInPlatformUser() {
  PlatformService* service = GetPlatformUserService();
  if (!service) return -1;
  PlatformIdentityHolder identity = service->GetIdentity();
  return identity ? identity->FirstSignedInUser() : -1;
}

void QueuePlatformCompletion(std::function<void()> completion) {
  // The initialiser of this static runs once, so the first queued completion registers a single
  // ticker; returning true from it keeps that ticker registered.
  static const bool pumped = [] {
    AddCoreTicker([](float) {
      DeliverPlatformCompletions();
      return true;
    });
    return true;
  }();
  (void)pumped;
  Completions().push_back(std::move(completion));
}

int32_t DeliverPlatformCompletions() {
  std::deque<std::function<void()>> ready;
  // Swapping first gives the loop a queue that nothing else touches. A completion that queues
  // another appends to the emptied shared queue, so the iterators here stay valid, and one that
  // requeues itself each time cannot keep the loop from ending.
  ready.swap(Completions());
  for (auto& completion : ready) completion();
  return static_cast<int32_t>(ready.size());
}

#pragma once
// PlatformUserService: the platform's online user and statistics service as the game reaches it.
// The service (PlatformService) gives its identity interface (local users, sign-in, user ids,
// user queries) and its statistics interface (named float values per user: queries, reads and
// writes), each as a thread-safe SharedHolder that may be empty.
//
// Present by default with one local user, number 0, signed in, with a user id and named after the
// system user. Absence is a path every caller handles: tests switch the whole service off, or
// one of its parts (PlatformServiceSetup). Completions of queries and writes are queued and run
// on the game thread by DeliverPlatformCompletions (the runtime's core ticker runs it each
// frame), never inside the call that started them. Game thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/EventList.h"
#include "core/SharedHolder.h"
#include "core/StdFunction.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/save/PlatformStatsFile.h"

// A platform user id: shared (fast holder) by whoever asks for it.
struct PlatformUserId {
  std::string text;        // the platform's id text
  int32_t userNumber = -1; // the local user it belongs to
};
using PlatformUserIdHolder = SharedHolder<PlatformUserId>;

// The sign-in record; the game passes three empty texts.
struct PlatformCredentials {
  WideText type;
  WideText id;
  WideText token;
};


// A statistics write: the values to write and the state the service keeps (0 before the write
// starts, 1 while it is in progress, 2 once it is done).
class PlatformStatsWrite {
 public:
  virtual ~PlatformStatsWrite() = default;
  virtual void SetNamedValue(NameValue name, float value) = 0;
  // The values to write, in the order they were set.
  virtual std::vector<std::pair<NameValue, float>> GetValues() const = 0;
  int32_t State = 0;
};
using PlatformStatsWriteHolder = SharedHolder<PlatformStatsWrite, SharedHolderKind::ThreadSafe>;

// An object a game hands to the platform with a user request; the platform only keeps it.
class PlatformRequestObject {
 public:
  virtual ~PlatformRequestObject() = default;
};
using PlatformRequestObjectHolder = SharedHolder<PlatformRequestObject, SharedHolderKind::ThreadSafe>;

// The identity service's user requests: one for a controller, one for a user with an object.
// This platform answers neither; it counts them and runs a given completion later with true.
class PlatformUserRequests {
 public:
  void RequestForController(int32_t controllerId, int32_t first, int32_t second, std::function<void(bool)> completion);
  void RequestWithObject(const PlatformUserId& user, const PlatformRequestObjectHolder& object,
                         std::function<void(bool)> completion);
  int32_t GetControllerRequestCount() const { return controllerRequests_; }
  int32_t GetObjectRequestCount() const { return objectRequests_; }
  int32_t GetLastControllerId() const { return lastControllerId_; }

 private:
  int32_t controllerRequests_ = 0;
  int32_t objectRequests_ = 0;
  int32_t lastControllerId_ = -1;
};
using PlatformUserRequestsHolder = SharedHolder<PlatformUserRequests, SharedHolderKind::ThreadSafe>;

// A recorded event's attribute value: a number or a text (the game sends numbers).
struct PlatformEventValue {
  double number = 0.0;
  WideText text;
  bool isText = false;
};
using PlatformEventAttributes = std::vector<std::pair<NameValue, PlatformEventValue>>;

// The per-user event recorder: named events with their attributes, for the platform's own use.
// It keeps the newest kMaxKeptEvents (our bound: a long session records without growing).
class PlatformEventRecorder {
 public:
  struct Event {
    std::string user;  // the platform id text
    std::u16string name;
    PlatformEventAttributes attributes;
  };
  static constexpr size_t kMaxKeptEvents = 256;
  void RecordEvent(const PlatformUserId& user, std::u16string_view name, const PlatformEventAttributes& attributes);
  const std::deque<Event>& GetEvents() const { return events_; }
  int64_t GetRecordedCount() const { return recorded_; }

 private:
  std::deque<Event> events_;
  int64_t recorded_ = 0;
};
using PlatformEventRecorderHolder = SharedHolder<PlatformEventRecorder, SharedHolderKind::ThreadSafe>;

class PlatformIdentity {
 public:
  // The user-request interface; empty when the set-up leaves it out.
  PlatformUserRequestsHolder GetUserRequests() const { return requests_; }
  int32_t GetLocalUserCount() const { return static_cast<int32_t>(users_.size()); }
  bool IsSignedIn(int32_t userNumber) const;
  // The user's display name; empty for an unknown number.
  WideText GetUserName(int32_t userNumber) const;
  // Asks the platform to sign the local user in; true when the request was made (an existing
  // local user; the sign-in takes effect at once).
  bool SignIn(int32_t userNumber, const PlatformCredentials& credentials);
  // The user's id; empty when the user is unknown, signed out or has no id.
  PlatformUserIdHolder GetUniqueUserId(int32_t userNumber) const;
  // The local user number of the first signed-in user, or -1.
  int32_t FirstSignedInUser() const;
  // A user query: the completion runs later with code 0 (success) or 1 (no such user).
  void QueryUser(const PlatformUserIdHolder& id, int32_t kind, std::function<void(int32_t code)> completion);
  int32_t GetSignInRequestCount() const { return signInRequests_; }
  // Asks the platform to sign the local user out; true when the request was made (an existing
  // local user; the sign-out takes effect at once).
  bool SignOut(int32_t userNumber);
  // Asks the platform to show another user's profile to a local user (the user is named by a
  // value and a shared reference, as a result entry carries them). This platform has no profile
  // view: it counts the request and keeps the value; false for an unknown local user.
  bool ShowProfile(int32_t userNumber, uint64_t userValue, const std::shared_ptr<void>& userRef);
  int32_t GetProfileRequestCount() const { return profileRequests_; }
  uint64_t GetLastProfileValue() const { return lastProfileValue_; }

  // The identity's events (game thread), raised inside SignIn and SignOut: a user's sign-in state
  // changed (user, signed in); a sign-in finished (user, succeeded); a sign-out finished (user,
  // succeeded); a user's id came or went (user); and, after those, that some user changed.
  EventList<int32_t, bool> SignInStatusChanged;
  EventList<int32_t, bool> SignInCompleted;
  EventList<int32_t, bool> SignOutCompleted;
  EventList<int32_t> UserIdChanged;
  EventList<> UsersChanged;

 private:
  friend class PlatformService;
  // The events of a user whose state went to signedIn.
  void NotifyStatusChanged(int32_t userNumber, bool signedIn);
  struct LocalUser {
    WideText name;
    bool signedIn = false;
    bool hasId = false;
  };
  std::vector<LocalUser> users_;
  int32_t signInRequests_ = 0;
  int32_t profileRequests_ = 0;
  uint64_t lastProfileValue_ = 0;
  PlatformUserRequestsHolder requests_;
};

// One row of a read: the board name, the row (its user and score), the order value the service
// gave it, and its named column values.
struct PlatformResultRow {
  WideText name;
  SharedHolder<PlatformScoreRow> row;
  std::string user;  // the platform id text of the row's user
  int64_t order = 0;
  std::vector<std::pair<NameValue, int32_t>> columns;
  // The row's test against a user id: 1 when it is that user's row, else 0.
  int32_t TestAgainst(const PlatformUserId& id) const { return id.text == user ? 1 : 0; }
};
// The column a row's score stands under (our choice).
inline constexpr const char* kPlatformScoreColumn = "Score";

// A read of score rows: the service sets State to 1 while it runs and 2 or more once the rows
// are in; Key and Columns name what was asked for.
struct PlatformReadRequest {
  NameValue Key;
  NameValue Column;
  std::vector<std::pair<NameValue, int32_t>> Columns;
  int32_t State = 0;
  std::vector<PlatformResultRow> Rows;
};
using PlatformReadRequestHolder = SharedHolder<PlatformReadRequest, SharedHolderKind::ThreadSafe>;

// The statistics and score rows of each user live in the save folder (PlatformStatsFile.h): a
// user's file is read on first need and rewritten whenever a write or a flush lands.
class PlatformStatsInterface {
 public:
  explicit PlatformStatsInterface(int32_t writeState = 1) : writeState_(writeState) {}
  // Starts a query of the user's statistics; the completion runs later with the id and success.
  void QueryUserStats(const PlatformUserIdHolder& id,
                      std::function<void(const PlatformUserIdHolder& id, bool success)> completion);
  // The user's stored values, in the order they were first written.
  std::vector<PlatformStatEntry> ReadUserStats(const PlatformUserId& id) const;
  // Writes the request's values for the user: the set-up's write state (1 unless a test set 0)
  // until the completion runs, then 2.
  void Write(const PlatformUserIdHolder& id, PlatformStatsWriteHolder request, std::function<void(bool)> completion);
  // The score interface: a score row for the user on the named board (kept in memory), and the
  // flush that stores every user's rows; false when a file could not be written (the rows stay
  // in memory and go with the next flush).
  void WriteScore(const PlatformUserIdHolder& id, const WideText& board, int32_t score);
  bool FlushScores(NameValue board);
  // The user's score rows, in the order they were written.
  std::vector<PlatformScoreRow> ReadScoreRows(const PlatformUserId& id) const;
  // The reader: completions registered here run, in order, when a read lands (true) or fails.
  uint64_t AddReadCompletion(std::function<void(bool success)> completion);
  void RemoveReadCompletion(uint64_t handle);
  int32_t GetReadCompletionCount() const { return static_cast<int32_t>(readCompletions_->size()); }
  // Starts a read of the user's score rows into the request (false, and nothing queued, without
  // a user id or a request); the rows land on delivery.
  bool StartRead(const PlatformUserIdHolder& id, int32_t kind, PlatformReadRequestHolder request);
  int32_t GetQueryCount() const { return queries_; }
  int32_t GetWriteCount() const { return writes_; }

  struct Stored {
    std::string user;
    int32_t userNumber = -1;
    PlatformUserRecord record;
  };
  using StoredList = std::vector<Stored>;

 private:
  int32_t writeState_ = 1;
  int64_t nextOrder_ = 1;
  using CompletionList = std::vector<std::pair<uint64_t, std::function<void(bool)>>>;
  std::shared_ptr<CompletionList> readCompletions_ = std::make_shared<CompletionList>();
  uint64_t nextReadHandle_ = 1;
  // Shared with queued write completions, which may run after the interface is released.
  std::shared_ptr<StoredList> stored_ = std::make_shared<StoredList>();
  int32_t queries_ = 0;
  int32_t writes_ = 0;
};

using PlatformIdentityHolder = SharedHolder<PlatformIdentity, SharedHolderKind::ThreadSafe>;
using PlatformStatsHolder = SharedHolder<PlatformStatsInterface, SharedHolderKind::ThreadSafe>;

// Which parts a service has (tests walk the absent paths with it).
struct PlatformServiceSetup {
  bool identity = true;     // the identity interface exists
  bool stats = true;        // the statistics interface exists
  bool userSignedIn = true; // local user 0 is signed in
  bool userHasId = true;    // local user 0 has a platform id
  int32_t writeState = 1;   // a started write's state until it lands: 1 in progress, 0 not yet begun
  bool eventRecorder = true; // the local users' event recorder exists
  bool userRequests = true;  // the identity interface offers its user requests
};

class PlatformService {
 public:
  explicit PlatformService(const PlatformServiceSetup& setup = {});
  NameValue GetName() const { return name_; }
  PlatformIdentityHolder GetIdentity() const { return identity_; }
  PlatformStatsHolder GetStats() const { return stats_; }
  // The event recorder of a local user (one recorder serves every local user here); empty for a
  // number that is no local user or when the set-up leaves it out.
  PlatformEventRecorderHolder GetEventRecorder(int32_t userNumber) const;

 private:
  NameValue name_;
  PlatformEventRecorderHolder recorder_;
  PlatformIdentityHolder identity_;
  PlatformStatsHolder stats_;
};

// The process's service; null while absent.
PlatformService* GetPlatformUserService();
// Absent, or present with a new service of that setup (earlier holders stay valid).
void SetPlatformUserServicePresent(bool present, const PlatformServiceSetup& setup = {});
// The name of the module whose service operation answers GetPlatformUserService (our choice).
inline constexpr const char* kPlatformUserModuleName = "PlatformUserServices";

// The local user number that saves are made for: the service's first signed-in user; -1 without
// a service, an identity interface or a signed-in user.
int32_t GetFirstSignedInPlatformUser();

// Queues a completion for the game thread; DeliverPlatformCompletions runs the queued ones in
// order (those queued while it runs wait for the next call) and answers how many ran.
void QueuePlatformCompletion(std::function<void()> completion);
int32_t DeliverPlatformCompletions();

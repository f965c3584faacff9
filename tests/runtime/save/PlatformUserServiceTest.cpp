/*
 * Runs the platform user service through its public calls: presence, identity, statistics, score
 * rows and the file that keeps them. The service and the save directory are process-wide state, so
 * the fixture sets both before a test and puts them back afterwards. Statistics calls only queue
 * their completions, and a test has to call DeliverPlatformCompletions before it looks at results,
 * callbacks or the file. Sign-in calls differ: their events are raised before the call returns.
 * Making the service present again stands for a restart and also applies a new setup.
 */
#include "runtime/save/PlatformUserService.h"

#include <gtest/gtest.h>

#include "runtime/modules/ModuleRegistry.h"
#include "runtime/save/PlatformUserModule.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test starts with a default service over an empty folder. The folder is chosen before the
// service is made present, so the new service never starts on the previous save directory.
class PlatformUserServiceTest : public ::testing::Test {
 protected:
  // Every test keeps its users' statistics files in a folder of its own.
  void SetUp() override {
    previous_ = GetSaveDirectory();
    SetSaveDirectory(saves.Path());
    SetPlatformUserServicePresent(true);
  }
  void TearDown() override {
    // Comes first so that a write still queued lands while the test's folder is the save
    // directory, not in the restored one. The test body has ended by now, so a callback that
    // captures its locals must be delivered inside the test.
    DeliverPlatformCompletions();
    SetPlatformUserServicePresent(true);
    SetSaveDirectory(previous_);
  }
  // The path is for local user 0, the one user the default service has.
  std::filesystem::path StatsFile() const { return PlatformStatsFilePath(saves.Path(), 0); }
  TempDir saves{"gw-platform-stats"};

 private:
  std::filesystem::path previous_;
};

// A minimal write request that keeps its values in the order they were set, for the service to
// read back through GetValues.
class TestWrite : public PlatformStatsWrite {
 public:
  // Appends without looking for the name, so setting one name twice gives two entries.
  void SetNamedValue(NameValue name, float value) override { values.emplace_back(name, value); }
  std::vector<std::pair<NameValue, float>> GetValues() const override { return values; }
  std::vector<std::pair<NameValue, float>> values;
};

TEST_F(PlatformUserServiceTest, PresentByDefaultWithLocalUserZeroSignedInAndNamed) {
  PlatformService* service = GetPlatformUserService();
  ASSERT_NE(service, nullptr);
  PlatformIdentityHolder identity = service->GetIdentity();
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->GetLocalUserCount(), 1);
  EXPECT_TRUE(identity->IsSignedIn(0));
  EXPECT_FALSE(identity->GetUserName(0).IsEmpty());
  EXPECT_EQ(GetFirstSignedInPlatformUser(), 0);
  PlatformUserIdHolder id = identity->GetUniqueUserId(0);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->userNumber, 0);
  // The user count is 1, so index 1 is the first one out of range and gets an empty holder.
  EXPECT_FALSE(identity->GetUniqueUserId(1));
  EXPECT_TRUE(service->GetStats());

  // The game finds the same service through the module registered by name.
  auto* module =
      dynamic_cast<PlatformUserModule*>(&ModuleRegistry::Instance().FindOrLoadChecked(NameValue(kPlatformUserModuleName)));
  // The dynamic_cast gives null when the module registered under that name has another type, so
  // this has to stop the test before the pointer is used.
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetService(), service);
}

// Takes one part away at a time. Each setup names only the field it changes and the rest keep
// their defaults, so no case carries over the gap of the one before.
TEST_F(PlatformUserServiceTest, AbsentServiceAndMissingPartsAnswerNothing) {
  SetPlatformUserServicePresent(false);
  EXPECT_EQ(GetPlatformUserService(), nullptr);
  EXPECT_EQ(GetFirstSignedInPlatformUser(), -1);

  SetPlatformUserServicePresent(true, {.identity = false});
  EXPECT_FALSE(GetPlatformUserService()->GetIdentity());
  EXPECT_EQ(GetFirstSignedInPlatformUser(), -1);

  SetPlatformUserServicePresent(true, {.userSignedIn = false});
  PlatformIdentityHolder identity = GetPlatformUserService()->GetIdentity();
  EXPECT_EQ(GetFirstSignedInPlatformUser(), -1);
  EXPECT_FALSE(identity->GetUniqueUserId(0));
  EXPECT_TRUE(identity->SignIn(0, {}));
  EXPECT_FALSE(identity->SignIn(3, {}));
  // Only the accepted request counts: user 0 was taken and user 3 refused, which gives 1 and not
  // 2.
  EXPECT_EQ(identity->GetSignInRequestCount(), 1);
  EXPECT_EQ(GetFirstSignedInPlatformUser(), 0);

  SetPlatformUserServicePresent(true, {.userHasId = false});
  EXPECT_FALSE(GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0));
  SetPlatformUserServicePresent(true, {.stats = false});
  EXPECT_FALSE(GetPlatformUserService()->GetStats());
}

TEST_F(PlatformUserServiceTest, CompletionsRunOnDeliveryNeverInsideTheCall) {
  PlatformService* service = GetPlatformUserService();
  PlatformStatsHolder stats = service->GetStats();
  PlatformUserIdHolder id = service->GetIdentity()->GetUniqueUserId(0);

  auto write = MakeShared<TestWrite, SharedHolderKind::ThreadSafe>();
  write->SetNamedValue(NameValue("Meter"), 1.0f);
  bool written = false;
  stats->Write(id, PlatformStatsWriteHolder(write), [&](bool ok) { written = ok; });
  // The state moves to 1 as soon as the write starts and to 2 when its completion is delivered, so
  // a caller can poll it without a callback.
  EXPECT_EQ(write->State, 1);
  EXPECT_FALSE(written);

  int queried = 0;
  // Adds 1 only when the query succeeded and handed back the very same id object, since the
  // pointers are compared and not the user numbers.
  stats->QueryUserStats(id, [&](const PlatformUserIdHolder& who, bool ok) { queried += (ok && who.Get() == id.Get()); });
  EXPECT_EQ(queried, 0);
  // The return value is the number of completions run: one write and one query.
  EXPECT_EQ(DeliverPlatformCompletions(), 2);
  EXPECT_TRUE(written);
  EXPECT_EQ(write->State, 2);
  EXPECT_EQ(queried, 1);
  const std::vector<PlatformStatEntry> entries = stats->ReadUserStats(*id);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, u"Meter");
  EXPECT_EQ(entries[0].value, 1.0f);

  // A write that completes after the interface was let go still lands safely.
  stats->Write(id, PlatformStatsWriteHolder(write), {});
  stats.Reset();
  SetPlatformUserServicePresent(false);
  // The queued completion outlives both the caller's holder and the service, and it is counted
  // even though its callback is empty.
  EXPECT_EQ(DeliverPlatformCompletions(), 1);
}

TEST_F(PlatformUserServiceTest, StatisticsAndScoreRowsAreKeptPerUserInTheSaveFolderAndReadBack) {
  PlatformUserIdHolder id = GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0);
  {
    PlatformStatsHolder stats = GetPlatformUserService()->GetStats();
    auto write = MakeShared<TestWrite, SharedHolderKind::ThreadSafe>();
    // The quotes in the name must survive being written to the file and parsed again. 2.5 has an
    // exact binary form, so the value can be compared without a tolerance.
    write->SetNamedValue(NameValue("Steps \"north\""), 2.5f);
    stats->Write(id, PlatformStatsWriteHolder(write), {});
    EXPECT_FALSE(std::filesystem::exists(StatsFile())) << "stored when the write lands";
    DeliverPlatformCompletions();
    EXPECT_TRUE(std::filesystem::exists(StatsFile()));
    stats->WriteScore(id, WideText(u"Best"), 42);
    // A lower score is added as a row of its own and does not replace or lose to the 42, so two
    // rows are expected below.
    stats->WriteScore(id, WideText(u"Best"), 17);
    EXPECT_TRUE(stats->FlushScores(NameValue("Best")));
  }
  // The ".tmp" file beside the real one is only a step of storing and must be gone once the write
  // has landed.
  EXPECT_FALSE(std::filesystem::exists(StatsFile().string() + ".tmp"));
  // A new service (a new process) reads the file back.
  SetPlatformUserServicePresent(true);
  PlatformStatsHolder stats = GetPlatformUserService()->GetStats();
  const std::vector<PlatformStatEntry> entries = stats->ReadUserStats(*id);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, u"Steps \"north\"");
  EXPECT_EQ(entries[0].value, 2.5f);
  const std::vector<PlatformScoreRow> rows = stats->ReadScoreRows(*id);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].score, 42);
  EXPECT_EQ(rows[1].score, 17);
  // The order field grows with each row, so it still tells which score came first after the
  // reload.
  EXPECT_LT(rows[0].order, rows[1].order);
}

TEST_F(PlatformUserServiceTest, ABrokenFileIsLeftAloneUntilAWriteReplacesIt) {
  // Each text fails for a different reason: cut off in the middle, valid JSON with an array at the
  // top, a second object after a complete one, and an entry without a name.
  const struct {
    const char* what;
    const char* text;
  } cases[] = {{"not json", "{\"stats\": [ {\"name\": "}, {"wrong shape", "[1, 2]"}, {"trailing", "{} {}"},
               {"nameless", "{\"stats\": [{\"value\": 1}]}"}};
  for (const auto& c : cases) {
    PlatformUserRecord record;
    std::string problem;
    EXPECT_FALSE(ParsePlatformStats(c.text, record, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // service looks for it.
  std::ofstream(StatsFile()) << "garbage";
  PlatformUserIdHolder id = GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0);
  PlatformStatsHolder stats = GetPlatformUserService()->GetStats();
  EXPECT_TRUE(stats->ReadUserStats(*id).empty());
  std::ifstream in(StatsFile());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage");
  // A folder that cannot hold the file: the write reports failure, the values stay in memory.
  std::filesystem::remove(StatsFile());
  // A directory now occupies the temporary file's name, so the write cannot create that file and
  // has to fail.
  std::filesystem::create_directory(StatsFile().string() + ".tmp");
  auto write = MakeShared<TestWrite, SharedHolderKind::ThreadSafe>();
  write->SetNamedValue(NameValue("Meter"), 3.0f);
  // Starts as true, so finding false later proves that the callback ran and reported the failure.
  bool ok = true;
  stats->Write(id, PlatformStatsWriteHolder(write), [&](bool written) { ok = written; });
  DeliverPlatformCompletions();
  EXPECT_FALSE(ok);
  ASSERT_EQ(stats->ReadUserStats(*id).size(), 1u);
}

// The setup decides the state a write shows between start and delivery, here 0 or 1. Delivery
// moves it to 2 in both cases.
TEST_F(PlatformUserServiceTest, TheSetUpsWriteStateIsWhatAStartedWriteHolds) {
  for (int32_t state : {0, 1}) {
    PlatformServiceSetup setup;
    setup.writeState = state;
    SetPlatformUserServicePresent(true, setup);
    auto write = MakeShared<TestWrite, SharedHolderKind::ThreadSafe>();
    GetPlatformUserService()->GetStats()->Write(GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0),
                                                PlatformStatsWriteHolder(write), {});
    EXPECT_EQ(write->State, state);
    DeliverPlatformCompletions();
    EXPECT_EQ(write->State, 2);
  }
}

}  // namespace

namespace {

// The event callbacks are added as stateless functions and capture nothing, so they need a log
// they can reach without a capture. It lives as long as the process, which is why the test clears
// it first.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Signing out and in again tells the identity's followers in order; a repeated sign-in only
// completes, and an unknown user is no request at all.
TEST_F(PlatformUserServiceTest, SignInAndOutRaiseTheIdentitysEvents) {
  PlatformIdentityHolder identity = GetPlatformUserService()->GetIdentity();
  ASSERT_TRUE(identity);
  Heard().clear();
  identity->SignInStatusChanged.AddStateless(
      [](int32_t user, bool on) { Heard().push_back("status " + std::to_string(user) + (on ? " on" : " off")); });
  identity->SignInCompleted.AddStateless([](int32_t, bool ok) { Heard().push_back(ok ? "signed in" : "sign-in failed"); });
  identity->SignOutCompleted.AddStateless([](int32_t, bool ok) { Heard().push_back(ok ? "signed out" : "sign-out failed"); });
  identity->UserIdChanged.AddStateless([](int32_t user) { Heard().push_back("id " + std::to_string(user)); });
  identity->UsersChanged.AddStateless([] { Heard().push_back("users"); });

  ASSERT_TRUE(identity->SignOut(0));
  EXPECT_FALSE(identity->IsSignedIn(0));
  EXPECT_FALSE(identity->GetUniqueUserId(0));
  ASSERT_TRUE(identity->SignIn(0, PlatformCredentials{}));
  EXPECT_TRUE(identity->GetUniqueUserId(0));
  ASSERT_TRUE(identity->SignIn(0, PlatformCredentials{}));
  EXPECT_FALSE(identity->SignOut(3));
  EXPECT_FALSE(identity->SignIn(-1, PlatformCredentials{}));
  // Signing out gives the first four entries, signing in the next four, and the repeated sign-in
  // only the last. The completion comes after the status change on the way out but before it on
  // the way in. The refused calls for users 3 and -1 add nothing.
  const std::vector<std::string> expected = {"status 0 off", "id 0", "signed out", "users",
                                             "signed in", "status 0 on", "id 0", "users", "signed in"};
  EXPECT_EQ(Heard(), expected);
}

// A profile request is counted for a known local user only, and keeps the user's value.
TEST_F(PlatformUserServiceTest, AProfileRequestIsMadeForAKnownLocalUserOnly) {
  PlatformIdentityHolder identity = GetPlatformUserService()->GetIdentity();
  ASSERT_TRUE(identity);
  EXPECT_FALSE(identity->ShowProfile(-1, 7, nullptr));
  // The count itself is the first index past the valid range, so this checks the upper edge as -1
  // checks the lower one.
  EXPECT_FALSE(identity->ShowProfile(identity->GetLocalUserCount(), 7, nullptr));
  EXPECT_EQ(identity->GetProfileRequestCount(), 0);
  EXPECT_TRUE(identity->ShowProfile(0, 42, std::make_shared<int>(1)));
  EXPECT_EQ(identity->GetProfileRequestCount(), 1);
  // The refused calls passed 7, so reading 42 shows that the value comes from the accepted
  // request.
  EXPECT_EQ(identity->GetLastProfileValue(), 42u);
}

}  // namespace

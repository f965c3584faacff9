#include "runtime/save/PlatformUserService.h"

#include <gtest/gtest.h>

#include "runtime/modules/ModuleRegistry.h"
#include "runtime/save/PlatformUserModule.h"

namespace {

class PlatformUserServiceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DeliverPlatformCompletions();
    SetPlatformUserServicePresent(true);
  }
};

class TestWrite : public PlatformStatsWrite {
 public:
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
  EXPECT_FALSE(identity->GetUniqueUserId(1));
  EXPECT_TRUE(service->GetStats());

  // The game finds the same service through the module registered by name.
  auto* module =
      dynamic_cast<PlatformUserModule*>(&ModuleRegistry::Instance().FindOrLoadChecked(NameValue(kPlatformUserModuleName)));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetService(), service);
}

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
  EXPECT_EQ(write->State, 1);
  EXPECT_FALSE(written);

  int queried = 0;
  stats->QueryUserStats(id, [&](const PlatformUserIdHolder& who, bool ok) { queried += (ok && who.Get() == id.Get()); });
  EXPECT_EQ(queried, 0);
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
  EXPECT_EQ(DeliverPlatformCompletions(), 1);
}

}  // namespace

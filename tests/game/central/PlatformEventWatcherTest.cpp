// The hub's platform event watcher: the controller notices it follows, the index it gives the
// local player, and the platform user it keeps.
#include "game/central/SmallScriptObject.h"

#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "runtime/platform/PlatformNotices.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"

namespace {

class PlatformEventWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    watcher = w.hub->GetSmallScriptObject();
    ASSERT_NE(watcher, nullptr);
    player = w.test.world().GetLocalPlayer(0);
    ASSERT_NE(player, nullptr);
  }
  LocalControlWorld w;
  SmallScriptObject* watcher = nullptr;
  LocalPlayer* player = nullptr;
};

TEST_F(PlatformEventWatcherTest, ConnectionNoticesFollowTheHeldIndex) {
  EXPECT_EQ(watcher->GetUserIndex(), -2);
  ControllerConnectionNotice().Broadcast(true, 0, 3);  // ignored until an index is held or none is
  EXPECT_EQ(player->GetControllerIndex(), 0);
  watcher->SetSelectedIndex(2);
  EXPECT_EQ(player->GetControllerIndex(), 2);
  ControllerConnectionNotice().Broadcast(true, 0, 5);  // a connect while an index is held
  ControllerConnectionNotice().Broadcast(false, 0, 4);  // another controller went
  EXPECT_EQ(watcher->GetUserIndex(), 2);
  EXPECT_EQ(player->GetControllerIndex(), 2);
  ControllerConnectionNotice().Broadcast(false, 0, 2);
  EXPECT_EQ(watcher->GetUserIndex(), -1);
  EXPECT_EQ(player->GetControllerIndex(), -1);
  ControllerConnectionNotice().Broadcast(true, 0, 1);
  EXPECT_EQ(watcher->GetUserIndex(), 1);
  EXPECT_EQ(player->GetControllerIndex(), 1);
}

TEST_F(PlatformEventWatcherTest, PairingTakesTheNewIndexOrThePreviousOne) {
  watcher->SetSelectedIndex(1);
  ControllerPairingNotice().Broadcast(7, 3, 1);  // another user
  EXPECT_EQ(watcher->GetUserIndex(), 1);
  ControllerPairingNotice().Broadcast(1, 3, 1);
  EXPECT_EQ(watcher->GetUserIndex(), 3);
  EXPECT_EQ(player->GetControllerIndex(), 3);
  ControllerPairingNotice().Broadcast(3, -1, 6);
  EXPECT_EQ(watcher->GetUserIndex(), 6);
  EXPECT_EQ(player->GetControllerIndex(), 6);
}

TEST_F(PlatformEventWatcherTest, TheKeptUserAndTheLocalPlayers) {
  EXPECT_EQ(watcher->GetFixedCount(), 5);
  // The hub started before its world had a player: no user is kept until a refresh.
  EXPECT_FALSE(watcher->GetLocalUserId());
  EXPECT_TRUE(watcher->HasUserChanged());
  watcher->RefreshUserId(true);
  ASSERT_TRUE(watcher->GetLocalUserId());  // the platform's user 0
  EXPECT_FALSE(watcher->IsAwaitingUser());
  EXPECT_FALSE(watcher->HasUserChanged());
  player->platformUserIndex = 5;  // no such platform user
  EXPECT_TRUE(watcher->HasUserChanged());
  watcher->RefreshUserId(true);
  EXPECT_FALSE(watcher->GetLocalUserId());
  EXPECT_TRUE(watcher->IsAwaitingUser());
  EXPECT_FALSE(watcher->HasUserChanged());
  EXPECT_EQ(watcher->EnsureLocalPlayers().Num(), 1);
  EXPECT_EQ(watcher->EnsureLocalPlayers()[0].Get(), player);
  LocalPlayer* extra = w.test.world().CreateLocalPlayer(4);
  ASSERT_NE(extra, nullptr);
  watcher->RemoveExtraLocalPlayers();
  EXPECT_EQ(w.test.world().GetLocalPlayer(0), player);
}

TEST_F(PlatformEventWatcherTest, ASignInReadsTheUserAtOnceADeferredCheckOnTheNextFrame) {
  ASSERT_FALSE(watcher->GetLocalUserId());
  UserLoginChangedNotice().Broadcast(true, 0);
  EXPECT_TRUE(watcher->GetLocalUserId());
  player->platformUserIndex = 5;  // no such platform user
  w.BeginPlay();
  DeferredUserCheckNotice().Broadcast();
  EXPECT_TRUE(watcher->GetLocalUserId()) << "not before the next frame";
  w.test.Tick(0.1f);
  EXPECT_FALSE(watcher->GetLocalUserId());
  EXPECT_FALSE(watcher->IsAwaitingUser()) << "the check does not wait";
}

TEST_F(PlatformEventWatcherTest, ADetachedWatcherHearsNoMoreNotices) {
  watcher->SetSelectedIndex(2);
  watcher->DetachService();
  ControllerConnectionNotice().Broadcast(false, 0, 2);
  EXPECT_EQ(watcher->GetUserIndex(), 2);
  UserLoginChangedNotice().Broadcast(true, 0);
  EXPECT_FALSE(watcher->GetLocalUserId());
}

}  // namespace

namespace {

// The platform user service's own events: a sign-out drops the kept user and waits for one, the
// sign-in that follows ends the wait; a detached watcher hears none of them.
TEST_F(PlatformEventWatcherTest, TheUserServicesSignInsAndOutsKeepTheUserAndTheWait) {
  PlatformIdentityHolder identity = GetPlatformUserService()->GetIdentity();
  ASSERT_TRUE(identity);
  watcher->RefreshUserId(false);
  ASSERT_TRUE(watcher->GetLocalUserId());
  ASSERT_TRUE(identity->SignOut(0));
  EXPECT_FALSE(watcher->GetLocalUserId());
  EXPECT_TRUE(watcher->IsAwaitingUser());
  ASSERT_TRUE(identity->SignIn(0, PlatformCredentials{}));
  EXPECT_TRUE(watcher->GetLocalUserId());
  EXPECT_FALSE(watcher->IsAwaitingUser());
  watcher->DetachService();
  identity->SignOut(0);
  EXPECT_TRUE(watcher->GetLocalUserId()) << "no longer followed";
  EXPECT_FALSE(watcher->IsAwaitingUser());
  identity->SignIn(0, PlatformCredentials{});
}

}  // namespace

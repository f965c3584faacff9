// The player-session confirmations: each is counted and the last one is kept as given.
#include <gtest/gtest.h>

#include "runtime/engine/PlayerSession.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/Objects.h"

namespace {

TEST(PlayerSessionTest, EachConfirmationCountsAndTheLastOneIsKept) {
  // The count and the last confirmation are static, so one left by an earlier test would be
  // counted here.
  PlayerSession::ResetConfirms();
  ObjectBase* context = CreateObject<ObjectBase>();
  ObjectBase* control = CreateObject<ObjectBase>();
  PlayerSession::ConfirmOptions options;
  options.Flag = 1;
  // A null control is accepted and counts like any other.
  PlayerSession::Confirm(context, nullptr, options);
  options.Flag = 0;
  // This call replaces what the first one left: control instead of null, and Flag 0 instead of 1.
  PlayerSession::Confirm(context, control, options);
  EXPECT_EQ(PlayerSession::GetConfirmCount(), 2);
  EXPECT_EQ(PlayerSession::GetLastConfirm().WorldContext.Get(), context);
  EXPECT_EQ(PlayerSession::GetLastConfirm().PlayerControl.Get(), control);
  EXPECT_EQ(PlayerSession::GetLastConfirm().Options.Flag, 0);
  // The reset empties the kept references as well as the count.
  PlayerSession::ResetConfirms();
  EXPECT_EQ(PlayerSession::GetConfirmCount(), 0);
  EXPECT_EQ(PlayerSession::GetLastConfirm().WorldContext.Get(), nullptr);
  Destroy(context);
  Destroy(control);
}

}  // namespace

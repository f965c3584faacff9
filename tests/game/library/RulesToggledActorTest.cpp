// The rules-toggled actor starts hidden, hands itself to the run's rules as the portal extra, and
// shows itself with its collision and a script event when told.
#include <gtest/gtest.h>

#include "game/central/RunRules.h"
#include "game/library/RulesToggledActor.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/BoxVolume.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(RulesToggledActor, ItStartsHiddenInTheRulesHandsAndShowsItselfWithItsCollision) {
  for (const bool run : {true, false}) {
    TestWorld test;
    RunRules* rules = run ? test.Spawn<RunRules>() : nullptr;
    if (rules) test.world().SetRulesObject(rules);
    auto* actor = test.Spawn<RulesToggledActor>();
    auto* box = actor->CreateComponent<BoxVolume>(NameValue("Box"));
    actor->AssignRootComponent(box);
    box->RegisterComponent();
    test.BeginPlay();
    EXPECT_TRUE(actor->IsHidden()) << run;
    EXPECT_FALSE(box->collisionEnabled) << run;
    EXPECT_EQ(GetScriptEventLog(actor).Count(NameValue("OnVisibilityChanged"), actor), 1) << run;
    if (rules) {
      EXPECT_EQ(rules->PortalExtra.Get(), actor);
    }
    actor->SetVisibleAndNotify(true);
    EXPECT_FALSE(actor->IsHidden());
    EXPECT_TRUE(box->collisionEnabled);
    EXPECT_EQ(GetScriptEventLog(actor).Count(NameValue("OnVisibilityChanged"), actor), 2);
  }
}

}  // namespace

// The library functions that reach the central objects and are described for scripts from the
// central layer: the player's view settings copied into a view part, and the current variant.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/VariantRecord.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/ViewSettingsPart.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/LocalControlWorld.h"

namespace {

using L = GameScriptLibrary;

TEST(ScriptLibraryViewSettings, TheControlsViewSettingsAreCopiedIntoAViewPartOnly) {
  LocalControlWorld w;
  ASSERT_NE(w.control, nullptr);
  auto* context = w.test.SpawnAt<Actor>(Vector3{});
  auto* part = context->CreateComponent<ViewSettingsPart>(NameValue("View"));
  auto* other = context->CreateComponent<PlainRoot>(NameValue("Other"));
  part->RegisterComponent();
  other->RegisterComponent();
  ::ViewDescription& view = w.control->ViewDescription;
  view.FieldOfView = 75.0f;
  view.NearValue = 5.0f;
  view.FarValue = 9000.0f;
  view.Flags = 6u;
  view.Effects.FirstEffectValue = 0.25f;
  view.Effects.FlagWords[1] = 1u << 24;
  ViewingObject* viewing = w.control->GetViewingObject();
  ASSERT_NE(viewing, nullptr);

  // Called by its script name: the function is described from this layer.
  CallFunctionByName<void>(GetClassDefaultObject(L::StaticClass()), NameValue("ApplyPlayerViewSettings"),
                           static_cast<ObjectBase*>(context), static_cast<ObjectBase*>(part));
  EXPECT_FLOAT_EQ(part->ViewAngle, 75.0f);
  EXPECT_FLOAT_EQ(part->NearValue, 5.0f);
  EXPECT_FLOAT_EQ(part->FarValue, 9000.0f);
  EXPECT_EQ(part->ViewFlags, 6);
  EXPECT_FLOAT_EQ(part->Effects.FirstEffectValue, 0.25f);
  EXPECT_EQ(part->Effects.FlagWords[1], 1u << 24);
  EXPECT_TRUE(part->GetWorldLocation().Equals(viewing->GetViewLocation(), 1e-3f));
  EXPECT_TRUE(part->GetWorldRotation().Equals(viewing->GetViewRotation(), 1e-2f));

  const Vector3 before = other->GetWorldLocation();
  L::ApplyPlayerViewSettings(context, other);  // not a view part
  L::ApplyPlayerViewSettings(nullptr, part);   // no control: nothing changes
  EXPECT_EQ(other->GetWorldLocation(), before);
  EXPECT_FLOAT_EQ(part->ViewAngle, 75.0f);
}

TEST(ScriptLibraryViewSettings, TheCurrentVariantIsReadByItsScriptName) {
  LocalControlWorld w;
  w.BeginPlay();
  ASSERT_NE(GetProgressCatalog(), nullptr);
  auto* context = w.test.SpawnAt<Actor>(Vector3{});
  VariantRecord direct;
  L::GetCurrentVariantOf(direct, context);
  VariantRecord called;
  called.Number = -7;  // no record has this number: the call writes the record
  CallFunctionByName<void>(GetClassDefaultObject(L::StaticClass()), NameValue("GetCurrentVariantOf"), called,
                           static_cast<ObjectBase*>(context));
  EXPECT_EQ(called, direct);
}

}  // namespace

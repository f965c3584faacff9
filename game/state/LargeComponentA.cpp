/*
 * Shows or hides a component according to the character the local player controls. Registration
 * applies the filter to the current pawn and then binds a handler that applies it again on each
 * change.
 */
#include "game/state/LargeComponentA.h"

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"

namespace {
// Must equal the name the method is described under below, because the binding refers to it by
// name.
constexpr const char16_t* kCharacterChangedHandler = u"OnControlledCharacterChanged";
}  // namespace

bool LargeComponentA::Matches(ObjectBase* character) const {
  if (!character) return false;
  // The set bits are alternatives: one matching kind is enough.
  return ((CharacterFilter & kDisabledCharacter) && IsGameCharacterDisabled(character)) ||
         ((CharacterFilter & kNotExemptCharacter) && IsNotExemptCharacter(character)) ||
         ((CharacterFilter & kActiveMainCharacter) && IsPlayerMainActive(character));
}

void LargeComponentA::OnRegister() {
  Super::OnRegister();
  LocalPlayerControl* control = GetWorld() ? GetLocalPlayerControl(this) : nullptr;
  if (!control) return;
  // Set directly here, since the handler reports only later changes.
  SetHiddenInGame(!Matches(GetLocalControlPawn(control)), true);
  if (NamedBindingList* handlers = GetControlControlledCharacterHandlers(control))
    AddUniqueDynamicBinding(*handlers, this, NameValue(kCharacterChangedHandler));
}

void LargeComponentA::OnControlledCharacterChanged(ObjectBase* character) { SetHiddenInGame(!Matches(character), true); }

GW_DESCRIBE_CLASS(LargeComponentA, d) {
  d.Member("CharacterFilter", &LargeComponentA::CharacterFilter);
  d.Function("OnControlledCharacterChanged", &LargeComponentA::OnControlledCharacterChanged, {"Character"});
}

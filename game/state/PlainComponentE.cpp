/*
 * Switches custom depth drawing with a stencil level on the owner's skeletal meshes. Evaluate
 * decides from the mode, the controlled character and the save flags; it runs at the start of play
 * and when the controlled character changes, so a flag changed in between shows only at the next
 * such call. The tick just waits for the owner's death, switches the effect off and sets Finished,
 * which keeps Evaluate from switching it on again.
 */
#include "game/state/PlainComponentE.h"

#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Character.h"

namespace {

// The binding finds its function by this text, so it must equal the name given to d.Function in
// the class description below.
constexpr const char16_t* kCharacterChangedHandler = u"OnControlledCharacterChanged";
// The stencil levels of modes 0, 1 and 2 (any other mode: 0), and the option flags the modes read.
constexpr int32_t kModeLevels[3] = {2, 98, 50};
constexpr uint8_t kAltFlag = 18;
constexpr uint8_t kUntargetedFlagMode0 = 9;
constexpr uint8_t kUntargetedFlagMode1 = 12;
constexpr uint8_t kUntargetedFlagMode2 = 10;

}  // namespace

PlainComponentE::PlainComponentE() { componentTick.canEverTick = true; }

// The mesh is looked up once and held weakly; if it goes away, the next call searches again. The
// result can be null. TargetMesh is set before the extra meshes are gathered, because the loop
// compares against it to leave it out.
SkeletalMeshComponent* PlainComponentE::GetTargetMesh() {
  if (SkeletalMeshComponent* cached = TargetMesh.Get()) return cached;
  Actor* owner = GetOwnerActor();
  if (!owner) return nullptr;
  if (auto* character = CastObject<Character>(owner)) {
    TargetMesh = character->GetMesh();
    if (IsPlayerCharacterAltObject(owner)) {
      std::vector<SkeletalMeshComponent*> meshes;
      owner->CollectComponentsOfClass(meshes);
      for (SkeletalMeshComponent* mesh : meshes)
        if (mesh != TargetMesh.Get()) ExtraMeshes.Add(mesh);
    }
  } else {
    TargetMesh = owner->FirstComponentOfClass<SkeletalMeshComponent>();
  }
  return TargetMesh.Get();
}

// A StencilLevel of 0 or more overrides the mode. In mode 1, level 5 gives 5 and level -1 gives
// 98.
int32_t PlainComponentE::GetLevel() const {
  if (StencilLevel >= 0) return StencilLevel;
  return Mode < 3 ? kModeLevels[Mode] : 0;
}

void PlainComponentE::Apply(bool on) {
  auto apply = [&](SkeletalMeshComponent* mesh) {
    if (!mesh) return;
    mesh->customDepthStencilValue = GetLevel();
    mesh->renderCustomDepth = on;
  };
  // This call must come before the loop, since the first lookup is what fills ExtraMeshes.
  apply(GetTargetMesh());
  for (const WeakObjectPtr<SkeletalMeshComponent>& extra : ExtraMeshes) apply(extra.Get());
}

void PlainComponentE::Evaluate() {
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  if (!control || Finished) return;
  ObjectBase* character = GetLocalControlPawn(control);
  const bool alt = IsPlayerCharacterAltObject(character);
  const bool untargeted = IsUntargetedPlayerCharacter(character);
  const bool altFlag = GetSaveFlag(this, kAltFlag);
  bool wanted = false;
  // Modes 0 and 1 accept either kind of character, each with its own flag; mode 1 also accepts a
  // disabled character without any flag. Mode 2 ignores the alt character. An unknown mode leaves
  // the meshes as they are.
  switch (Mode) {
    case 0:
      wanted = (alt && altFlag) || (GetSaveFlag(this, kUntargetedFlagMode0) && untargeted);
      break;
    case 1:
      wanted = (untargeted && GetSaveFlag(this, kUntargetedFlagMode1)) || (alt && altFlag) ||
               IsGameCharacterDisabled(character);
      break;
    case 2:
      if (!GetTargetMesh()) return;
      wanted = untargeted && GetSaveFlag(this, kUntargetedFlagMode2);
      break;
    default:
      return;
  }
  SkeletalMeshComponent* mesh = GetTargetMesh();
  if (!mesh) return;
  // The main mesh gets its level even when nothing is switched. Its on/off state stands for the
  // extra meshes too, which are written only through Apply.
  mesh->customDepthStencilValue = GetLevel();
  if (mesh->renderCustomDepth != wanted) Apply(wanted);
}

// The passed character is not used; Evaluate asks the control for its current pawn.
void PlainComponentE::OnControlledCharacterChanged(ObjectBase*) { Evaluate(); }

void PlainComponentE::OnStartPlay() {
  Super::OnStartPlay();
  if (LocalPlayerControl* control = GetLocalPlayerControl(this))
    if (NamedBindingList* handlers = GetControlControlledCharacterHandlers(control))
      AddUniqueDynamicBinding(*handlers, this, NameValue(kCharacterChangedHandler));
  // Handlers report only later changes, so the character controlled at the start needs this call.
  Evaluate();
}

void PlainComponentE::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  if (Finished || !IsGameCharacterDead(GetOwnerActor())) return;
  // Set even when no mesh is found, so a dead owner is handled once and the tick can stop.
  Finished = 1;
  if (GetTargetMesh()) Apply(false);
  SetComponentTickEnabled(false);
}

GW_DESCRIBE_CLASS(PlainComponentE, d) {
  d.Member("Mode", &PlainComponentE::Mode).Member("StencilLevel", &PlainComponentE::StencilLevel);
  d.Function("OnControlledCharacterChanged", &PlainComponentE::OnControlledCharacterChanged, {"Character"});
}

// The character operations that the components of the lower folders reach through
// CentralAccess.h.
#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/central/BindingPresets.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/central/RunTick.h"
#include "game/central/WorldHub.h"
#include "game/library/RecordBook.h"
#include "game/screens/ScreenManager.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/PlayerCharacterBase.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

// No check for duplicates: an object added twice is listed twice, and one
// RemoveCharacterAttachedObject call takes both entries out.
void AddCharacterAttachedObject(ObjectBase* character, ObjectBase* object) {
  auto* owner = CastObject<GameCharacter>(character);
  if (owner && object) owner->AttachedObjects.emplace_back(object);
}

// Entries are compared through GetEvenIfDestroying, so an object can still take itself off the
// list while it is being destroyed.
void RemoveCharacterAttachedObject(ObjectBase* character, ObjectBase* object) {
  auto* owner = CastObject<GameCharacter>(character);
  if (!owner || !object) return;
  auto& list = owner->AttachedObjects;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [object](const WeakObjectPtr<ObjectBase>& entry) { return entry.GetEvenIfDestroying() == object; }),
             list.end());
}

void StartCharacterOverlayEffect(ObjectBase* character, float time, float value) {
  auto* owner = CastObject<GameCharacter>(character);
  if (!owner) return;
  owner->OverlayActive = true;
  owner->OverlayTimeLeft = time;
  owner->OverlayFade = value;
}

// Puts all three overlay fields into the stopped state together; a time left of -1 cannot be
// mistaken for an effect that is just reaching 0.
void StopCharacterOverlayEffect(ObjectBase* character) {
  auto* owner = CastObject<GameCharacter>(character);
  if (!owner) return;
  owner->OverlayActive = false;
  owner->OverlayTimeLeft = -1.0f;
  owner->OverlayFade = 0.0f;
}

// Keeps each actor listed once, so hiding the same actor again changes nothing.
void AddControlHiddenActor(LocalPlayerControl* control, Actor* actor) {
  if (!control || !actor) return;
  for (const WeakObjectPtr<Actor>& entry : control->HiddenActors)
    if (entry.Get() == actor) return;
  control->HiddenActors.Add(actor);
}

// Also drops entries whose actor is gone. The walk runs from the end because RemoveAt shifts the
// later entries down, and a forward walk would skip the one after each removal.
void RemoveControlHiddenActor(LocalPlayerControl* control, Actor* actor) {
  if (!control || !actor) return;
  DynamicArray<WeakObjectPtr<Actor>>& list = control->HiddenActors;
  for (int32_t i = list.Num() - 1; i >= 0; --i)
    if (list[i].Get() == actor || !list[i]) list.RemoveAt(i);
}

// A local player without a control, or with a control of another class, is passed over and the
// rest are still served.
void AddActorToEveryPlayerControl(Actor* actor) {
  World* world = actor ? actor->GetWorld() : nullptr;
  if (!world) return;
  for (int32_t i = 0; i < world->GetLocalPlayerCount(); ++i) {
    LocalPlayer* player = world->GetLocalPlayer(i);
    auto* control = player ? CastObject<LocalPlayerControl>(player->GetPlayerControl()) : nullptr;
    if (control) control->ListedOutsideActors.Add(actor);
  }
}

// False when the item is null or in no world, when the world's rules are not RunRules, or when
// AttachItem itself refuses.
bool AttachItemToWorldRules(Actor* item) {
  World* world = item ? item->GetWorld() : nullptr;
  auto* rules = world ? CastObject<RunRules>(world->GetRulesObject()) : nullptr;
  return rules && AttachItem(rules, item);
}

ClassRecord* PlayerCharacterBaseClass() { return PlayerCharacterBase::StaticClass(); }

// Null unless the first object is a GameCharacter and the second a MaterialVariant, so callers
// must check the result.
ObjectBase* CreateCharacterEffectHandle(ObjectBase* character, ObjectBase* material) {
  auto* owner = CastObject<GameCharacter>(character);
  auto* look = CastObject<MaterialVariant>(material);
  return owner && look ? owner->CreateTimedCharacterHandle(look, owner->ViewComponent, 0.0f) : nullptr;
}

void SetEffectHandleTexture(ObjectBase* handle, NameValue parameter, ObjectBase* texture) {
  auto* timed = CastObject<TimedCharacterHandle>(handle);
  if (timed && timed->Material) timed->Material->SetNamedTexture(parameter, texture);
}

void SetEffectHandleLevel(ObjectBase* handle, float level) {
  if (auto* timed = CastObject<TimedCharacterHandle>(handle)) GameCharacter::SetClampedLevel(timed, level);
}

void SetManagerPanelRecord(ScreenManager* manager, const PopupPanelRecord& record) {
  if (manager) manager->PanelRecord = record;
}

// Returns an empty list when there is no hub or record book. Keys keep the order of the book's
// items.
DynamicArray<NameValue> GetRecordButtonKeys(ObjectBase* context, uint8_t recordId) {
  DynamicArray<NameValue> keys;
  WorldHub* hub = GetWorldHub(context);
  RecordBook* book = hub ? hub->GetRecordBook() : nullptr;
  if (!book) return keys;
  // Both sub-entry lists (selector 2) and both parts of each sub-entry (selector 2).
  DynamicArray<RecordBookItem> items;
  book->GetRecordList(items, GetProgramRecordListIndex(), recordId, 2, 2);
  for (const RecordBookItem& item : items) {
    const NameValue key = BindingPresets::KeyOfWord(item.Word1).Name;
    if (!key.IsNone()) keys.Add(key);  // an item that names no key makes no button
  }
  return keys;
}

// Hands out the hub's own list, not a copy: edits change the hub, and the pointer must not be kept
// longer than the hub lives.
DynamicArray<WeakObjectPtr<ObjectBase>>* GetWorldBlendVolumes(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  return hub ? &hub->BlendVolumes : nullptr;
}

// Idle means neither heading to a point, nor waiting, nor holding a target; one of these is enough
// to return null, as is a pawn without an NpcControllerBase.
ObjectBase* GetIdleNpcControllerOf(ObjectBase* character) {
  auto* pawn = CastObject<Pawn>(character);
  auto* controller = pawn ? CastObject<NpcControllerBase>(pawn->GetController()) : nullptr;
  if (!controller || controller->HeadingToPoint || controller->Waiting || controller->GetTarget()) return nullptr;
  return controller;
}

// Does not test whether the controller is idle; GetIdleNpcControllerOf is the function that does.
void SendNpcControllerToActor(ObjectBase* controller, ObjectBase* actor, float radius, float waitSeconds) {
  if (auto* npc = CastObject<NpcControllerBase>(controller)) npc->StartVisit(actor, radius, waitSeconds);
}

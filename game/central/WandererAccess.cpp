/*
 * Gives callers that hold plain object pointers a class test, a way to add a function entry to the
 * context's list, and a rules broadcast. A failed cast or missing list means false or no action.
 */
#include "game/central/CentralAccess.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/central/RulesBase.h"
#include "game/central/RulesBaseServices.h"
#include "game/characters/PlayerCharacterVariantB.h"

bool IsPlayerCharacterVariantBObject(const ObjectBase* object) {
  return CastObject<PlayerCharacterVariantB>(object) != nullptr;
}

void AddContextFunctionEntry(ObjectBase* context, ObjectBase* object, void (*function)(ObjectBase*, float),
                             NameValue name, float start, float target, float duration, uint8_t curveKind) {
  // Without a list the entry is dropped, so function is not run later.
  if (PerObjectEntryList* list = GetPerObjectEntryList(context))
    AddEntryWithFunction(list, object, function, name, start, target, duration, curveKind, 0);
}

void BroadcastRulesFlag(ObjectBase* rules, bool flag) {
  if (auto* base = CastObject<RulesBase>(rules)) BroadcastFlag(base, flag);
}

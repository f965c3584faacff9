// The script library's statics for catalogue selection, run kinds, save flags, meters, spaced
// decals and random directions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/base/KeyedText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/math/Rotation.h"
#include "runtime/platform/Random.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"

namespace {

// The level a run kind leaves for while the hub's leave-level byte is set (our choice).
constexpr const char16_t* kLeaveLevelName = u"Hub";
constexpr const char16_t* kSelectEntryText = u"Catalog select: ";  // 16 characters
constexpr uint32_t kDebugTextColour = 0xFFFFFF00u;
// Decal spacing (ours): a new decal keeps (size x kDecalSpacing) from every earlier one; it sits
// kDecalOffset off the surface, and after that many seconds fades over kDecalFadeSeconds.
constexpr float kDecalSpacing = 1.5f;
constexpr float kDecalRoll = 0.0f;
constexpr float kDecalOffset = 10.0f;
constexpr float kDecalFadeSeconds = 5.0f;
constexpr float kDecalDepth = 20.0f;
constexpr float kDecalShrinkAbove = 20.0f;
constexpr float kDecalShrinkStep = 2.0f;
// RandomUnitVector draws at most this many points (ours) before it falls back to the up axis, so
// a generator that keeps answering the centre cannot hang it.
constexpr int32_t kUnitVectorMaxDraws = 64;
constexpr float kUnitVectorMinSquared = 0.0001f;

struct SaveAccess {
  GameStateManager* manager = nullptr;
  GameSaveData* save = nullptr;
};

SaveAccess SaveOf(ObjectBase* context) {
  SaveAccess access;
  access.manager = context ? GetGameStateManager(context) : nullptr;
  access.save = access.manager ? access.manager->GetSaveData() : nullptr;
  return access;
}

// FormatStatRecord's one format: the four counts, the time with two decimals, the two counts
// (ours).
constexpr const char* kStatRecordFormat = "%d / %d / %d / %d  %.2f  %d / %d";

}  // namespace

TwoTrackProgressRecord* GameScriptLibrary::SelectCatalogEntry(ObjectBase* context, NameValue id) {
  const SaveAccess access = SaveOf(context);
  if (!access.save) return nullptr;
  WideText text(kSelectEntryText);
  text.Append(id.ToText().View());
  ShowScreenMessage(kDebugTextColour, text);
  TwoTrackProgressRecord& record = *GetTwoTrackProgress(*access.save);
  AddTrackName(record, id);
  int32_t index = 0;
  ContextCatalogueFlatIndexOfEntry(context, id, index);
  SetTrackInt(record, index);
  return &record;
}

void GameScriptLibrary::SelectCatalogEntryForLevel(ObjectBase* context, NameValue key, int32_t level) {
  // The nearest level at or below the given one that has an entry of the key (a loop in place of
  // the descent one level at a time).
  for (; level >= 0; --level) {
    NameValue id;
    if (FindContextCatalogueEntryId(context, key, level, id)) {
      SelectCatalogEntry(context, id);
      return;
    }
  }
}

LocalPlayerControl* GameScriptLibrary::RecordKindAndFillMeter(ObjectBase* context, uint8_t kind) {
  WorldHub* registered = GetRegisteredWorldHub();
  if (IsHubLeaveLevelSet(registered)) {
    LeaveToFixedLevel(registered, NameValue(kLeaveLevelName));
    return nullptr;
  }
  const SaveAccess access = SaveOf(context);
  if (access.save) AddProgressByte(*GetTwoTrackProgress(*access.save), kind);
  const bool hasByte4 = access.save && HasProgressByte(*GetTwoTrackProgress(*access.save), 4);
  const bool hasByte2 = access.save && HasProgressByte(*GetTwoTrackProgress(*access.save), 2);
  int32_t meter = -1;
  switch (kind) {
    case 0: meter = 0; break;
    case 1: meter = 1; break;
    case 2: meter = hasByte4 ? 2 : -1; break;
    case 3: meter = 3; break;
    case 4: meter = hasByte2 ? 2 : -1; break;
    case 5: meter = 4; break;
    case 6: meter = 6; break;
    case 7: meter = 5; break;
    default: break;
  }
  if (meter >= 0) FillContextMeter(context, NameValue(kRunKindMeterNames[meter]));
  // The last steps need the save data: the options' flag byte, a save, the control's byte.
  if (!access.save) return nullptr;
  access.save->Options.OptionFlag = 1;
  access.manager->RequestSave(true);
  LocalPlayerControl* control = GetLocalPlayerControl(context);
  SetControlKindRecorded(control);
  return control;
}

void GameScriptLibrary::SetSaveFlagAndCount(ObjectBase* context, uint8_t key) {
  const SaveAccess access = SaveOf(context);
  if (!access.save || GetSaveFlag(context, key)) return;
  AddSaveFlagValue(access.save->Options.Flags, key, true);
  access.manager->RequestSave(true);
  SetContextMeterValue(context, NameValue(kSaveFlagCountMeter), static_cast<float>(CountSetSaveFlags(context)));
}

void GameScriptLibrary::AddToKeyedMeterOfHub(NameValue key, float amount) {
  AddToKeyedMeter(HubObject(GetRegisteredWorldHub()), key, amount);
}

void GameScriptLibrary::ReparentChainInto(ObjectBase* object, ObjectBase* container) {
  auto* level = CastObject<Level>(container);
  for (auto* actor = CastObject<Actor>(object); actor && level; actor = actor->GetAttachParentActor()) {
    if (CastObject<Level>(actor->GetOwner()) == level) break;
    World* world = actor->GetWorld();
    if (!world || !world->MoveActorToLevel(actor, level)) break;
  }
}

DisplayText& GameScriptLibrary::MakeKeyedTextInto(DisplayText& out, const DisplayText& in) {
  out = MakeKeyedTextFromText(in);
  return out;
}

Vector3& GameScriptLibrary::RandomUnitVector(Vector3& out) {
  for (int32_t draw = 0; draw < kUnitVectorMaxDraws; ++draw) {
    const float x = 2.0f * PlatformRandFraction() - 1.0f;
    const float y = 2.0f * PlatformRandFraction() - 1.0f;
    const float z = 2.0f * PlatformRandFraction() - 1.0f;
    const float squared = x * x + y * y + z * z;
    if (squared <= 1.0f && squared >= kUnitVectorMinSquared) {
      const float length = std::sqrt(squared);
      out = Vector3(x / length, y / length, z / length);
      return out;
    }
  }
  out = Vector3::Up();
  return out;
}

bool GameScriptLibrary::PlaceDecalIfSpaced(ObjectBase* context, Vector3 hitLocation, Vector3 normal, float& size,
                                           DynamicArray<Vector3>& points, DynamicArray<ObjectBase*> materials) {
  if (materials.Num() == 0) return false;
  const float spacing = size * kDecalSpacing;
  const float minimum = spacing * spacing;
  for (const Vector3& point : points)
    if ((point - hitLocation).LengthSquared() < minimum) return false;
  points.Add(hitLocation);
  Rotation rotation = Rotation::FromDirection(normal * -1.0f);
  rotation.roll = kDecalRoll;
  const Vector3 extent(kDecalDepth, size, size);
  const int32_t count = materials.Num();
  const int32_t pick = std::min(count - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(count)));
  const Vector3 location = hitLocation + normal * kDecalOffset;
  if (DecalComponent* decal = PlaceMark(context, materials[pick], extent, location, rotation))
    decal->SetFadeOut(kDecalOffset, kDecalFadeSeconds, true);
  if (size > kDecalShrinkAbove) size -= kDecalShrinkStep;
  return true;
}

WideText& GameScriptLibrary::FormatStatRecord(const StatRecord& record, WideText& out) {
  char buffer[160];
  const int written = std::snprintf(buffer, sizeof buffer, kStatRecordFormat, record.CountA, record.CountB,
                                    record.CountC, record.CountD, static_cast<double>(record.Time), record.CountE,
                                    record.CountF);
  out = written > 0 ? WideText::FromUtf8(buffer) : WideText();
  return out;
}

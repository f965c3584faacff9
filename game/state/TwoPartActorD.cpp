/*
 * Runs a display figure whose look comes from a chosen row and whose animation comes from idle and
 * pose lists. OnStartPlay labels and numbers the rows, loads the animations, applies the unlocks
 * and selects the first row. SelectEntry filters a request and passes it to ApplyEntry, which
 * swaps the mesh, the materials and the attached parts. Tick plays random idles while no montage
 * runs and turns the figure; idles and poses both go through Play. Script events report each step
 * after it has been carried out.
 */
#include "game/state/TwoPartActorD.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "game/base/KeyedText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "core/TextEncoding.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"

namespace {
// An angle normalised into (-180, 180].
float NormalisedAngle(float degrees) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 270
  // becomes -90, -190 becomes 170 and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

SkeletalMeshAsset* MeshOf(const WideText& path) { return path.IsEmpty() ? nullptr : SkeletalMeshAsset::Load(path); }

// The materials slot by slot; a path that loads no material clears its slot.
void GiveMaterials(SkeletalMeshComponent* part, const DynamicArray<WideText>& paths) {
  // Slots beyond the end of the list are not touched here.
  for (int32_t slot = 0; slot < paths.Num(); ++slot)
    part->SetMaterial(slot, paths[slot].IsEmpty() ? nullptr : LoadObjectByPath(paths[slot], MaterialVariant::StaticClass()));
}
}  // namespace

TwoPartActorD::TwoPartActorD() {
  primaryTick.canEverTick = true;
  Bounds = CreateDefaultSubobject<BoxVolume>(NameValue("FigureBounds"));
  AssignRootComponent(Bounds);
  Bounds->SetBoxExtent(Vector3(100.0f, 100.0f, 50.0f));
  Bounds->collisionEnabled = false;  // on at the start of play
  Figure = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("FigureMesh"));
  Figure->AttachInConstructor(Bounds);
  // OnStartPlay activates the figure itself.
  Figure->autoActivate = false;
  Figure->farDistance = kFigureFarDistance;
}

// Matches on FigureRow::Index, so the rows must be numbered first. The list {3, 5} unlocks rows 3
// and 5 and starts at 3. Rows are only ever unlocked here, never locked, and the returned value is
// not checked against the row count; SelectEntry ignores one out of range.
int32_t TwoPartActorD::UnlockRowsAndChooseStart(DynamicArray<FigureRow>& rows, const DynamicArray<int32_t>& unlocks) {
  for (FigureRow& row : rows)
    if (unlocks.Contains(row.Index)) row.Unlocked = 1;
  if (unlocks.Num() == 0 || unlocks[0] == 0) {
    if (rows.Num() > 0) rows[0].Unlocked = 1;
    return 0;
  }
  return unlocks[0];
}

void TwoPartActorD::OnStartPlay() {
  Actor::OnStartPlay();
  SetTickEnabled(true);
  Bounds->collisionEnabled = true;
  Figure->Activate();
  const std::u16string key(MakeKeyedText(WideText(kRowLabelKey)).GetText().View());
  for (int32_t i = 0; i < Rows.Num(); ++i) {
    // Overwrites whatever the row held; the later steps can only unlock more.
    Rows[i].Unlocked = UnlockAll;
    // Labels count from 1 while indices count from 0, so row 0 gets the key's text followed by ":
    // 1".
    const std::u16string label = key + kRowLabelSeparator + Utf8ToUtf16(std::to_string(i + 1));
    Rows[i].Label = DisplayText(WideText(std::u16string_view(label)));
  }
  if (CompletionStatsMakeAllAvailable(this))
    for (FigureRow& row : Rows) row.Unlocked = 1;
  for (DynamicArray<FigureAnimationRecord>* list : {&IdleAnimations, &PoseAnimations})
    for (int32_t i = 0; i < list->Num(); ++i) {
      FigureAnimationRecord& record = (*list)[i];
      record.Index = i;
      // An asset that is already set wins over the path.
      if (!record.Asset.Get() && !record.AssetPath.IsEmpty()) record.Asset = AnimationAsset::Load(record.AssetPath);
    }
  // Must come before the next line, which compares the unlocked values with these indices.
  for (int32_t i = 0; i < Rows.Num(); ++i) Rows[i].Index = i;
  SelectEntry(UnlockRowsAndChooseStart(Rows, CollectProgressUnlocks(this)));
}

namespace {
// A whole decimal word within int32 (an optional minus sign, then digits only); false otherwise.
bool ParseWholeDecimal(std::u16string_view text, int32_t& out) {
  // After the sign at most ten digits are accepted, leading zeros included, so the int64 sum
  // cannot overflow and the int32 check can come last: "2147483648" fails, "-2147483648" passes. A
  // lone minus fails, and out is only written on success.
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return false;
  int64_t value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}
}  // namespace

// Keeps the order of the save's entries, which matters because UnlockRowsAndChooseStart takes the
// first value as the starting row. A missing record name, manager or save gives an empty list, and
// so row 0.
DynamicArray<int32_t> TwoPartActorD::CollectProgressUnlocks(ObjectBase* context) {
  DynamicArray<int32_t> unlocks;
  WideText record;
  if (!GetShownCategoryRecordName(context, kUnlockCategory, record)) return unlocks;
  GameStateManager* manager = GetGameStateManager(context);
  const GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!save) return unlocks;
  DynamicArray<TwoTextEntry> entries;
  CollectTwoTextEntriesOfKind(*save, entries, kUnlockEntryKind);
  for (const TwoTextEntry& entry : entries) {
    if (!EqualsNoCase(entry.FirstText.View(), record.View())) continue;
    int32_t value = 0;
    // An entry whose second text is not a plain number is passed over without stopping the rest.
    if (!ParseWholeDecimal(entry.SecondText.View(), value)) continue;
    if (!unlocks.Contains(value)) unlocks.Add(value);
  }
  return unlocks;
}

void TwoPartActorD::SelectEntry(int32_t index) {
  // Shown before the checks, so a refused index appears on screen too.
  ShowScreenMessage(ScreenMessageInfoColour, WideText(u"Figure entry no. " + Utf8ToUtf16(std::to_string(index))));
  // Unlocked plays no part in this test.
  if (index < 0 || index >= Rows.Num() || index == SelectedRow) return;
  ApplyEntry(index);
  // Set after ApplyEntry, so OnEntryApplied listeners still see the previous row in SelectedRow.
  SelectedRow = index;
}

AnimationLogic* TwoPartActorD::GetAnimationInstance() {
  // The weak pointer empties when the instance goes away, and the next call then asks the figure
  // again. The result can be null, which the callers check.
  if (AnimationLogic* cached = AnimationInstance.Get()) return cached;
  AnimationInstance = Figure ? Figure->GetAnimationLogic() : nullptr;
  return AnimationInstance.Get();
}

// Does nothing for an index outside the list, an asset that is not loaded or a figure without
// animation logic.
void TwoPartActorD::Play(const DynamicArray<FigureAnimationRecord>& list, int32_t index, const char* slot) {
  AnimationLogic* logic = GetAnimationInstance();
  AnimationAsset* asset = (index >= 0 && index < list.Num()) ? list[index].Asset.Get() : nullptr;
  if (!logic || !asset) return;
  // An asset with sections is a montage and plays whole; a plain one plays in the slot.
  if (!asset->sections.empty()) logic->PlayMontage(asset, 1.0f);
  else logic->PlaySlotAnimation(asset, NameValue(slot), kBlendSeconds, kBlendSeconds, 1.0f, 1);
}

void TwoPartActorD::PlayIdle(int32_t index) {
  Play(IdleAnimations, index, kIdleSlot);
  // Raised whether or not Play found something to play.
  OnIdlePlayed.Raise(this, index);
}

void TwoPartActorD::PlayPose(int32_t index) {
  Play(PoseAnimations, index, kPoseSlot);
  OnPosePlayed.Raise(this, index);
}

bool TwoPartActorD::IsPoseBusy(bool currentOnly) {
  AnimationLogic* logic = GetAnimationInstance();
  if (!logic) return false;
  if (!currentOnly) return logic->IsMontagePlaying();
  // CurrentPose is -1 until NextPose has played one, and no pose is busy then.
  if (CurrentPose < 0 || CurrentPose >= PoseAnimations.Num()) return false;
  const AnimationAsset* asset = PoseAnimations[CurrentPose].Asset.Get();
  return asset && logic->IsMontageActive(asset);
}

void TwoPartActorD::NextPose() {
  if (PoseAnimations.Num() == 0 || IsPoseBusy(true)) return;
  // Starting from -1, three poses run 0, 1, 2 and then 0 again.
  const int32_t next = (CurrentPose + 1) % PoseAnimations.Num();
  PlayPose(next);
  // PlayPose leaves CurrentPose alone, so only poses started here move the sequence on.
  CurrentPose = next;
}

void TwoPartActorD::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  AnimationLogic* logic = GetAnimationInstance();
  if (!logic || !logic->IsMontagePlaying()) {
    // A running montage pauses the timer without resetting it, so time gathered before a pose
    // still counts after it.
    IdleTimer += deltaSeconds;
    if (IdleTimer > kIdleCheckSeconds) {
      const int32_t count = IdleAnimations.Num();
      if (count > 0 && PlatformRandFraction() > kIdleChance) {
        // With 3 idles a fraction of 0.7 gives 2.1, so index 2; if that was the last idle, the
        // next one, 0, is taken. A single idle repeats, since (0 + 1) % 1 is 0.
        int32_t index = std::min(static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(count)), count - 1);
        if (index == CurrentIdle) index = (index + 1) % count;
        PlayIdle(index);
        CurrentIdle = index;
      }
      // Reset even when the draw fails, so the next attempt comes a full interval later.
      IdleTimer = 0.0f;
    }
  }
  if (SpinSpeed != 0.0f) {
    const Rotation now = GetRotation();
    SetRotation(Rotation(now.pitch, now.yaw + deltaSeconds * SpinSpeed, now.roll));
  }
  // The factor applies once per tick, not per second: at 0.97 a speed of 100 becomes 97 and then
  // 94.09.
  SpinSpeed *= SpinDamping;
}

void TwoPartActorD::ApplyEntry(int32_t index) {
  // ApplyEntry is also offered to scripts directly, without SelectEntry's checks. Called that way
  // it applies even the selected row again and leaves SelectedRow unchanged.
  if (index < 0 || index >= Rows.Num()) return;
  const FigureRow& row = Rows[index];
  // A mesh path that is empty or does not load leaves the figure with its present mesh.
  if (SkeletalMeshAsset* mesh = MeshOf(row.Mesh)) Figure->SetMesh(mesh);
  GiveMaterials(Figure, row.Materials);
  // The previous row's parts must go before the new ones are made, or both sets would hang on the
  // figure. Parts already gone are skipped.
  for (DynamicArray<WeakObjectPtr<SkeletalMeshComponent>>* list : {&ExtraParts, &AttachedParts}) {
    for (const WeakObjectPtr<SkeletalMeshComponent>& part : *list)
      if (SkeletalMeshComponent* live = part.Get()) live->DestroyComponent();
    list->Empty();
  }
  for (int32_t i = 0; i < row.ExtraMeshes.Num(); ++i) {
    auto* part = CreateComponent<SkeletalMeshComponent>();
    if (!part) continue;
    part->AttachTo(Figure, AttachmentRules::KeepRelative());
    part->SetMesh(MeshOf(row.ExtraMeshes[i]));
    part->farDistance = kExtraPartFarDistance;
    // Registered only once the attachment, mesh and far distance are set.
    part->RegisterComponent();
    ExtraParts.Add(part);
    // Passes i, the place in ExtraMeshes, because a part that could not be created makes
    // ExtraParts shorter. Extra parts get no materials here, unlike attachments.
    OnExtraPartMade.Raise(this, index, part, i);
  }
  for (const FigureAttachment& attachment : row.Attachments) {
    auto* part = CreateComponent<SkeletalMeshComponent>();
    if (!part) continue;
    part->autoActivate = false;
    part->AttachTo(Figure, AttachmentRules::KeepRelative(), attachment.Socket);
    part->SetMesh(MeshOf(attachment.Mesh));
    // The row's offset is added to the location the part already has, not put in its place.
    part->SetRelativeLocation(attachment.Location + part->GetRelativeLocation());
    const Rotation own = part->GetRelativeRotation();
    part->SetRelativeRotation(Rotation(NormalisedAngle(own.pitch), NormalisedAngle(own.yaw), NormalisedAngle(own.roll)));
    part->SetRelativeScale(attachment.Placement);
    GiveMaterials(part, attachment.Materials);
    part->RegisterComponent();
    AttachedParts.Add(part);
  }
  // Raised last, so listeners find both part lists complete.
  OnEntryApplied.Raise(this, index);
}

GW_DESCRIBE_STRUCT(FigureAnimationRecord, d) {
  // Asset is left out; OnStartPlay loads it from AssetPath.
  d.Member("AssetPath", &FigureAnimationRecord::AssetPath).Member("Index", &FigureAnimationRecord::Index);
}
GW_DESCRIBE_STRUCT(FigureAttachment, d) {
  d.Member("Socket", &FigureAttachment::Socket)
      .Member("Mesh", &FigureAttachment::Mesh)
      .Member("Materials", &FigureAttachment::Materials)
      .Member("Placement", &FigureAttachment::Placement)
      .Member("Location", &FigureAttachment::Location);
}
GW_DESCRIBE_STRUCT(FigureRow, d) {
  d.Member("Label", &FigureRow::Label)
      .Member("Mesh", &FigureRow::Mesh)
      .Member("Materials", &FigureRow::Materials)
      .Member("ExtraMeshes", &FigureRow::ExtraMeshes)
      .Member("Unlocked", &FigureRow::Unlocked)
      .Member("Index", &FigureRow::Index)
      .Member("Attachments", &FigureRow::Attachments);
}
GW_DESCRIBE_CLASS(TwoPartActorD, d) {
  // The components, the idle timer and the part lists are not described, as they are made or
  // counted at run time. The described names are plain strings and do not follow a renamed member.
  d.Member("IdleAnimations", &TwoPartActorD::IdleAnimations)
      .Member("PoseAnimations", &TwoPartActorD::PoseAnimations)
      .Member("Rows", &TwoPartActorD::Rows)
      .Member("CurrentIdle", &TwoPartActorD::CurrentIdle)
      .Member("CurrentPose", &TwoPartActorD::CurrentPose)
      .Member("SelectedRow", &TwoPartActorD::SelectedRow)
      .Member("UnlockAll", &TwoPartActorD::UnlockAll)
      .Member("SpinSpeed", &TwoPartActorD::SpinSpeed)
      .Member("SpinSpeedLimit", &TwoPartActorD::SpinSpeedLimit)
      .Member("SpinDamping", &TwoPartActorD::SpinDamping)
      .Function("SelectEntry", &TwoPartActorD::SelectEntry, {"Index"})
      .Function("ApplyEntry", &TwoPartActorD::ApplyEntry, {"Index"})
      .Function("PlayIdle", &TwoPartActorD::PlayIdle, {"Index"})
      .Function("PlayPose", &TwoPartActorD::PlayPose, {"Index"})
      .Function("IsPoseBusy", &TwoPartActorD::IsPoseBusy, {"CurrentOnly"})
      .Function("NextPose", &TwoPartActorD::NextPose);
  d.Event(TwoPartActorD::OnIdlePlayed)
      .Event(TwoPartActorD::OnPosePlayed)
      .Event(TwoPartActorD::OnExtraPartMade)
      .Event(TwoPartActorD::OnEntryApplied);
}

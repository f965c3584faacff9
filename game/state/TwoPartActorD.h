#pragma once
// TwoPartActorD: the display figure a viewer shows on its stage: a skinned figure with variant
// entries (rows) that are unlocked from the saved progress and selected one at a time, idle
// animations it plays at random while nothing else plays, poses played on request one after the
// other, and a spin that the viewer adds to and that decays every frame.
//
// Applying a row gives the figure its mesh and materials and makes a part for each of the row's
// extra meshes and attachments (with their materials), removing those of the row before.
// Materials are named by their object paths like the meshes.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class AnimationAsset;
class AnimationLogic;
class BoxVolume;
class SkeletalMeshAsset;
class SkeletalMeshComponent;

// Assets are named by their object paths (as the characters name their meshes) and loaded when
// first needed.
struct FigureAnimationRecord {
  WideText AssetPath;
  int32_t Index = 0;
  WeakObjectPtr<AnimationAsset> Asset;  // loaded from AssetPath at the start of play when unset
};

struct FigureAttachment {
  NameValue Socket;
  WideText Mesh;
  DynamicArray<WideText> Materials;
  Vector3 Placement{1.0f, 1.0f, 1.0f};  // the part's relative scale (our reading)
  Vector3 Location;
};

struct FigureRow {
  DisplayText Label;
  WideText Mesh;
  DynamicArray<WideText> Materials;
  DynamicArray<WideText> ExtraMeshes;
  uint8_t Unlocked = 0;
  int32_t Index = 0;
  DynamicArray<FigureAttachment> Attachments;
};

class TwoPartActorD : public Actor {
  GW_CLASS(TwoPartActorD, Actor)

 public:
  // Our choices: the label key (12 characters) and separator, the idle check's interval and
  // probability, the slot idles and poses play in and their blend time.
  static constexpr const char16_t* kRowLabelKey = u"FigureEntry_";
  static constexpr const char16_t* kRowLabelSeparator = u": ";
  static constexpr float kIdleCheckSeconds = 2.0f;
  static constexpr float kIdleChance = 0.5f;
  static constexpr const char* kIdleSlot = "FigureIdle";
  static constexpr const char* kPoseSlot = "FigurePose";
  static constexpr float kBlendSeconds = 0.25f;
  // The far distances of the figure part and of each extra part.
  static constexpr float kFigureFarDistance = 100000.0f;
  static constexpr float kExtraPartFarDistance = 10000.0f;

  static inline const ScriptEvent<void(int32_t)> OnIdlePlayed{"OnIdlePlayed", {"Index"}};
  static inline const ScriptEvent<void(int32_t)> OnPosePlayed{"OnPosePlayed", {"Index"}};
  static inline const ScriptEvent<void(int32_t, ObjectBase*, int32_t)> OnExtraPartMade{
      "OnExtraPartMade", {"Entry", "Part", "ExtraIndex"}};
  static inline const ScriptEvent<void(int32_t)> OnEntryApplied{"OnEntryApplied", {"Entry"}};

  TwoPartActorD();

  BoxVolume* Bounds = nullptr;  // owned sub-object
  SkeletalMeshComponent* Figure = nullptr;  // owned sub-object
  DynamicArray<FigureAnimationRecord> IdleAnimations;
  DynamicArray<FigureAnimationRecord> PoseAnimations;
  DynamicArray<FigureRow> Rows;
  int32_t CurrentIdle = -1;
  int32_t CurrentPose = -1;
  int32_t SelectedRow = -1;
  uint8_t UnlockAll = 0;
  float SpinSpeed = 0.0f;
  float SpinSpeedLimit = 250.0f;
  float SpinDamping = 0.97f;
  float IdleTimer = 0.0f;
  DynamicArray<WeakObjectPtr<SkeletalMeshComponent>> ExtraParts;
  DynamicArray<WeakObjectPtr<SkeletalMeshComponent>> AttachedParts;

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;

  // Unlocks the rows whose index is listed and answers the row to start at: row 0 (unlocked) when
  // the list is empty or starts with 0, else the list's first value.
  static int32_t UnlockRowsAndChooseStart(DynamicArray<FigureRow>& rows, const DynamicArray<int32_t>& unlocks);
  // The row indices the saved progress unlocks: while the context's screen manager shows a
  // category screen, the values (whole decimal numbers, each once) of the save's level records
  // of kind 13 whose first text is the name of that screen's selected category-6 record (without
  // case). Empty otherwise.
  static DynamicArray<int32_t> CollectProgressUnlocks(ObjectBase* context);
  static constexpr uint8_t kUnlockCategory = 6;
  static constexpr int8_t kUnlockEntryKind = 13;
  // Applies the row when it is in range and not the selected one.
  void SelectEntry(int32_t index);
  virtual void ApplyEntry(int32_t index);
  virtual void PlayIdle(int32_t index);
  virtual void PlayPose(int32_t index);
  // Without the flag: any montage playing; with it: the current pose's.
  bool IsPoseBusy(bool currentOnly);
  void NextPose();
  AnimationLogic* GetAnimationInstance();

 private:
  void Play(const DynamicArray<FigureAnimationRecord>& list, int32_t index, const char* slot);
  WeakObjectPtr<AnimationLogic> AnimationInstance;
};

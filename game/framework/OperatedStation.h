#pragma once
// OperatedStation: a seat where the player's character works a control task through the local
// player control's helper and submits it. The station compares the helper's value with the
// progress catalogue's expected value: a success records the station in the level's progress and
// leaves the seat for good; a failure resets for another try. A station already recorded starts
// solved and takes no input.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameActorBase.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/math/Rotation.h"

class BoxVolume;
class LocalPlayerControl;
class MaterialVariant;
class SkeletalMeshComponent;
class StationSubObject;

class OperatedStation : public GameActorBase {
  GW_CLASS(OperatedStation, GameActorBase)

 public:
  static inline const ScriptEvent<void()> SolvedEvent{"SolvedEvent"};
  static inline const ScriptEvent<void()> FailedEvent{"FailedEvent"};
  static inline const ScriptEvent<void(bool)> DoneEvent{"DoneEvent", {"Success"}};
  static inline const ScriptEvent<void(NameValue, float)> ValueEvent{"ValueEvent", {"Name", "Value"}};

  // Our choices for what the station leaves open: the default record text, the trigger's half
  // extent and the power of its reach, the exit blend times, and the stagger of the marks'
  // removal (the first delay, and the total a reset or exit spreads over the marks).
  static constexpr const char16_t* kDefaultRecordText = u"Station";
  static constexpr float kTriggerHalfExtent = 50.0f;
  static constexpr float kReachPower = 2.0f;
  static constexpr float kExitSeconds = 1.0f;
  // The seat blend: run by the station's own per-frame step, linear in time.
  static constexpr float kSeatBlendSeconds = 1.0f;
  static constexpr float kFastExitSeconds = 0.25f;
  static constexpr float kMarkRemovalStart = 0.1f;
  static constexpr float kMarkRemovalTotal = 1.0f;
  static constexpr int8_t kRecordKind = 11;
  // The station material's parameters: its image (from the catalogue row) and its reveal, which
  // the success fades from 0 to 1 and a recorded station shows at kSolvedScalar.
  static constexpr const char* kImageParameter = "StationImage";
  static constexpr const char* kRevealParameter = "Reveal";
  static constexpr float kSolvedScalar = 1.0f;
  // The view blends to ViewTarget and back: ease in and out, exponent 2.
  static constexpr float kViewBlendExponent = 2.0f;
  static constexpr float kImmediateViewBlendSeconds = 0.5f;
  // The unlock summary's parameters on the station's materials, and the value event's name raised
  // for each material that takes it.
  static constexpr const char* kUnlockImageParameter = "UnlockImage";
  static constexpr const char* kUnlockCountParameter = "UnlockCount";
  static constexpr const char* kUnlockValueName = "UnlockSummary";
  // The bit of the seated character's view flag word the seat clears and the exit sets again.
  static constexpr uint8_t kViewFlagBit = 3;
  // Ours: the bit of the character's root placement flags that marks it seated at a station, set
  // from the activation (and again once the seat blend ends) to the end of the exit; an
  // activation finds a character already seated and goes no further.
  static constexpr uint8_t kSeatedPlacementBit = 1u << 0;

  OperatedStation();

  PlacedComponent* SeatPart = nullptr;   // owned sub-object: where the character is blended to
  BoxVolume* StationTrigger = nullptr;   // owned sub-object: the area the station works from
  PlacedComponent* ViewAnchor = nullptr; // owned sub-object: the character's seat location
  StationSubObject* SubObject = nullptr;  // owned sub-object: steps after a sitting (SeatOption 1, 3)
  SkeletalMeshComponent* StationMesh = nullptr;  // owned sub-object: the source of StationMaterial
  int32_t CatalogKey = 0;
  int32_t CatalogSubKey = 0;
  float OverrideValue = 0.25f;
  bool UsesUnlockSummary = false;
  DynamicArray<int32_t> OverrideLevels;
  int32_t MarkLimit = 1500;  // the press action works while fewer marks than this exist
  bool CallsSolvedHook = true;
  uint8_t SeatOption = 1;
  float FadeDuration = 2.0f;
  NamedBindingList SolvedHandlers;
  NamedBindingList FailedHandlers;
  NamedBindingList DoneHandlers;  // told true on success, false at the start of a recorded station
  TwoTextEntry StationRecord;
  bool FastExit = false;
  WeakObjectPtr<Actor> ViewTarget;
  float PostSeatValue = -1.0f;
  float ExpectedValue = 0.4f;
  bool PressActive = false;
  WeakObjectPtr<ObjectBase> StationControl;  // the world's local player control, at the start of play
  Vector3 SeatStartLocation;
  Rotation SeatStartRotation;
  float TriggerReach = 0.0f;
  float RetryDelay = -1.0f;
  Vector3 RetryLocation;
  bool StationReady = false;
  bool Solved = false;
  // Set when the character using the station is caught by another (the station then lets it go).
  uint8_t UserCaught = 0;
  DynamicArray<WeakObjectPtr<Actor>> Marks;  // removed in a staggered way at exit and reset
  TimerHandle ExitTimer;
  float SeatBlendTime = -1.0f;  // seconds into the seat blend; below 0 while not blending
  WeakObjectPtr<MaterialVariant> StationMaterial;  // the mesh's slot 0, made mutable at the start of play
  NameValue ScalarName;                               // the parameter the scalar callbacks drive
  WeakObjectPtr<MaterialVariant> ScalarMaterial;
  DynamicArray<WeakObjectPtr<MaterialVariant>> ScalarMaterials;
  float RevealTime = -1.0f;  // seconds into the success fade; below 0 while not fading

  virtual bool IsStationRecorded() const;
  virtual void FinishExit();
  // Records the station in the level's progress and asks for a save.
  virtual void OnStationSolved();

  void ActivateWithDelay(ObjectBase* instigator) override;
  // The character placed between SeatStartLocation and the seat by x (0..1).
  void SeatBlend(float x);
  // The end of seating (the blend's end): the station takes the control's input.
  void SeatReady();
  void PressMark();
  void ReleaseMark();
  void SubmitStation();
  void LeaveStation() { ExitStation(false); }
  // Immediate: FinishExit at once; else after the exit blend time on a world timer.
  void ExitStation(bool immediate);
  // The marks from the last to the first get timed removals at kMarkRemovalStart + i x step.
  void RemoveMarks(float step);
  void ResetStation();
  void Tick(float deltaSeconds) override;

  // The saved level name read as a level number: digits only (an optional sign), more than one
  // character; false for any other text.
  static bool ReadLevelNumber(const WideText& text, int32_t& out);

  // The scalar callbacks: ScalarName on every ScalarMaterials entry, on ScalarMaterial, and the
  // reveal parameter on StationMaterial.
  void SetScalarOnAll(float x);
  void SetScalarOnOne(float x);
  void SetStationScalar(float x);
  // With c the centre of the trigger's bounds and a the seat: (c - a) along the trigger's
  // forward vector, and along its up axis.
  void GetSeatOffsets(float& along, float& across) const;
  // Every mutable material on the station's meshes takes the picture and, as a scalar, the count;
  // the value event is raised with kUnlockValueName and 1.0 for each.
  void ApplyUnlockSummary(ObjectBase* texture, uint8_t count);

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  LocalPlayerControl* Control() const;
  void NotifyMain(uint8_t value);
  void BlendViewTo(Actor* target, float seconds);
  void SetSolvedLook();
  void FinishExitFromTimer() { FinishExit(); }
};

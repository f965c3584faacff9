#pragma once
// KeyedMeterStore: the world's named progress meters {value, maximum}, and the best fractions
// reached so far, which the save data keeps per meter name (1.0 or more = completed in the save).
// Every change of a live meter clamps its value into 0..maximum and tells OnMeterChanged; a
// meter that reaches its maximum is reported to the platform statistics (name, 1.0). The hub
// makes the store (WorldMeterStore) and attaches it; the store holds its hub weakly and reaches
// the save data through the hub's game state manager. Operations on a name without a live meter
// do nothing (GetValue answers 0). Game thread only.
#include "core/WideText.h"
#include "game/base/HubServiceInterface.h"
#include "game/screens/MeterValue.h"
#include "game/base/NameKeyedMap.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

#include <cstdint>

class GameSaveData;
class GameStateManager;

class KeyedMeterStore : public ObjectBase, public HubServiceInterface {
  GW_CLASS(KeyedMeterStore, ObjectBase)

 public:
  // Registers a live meter (value 0) or changes the maximum of one (its value clamped to it).
  void RegisterMeter(NameValue name, float maximum);
  const MeterValue* FindMeter(NameValue name) const { return Meters.Find(name); }

  float GetValue(NameValue name) const;
  uint32_t CountFull() const;
  void SetFraction(NameValue name, float fraction);
  void SetValue(NameValue name, float value);
  void Fill(NameValue name);
  void Add(NameValue name, float amount);

  bool IsSavedMeterComplete(NameValue name) const;
  void ReportMeterCompleted(NameValue name);
  void SetSavedFraction(NameValue name, float fraction);
  void RaiseSavedFraction(NameValue name, float fraction);
  void RestoreFromSavedFractions();
  void RepublishCompletedMeters();
  void ResetAllMeters();

  // Told after every change of a live meter by the four setters.
  virtual void OnMeterChanged(NameValue name, float fraction) { (void)name, (void)fraction; }
  // The set-up the hub runs once after attaching: registers the game's meters from data
  // (RegisterMetersFromConfig). The update the player control runs at the start of play has
  // nothing to do: the meters live as long as the store.
  virtual void Setup();
  virtual void Update() {}
  // Registers every meter of data/config/meters.ini [Meters] (name=maximum); a maximum that is no
  // finite number of 0 or more is logged and skipped. Answers how many were registered.
  int32_t RegisterMetersFromConfig();

  // The manager interface: the store has no per-frame work and nothing to let go of.
  void TickService(float) override {}
  void DetachService() override { OwnerRef.Reset(); }
  // Through the owner form: the store keeps the hub as its owner and answers itself.
  ObjectBase* AttachService(WorldHub* hub) override;
  // Only keeps the owner (held weakly); answers the store.
  KeyedMeterStore* AttachUserData(ObjectBase* owner);

  WorldHub* GetOwner() const;

  NameKeyedMap<MeterValue> Meters;

 protected:
  GameStateManager* GetStateManager() const;
  GameSaveData* GetSaveData() const;

 private:
  // The clamp rule: min(maximum, v) for v >= 0, else 0 (NaN gives 0).
  static float Clamp(const MeterValue& meter, float v);
  void ShowMeterLine(NameValue name, const MeterValue& meter) const;

  WeakObjectRef OwnerRef;
};

// The class the hub makes. Its OnMeterChanged keeps the best fraction each meter reached in the
// save data (so a kill or a completed level survives the run), never above 1.0.
class WorldMeterStore : public KeyedMeterStore {
  GW_CLASS(WorldMeterStore, KeyedMeterStore)

 public:
  void OnMeterChanged(NameValue name, float fraction) override;
  // How the hub obtains the store: the owner kept, then the world's fixed meters registered
  // (BuildStaticKeyCountTable).
  ObjectBase* AttachService(WorldHub* hub) override;
  // Keeps the owner, then registers the 44 fixed meters in order with their maxima: fixed ones,
  // the catalogue's requirement row sum (1.0 when that is 0 or less) and the owner's completion
  // category counts. Answers the store.
  WorldMeterStore* BuildStaticKeyCountTable(WorldHub* owner);

  static constexpr int32_t kFixedMeterCount = 44;
  // The fixed meters' names, first to last.
  static const NameValue& FixedMeterName(int32_t number);  // number 1 .. 44
  // The requirement row whose targets sum to the sixth meter's maximum, and the context of
  // its lookup (our choice).
  static constexpr const char16_t* kRequirementRowName = u"Rooms explored";
  static constexpr const char16_t* kRequirementContext = u"Registering world meters:";
  // The four maxima left to us: one step each for meters 8, 37, 40 and 42.
  static constexpr float kFixedMaximum8 = 3.0f;
  static constexpr float kFixedMaximum37 = 10.0f;
  static constexpr float kFixedMaximum40 = 10.0f;
  static constexpr float kFixedMaximum42 = 3.0f;
};

// Where the game's meters and their maxima are listed.
inline constexpr const char* kMeterConfigFile = "meters";
inline constexpr const char* kMeterConfigSection = "Meters";

// The value, a two-character separator (our choice: " /"), then the maximum.
WideText FormatMeterText(const MeterValue& meter);

// The store of the hub of the object's world; null without a hub.
KeyedMeterStore* GetKeyedMeterStore(ObjectBase* context);

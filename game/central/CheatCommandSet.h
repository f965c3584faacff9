#pragma once
// CheatCommandSet: the game's debug commands, one set inside each local player's control
// (LocalPlayerControl::CreateCheatCommandSet). Each command is a script-callable function
// without a result, run by name from the command channel (DebugCommandSet.h). Most edit the one
// save data and then ask the hub's state manager for a save; the others switch debug flags of
// the player's control and screen overlay, hurt the player's character or travel.
//
// Every command does nothing when what it acts on is missing: no hub, no state manager, no save
// data, no control, no overlay, or a character of another class.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/DebugCommandSet.h"

class GameSaveData;
class GameStateManager;
class LocalPlayerControl;
class WorldHub;
struct SaveKindTables;

class CheatCommandSet : public DebugCommandSet {
  GW_CLASS(CheatCommandSet, DebugCommandSet)

 public:
  // The hub of the set's world, set by Initialise; null when the world's game-wide owner is no hub.
  WeakObjectPtr<WorldHub> Hub;

  void Initialise() override;
  void ToggleDamageImmunity() override;

  // --- Two-track progress record (each saves, except MarkAllProgressBytes)
  void ClearTrackArray();
  void ClearFirstTrackObjectLists();
  void ClearFirstTrackThirdList();
  void ClearFirstTrackSet();
  void BumpProgressCounter();
  void SelectFirstTrack();
  void SetTrackSetValue(WideText key, int32_t value);
  void SelectSecondTrack();
  void AddActiveTrackName(NameValue name);
  void MarkProgressByte(uint8_t value);
  void MarkAllProgressBytes();

  // --- Keyed progress entries
  void AddDebugTextEntry(WideText text);
  void ClearAllEntryLists();
  void KeepEntryKinds14To16();
  void KeepEntriesWithText(WideText text);
  void ClearAllEntrySets();
  void ClearLevelEntryCounters();

  // --- Save data, options and mode tables
  void ResetSaveGame();
  void SetOptionsInt(int32_t value);
  void SetOptionsCount(int32_t value);
  void SetSavedOptionLevel0(int32_t value);
  void SetSavedOptionLevel1(int32_t value);
  void SetSavedOptionLevel2(int32_t value);
  void SetSavedOptionLevel3(int32_t value);
  void SetProgressLevel(int32_t value);
  void RerollRosters();
  void ZeroRosters();
  // A report popup of the roster total; changes nothing.
  void ShowRosterTotal();
  // A report popup of the saved meter values (also to the console and the screen); changes nothing.
  void ShowSavedFloats();
  // A report popup of every keyed entry's records of the kind; changes nothing.
  void ShowEntriesOfKind(int32_t kind);
  // A report popup of the active track and its current item; changes nothing.
  void ShowTrackState();
  // A report popup of the keyed entries' counts on both tracks; changes nothing.
  void ShowEntryStatistics();
  // A report popup of the names of the progress bytes that are set (ProgressStage); changes nothing.
  void ShowProgressBytes();
  void RefreshCatalogueUnlocks();
  void RebuildCompletionStats();

  // --- Travel, catalogue and world
  void TravelToCatalogueVariant(NameValue key, int32_t number);
  void TravelToCatalogueVariantWithNames(NameValue key, int32_t number, WideText words);
  void EditSaveEntryAndTravel(NameValue key, int32_t number, bool travel);
  void MoveTrackObjectToSecondList(WideText text);
  void AddNameToActiveTrackSet(WideText text);
  void SetMeterFraction(WideText meter, float fraction);
  void RunMeterStoreUpdate();
  // The hub's platform link: its result entries refreshed from the platform user service, and a
  // result (its eight values zero, the number as its score) handed to the first local player's
  // platform user.
  void RefreshPlatformUser();
  void SendPlatformUserResult(int32_t number);
  // The platform's runtime services are not part of this program: these two only log a line.
  void SetRuntimeSelection(WideText text);
  void ToggleEngineFlag();

  // --- Switches of the owner and the overlay
  void SetDamageImmunity(bool on);
  void SetStatFreeze(bool on);
  void ToggleValueBroadcastMute();
  void ToggleOverlaySwitchA();
  void ToggleOverlaySwitchB();
  void ToggleOverlaySwitchC();
  // The player's character (the world's first local player control's) takes the damage.
  void DamagePlayerCharacter(float amount);
  // KillPlayerCharacter's damage; an untargeted player character (which takes no damage) is
  // then marked finished.
  void KillPlayerCharacter();
  // The character's death sequence without a hit; the untargeted form also sets its ended switch.
  void EndPlayerCharacter();
  void EndUntargetedCharacter();
  // Flips whether the AI may take the character as a target.
  void ToggleUntargetable();
  // Flips a player-side character's debug switch; any other character only gets a status text.
  void TogglePlayerCharacterSwitch();
  // Puts a new actor of the holdable class named GivenItemClassName into the character's hand.
  void GiveNamedItem();
  // Flips bit 10 of the character's motion flag word: set, the character flies without
  // collision; clear, it walks and collides again.
  void ToggleFreeMovement();
  // A PlayerCharacterMain's state int; its LocalPlayerControl's handlers hear it as a byte.
  void SetPlayerCharacterState(int32_t state);
  // Lifts the character by RaiseHeight and sets its pitch to RaisePitch (yaw and roll kept).
  void RaisePlayerCharacter();

  // --- Status reports: their text goes to the on-screen message call only.
  void ReportSaveOptions();
  void ReportLevelEntry();
  // The runtime's settings by name and value, and what the platform user service offers.
  void ListRuntimeTable();
  void ListPlatformItems();

  // Draws every mode entry of both tables anew, nineteen draws of rand per entry (table order);
  // the total becomes RerollTotal. The generator is a parameter so tests can pin it.
  static void RerollKindTables(SaveKindTables& tables, int (*rand)());
  static constexpr int32_t RerollTotal = 99999;
  // Our choices: the amount KillPlayerCharacter deals and the key AddDebugTextEntry files under
  // (10 characters).
  static constexpr float KillDamageAmount = 100000.0f;
  static constexpr const char16_t* DebugEntryKey = u"DebugNotes";
  // Our choices: the lift and the pitch of RaisePlayerCharacter.
  static constexpr float RaiseHeight = 500.0f;
  static constexpr float RaisePitch = 0.0f;
  // The motion flag bit ToggleFreeMovement flips.
  static constexpr uint32_t FreeMovementFlag = 0x400;
  // The second number of the track item EditSaveEntryAndTravel hands on.
  static constexpr int32_t EditedTrackItemSecondNumber = 3;
  // Our choice: the catalogue's class-map name GiveNamedItem hands out.
  static constexpr const char16_t* GivenItemClassName = u"DebugHeldItem";

 private:
  GameSaveData* SaveData() const;
  GameStateManager* HubManager() const;
  void Save() const;
  LocalPlayerControl* OwnerControl() const;
  template <class F>
  void ForEachDistinctKey(F&& apply);
};

#pragma once
// GameScriptLibrary: the game's static script functions. It holds no state and no object of it is
// needed: every function takes what it needs, finds the central objects from its context object
// (any object that lives in a world), acts and returns. The rules every function keeps:
//  - quiet failure: a missing context, world, state manager, save data or an object of the wrong
//    class gives false, 0, an empty text or null, and a command then changes nothing;
//  - save after change: a function that writes into the save data requests a save on the same
//    manager (the manager's throttle decides when the write happens);
//  - values in, values out: texts and arrays passed by value belong to the callee, results are
//    fresh copies.
// Each function is registered by name in the Describe block (GameScriptLibrary.cpp); the families
// live in the source files named after them.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "core/WideText.h"
#include "game/base/NameFloatMap.h"
#include "game/base/PopupPanelRecord.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/save/PlatformUserService.h"

class Actor;
class GameWidgetBase;
class DisplayText;
struct TwoTrackProgressRecord;
class LocalPlayerControl;
struct ClassRecord;

// The meters M0 to M6 that RecordKindAndFillMeter fills, and the meter that counts the set save
// flags (our choice of names).
inline constexpr const char* kRunKindMeterNames[7] = {"KindMeter0", "KindMeter1", "KindMeter2", "KindMeter3",
                                                      "KindMeter4", "KindMeter5", "KindMeter6"};
inline constexpr const char* kSaveFlagCountMeter = "SaveFlagCount";

// A statistics record as FormatStatRecord shows it: four counts, a time, and two more counts.
struct StatRecord {
  int32_t CountA = 0;
  int32_t CountB = 0;
  int32_t CountC = 0;
  int32_t CountD = 0;
  float Time = 0.0f;
  int32_t CountE = 0;
  int32_t CountF = 0;
};

class GameScriptLibrary : public ObjectBase {
  GW_CLASS(GameScriptLibrary, ObjectBase)

 public:
  // --- Save data and progress (GameScriptLibraryProgress.cpp).
  // The recorded-actor key: the running level's name (prefix stripped) followed by the actor's
  // own name; the actor's name alone when the level name is empty.
  static NameValue RecordedActorKey(ObjectBase* actor);
  static void RecordActorInTrack(ObjectBase* actor);
  static bool IsActorRecordedInTrack(ObjectBase* actor);
  static int32_t CountRecordedActors(ObjectBase* context);
  // The eight numbered progress conditions (any other number answers true unless blocked).
  static bool IsProgressConditionMet(ObjectBase* context, uint8_t condition);
  static bool HasProgressByteOf(ObjectBase* context, uint8_t value);
  static bool HasTrackObjectAOf(ObjectBase* context, NameValue value);
  static bool HasTrackObjectBOf(ObjectBase* context, NameValue value);
  static bool HasTrackObjectOf(ObjectBase* context, NameValue value);
  static uint8_t GetProgressTrackOf(ObjectBase* context);
  static bool HasFiveFirstListEntries(ObjectBase* context);
  static uint8_t GetFiveByteValue(ObjectBase* context, uint8_t index);
  static int32_t GetProgressCounterOf(ObjectBase* context);
  static void BumpProgressCounterOf(ObjectBase* context);
  static NameFloatMap CopySavedValueMap(ObjectBase* context);
  // Makes the catalogue variant (by key and number; without a key, the hub's saved level's
  // variant of that number) the active track's current item, opens the catalogue entry of
  // (its level, number) or of the nearest lower number, and requests a save.
  static void EditSaveEntry(ObjectBase* context, int32_t number, NameValue key);

  // --- Popups and the screens the library opens (GameScriptLibraryPopups.cpp).
  // Whether a popup of these lines may show now; a show-once popup that may show is marked in
  // list C of the active track. Does not take the lines.
  static bool ShouldShowPopup(ObjectBase* context, const DynamicArray<WideText>& lines, uint8_t showOnce,
                              uint8_t unused);
  // The one entry for popups: ShouldShowPopup, then the screen manager's popup on layer 7; each
  // line of a popup that passes is also written to the log.
  static GameWidgetBase* ShowPopupIfAllowed(ObjectBase* context, DynamicArray<WideText> lines, float duration,
                                            uint8_t flag, float value, uint8_t showOnce, int32_t extra);
  // ShouldShowPopup, then the panel record goes to the screen manager and the popup shows with
  // the buttons of the record book's record of that id (the program's record list), the id as
  // its key label, a hold time and the pause flag.
  static GameWidgetBase* ShowRecordPopupIfAllowed(ObjectBase* context, DynamicArray<WideText> lines,
                                                  PopupPanelRecord panel, uint8_t recordId, float duration,
                                                  float value, uint8_t showOnce, int32_t extra, float holdTime,
                                                  uint8_t pauseGame);
  static GameWidgetBase* ShowCatalogEntryPanel(ObjectBase* context, NameValue key, float value, uint8_t requireNew);
  static void ShowSideScreen(ObjectBase* context, float value);
  static void AddNameToTrackSet(ObjectBase* context, NameValue name);
  static void RemoveNameFromTrackSet(ObjectBase* context, NameValue name);
  static void ResetScreensUnlessMarked(ObjectBase* context);
  // The name in list C that keeps ResetScreensUnlessMarked from resetting the screens (our choice).
  static constexpr const char16_t* ScreensKeptName = u"ScreensKept";
  // Broadcast with each name AddNameToTrackSet adds.
  static EventList<NameValue>& TrackNameAddedEvent();

  // --- Catalogue selection, run kinds, save flags, meters and small statics
  // (GameScriptLibraryStatics.cpp).
  static TwoTrackProgressRecord* SelectCatalogEntry(ObjectBase* context, NameValue id);
  static void SelectCatalogEntryForLevel(ObjectBase* context, NameValue key, int32_t level);
  static LocalPlayerControl* RecordKindAndFillMeter(ObjectBase* context, uint8_t kind);
  static void SetSaveFlagAndCount(ObjectBase* context, uint8_t key);
  static void AddToKeyedMeterOfHub(NameValue key, float amount);
  // Adds to the game-wide hub's meter of the key (the progress widgets read the meters).
  static void SetCompletionRatioForWidget(NameValue key, float amount) { AddToKeyedMeterOfHub(key, amount); }
  // The object, then each actor it is attached to in turn, moves into the container level until
  // one is already there: what a character carries out of a level that goes away stays with it.
  static void ReparentChainInto(ObjectBase* object, ObjectBase* container);
  static DisplayText& MakeKeyedTextInto(DisplayText& out, const DisplayText& in);
  static Vector3& RandomUnitVector(Vector3& out);
  // The record's seven values in one line (kStatRecordFormat in GameScriptLibraryStatics.cpp).
  static WideText& FormatStatRecord(const StatRecord& record, WideText& out);
  // Places a decal of a random one of the materials at the hit location unless an earlier point
  // lies too near (the point is then not recorded); above 20 the caller's size shrinks by 2.
  static bool PlaceDecalIfSpaced(ObjectBase* context, Vector3 hitLocation, Vector3 normal, float& size,
                                 DynamicArray<Vector3>& points, DynamicArray<ObjectBase*> materials);

  // --- Characters, the world and utilities (GameScriptLibraryUtility.cpp).
  static WideText FormatDurationText(int32_t seconds);
  static void AppendHexByte(uint8_t value, WideText& text);
  static NameValue GetObjectShortName(ObjectBase* object, bool whole);
  static void SetProcessFloat(float value);
  static float ProcessFloatValue;
  static void SetArrayElementEntry(ObjectBase* context, DynamicArray<float>& values, int32_t index, float to,
                                   float duration, int32_t easing, uint8_t flag, ObjectBase* owner);
  static void MoveActorToLocation(ObjectBase* context, ObjectBase* actor, Vector3 location, float duration,
                                  int32_t easing);
  static void TurnActorToRotation(ObjectBase* context, ObjectBase* actor, Rotation target, float duration,
                                  int32_t easing, bool startFromView, bool yawOnly, int32_t runsWhilePaused,
                                  int32_t turnsController);
  static DynamicArray<ObjectBase*> CollectActorsWithTag(ObjectBase* context, NameValue tag);
  static bool HasLargeComponentC(ObjectBase* actor);
  // The actors attached to the container that are of the class and, with a tag, carry it.
  static DynamicArray<ObjectBase*> CollectChildrenOfClass(ObjectBase* container, ClassRecord* cls, NameValue tag);
  // An OutsideBaseActorA at the context's level piece: its box scaled to (e, e, a fixed height),
  // e from the size number (above 0) or from the size name; null without a world.
  static ObjectBase* SpawnSizedVolumeActor(ObjectBase* context, WideText sizeName, float sizeNumber);
  // The level piece's script object of the level that holds the object; null otherwise.
  static ObjectBase* GetLevelScriptObjectOf(ObjectBase* object);
  static bool ProjectPointOntoGround(ObjectBase* context, Vector3& point);
  // A tween of the referenced float from one value to another over kObjectEntryForDuration; the
  // float lives in the owner (the context when none is given) and the entry ends with it.
  static constexpr float kObjectEntryForDuration = 1.0f;  // ours: the call names no duration
  static void SetObjectEntryFor(ObjectBase* context, float& value, float from, float to, int32_t easing,
                                uint8_t flag, ObjectBase* owner);
  // The owner test: whether the object's owner is a level and that level is its world's
  // persistent level (false for null, an object outside a level and a streamed level's objects).
  static bool TestOwnerObjectOf(ObjectBase* object);
  // This runtime's objects have no float of their own for it: the value is kept, with the object
  // it was given for, and nothing else reads it.
  static void SetObjectFloat(ObjectBase* object, float value);
  static float ObjectFloatValue;
  static WeakObjectPtr<ObjectBase> ObjectFloatTarget;
  // The platform identity of the local user: the user's id from the platform service's identity
  // interface; empty without a service, an identity interface, or for an unknown or signed-out
  // user.
  static PlatformUserIdHolder GetPlatformIdentityForUser(int32_t user);
  // Whether the local player's controlled character, a GameCharacter, holds an object of the
  // class in its hand; false without a local player control, such a character or a holder.
  static bool PlayerHoldsObjectOfClass(ObjectBase* context, ClassRecord* cls);
  // The text joins the text list of an InterfacePairActor unless the list holds it already,
  // letter case aside; nothing for another object.
  static void AddUniqueText(ObjectBase* object, WideText text);
  // A GameActorRootChildA's flag byte is set and its OnFlagSet event raised; nothing for another
  // object.
  static void SetFlagAndNotify(ObjectBase* object);
  // Records the named event, with the value under kPlatformEventAttributeName, for the context's
  // first local player on the event recorder of platform user 0. Nothing without a context, a
  // recorder or a player id; an empty name is recorded as an empty text.
  static void RecordPlatformEvent(ObjectBase* context, const WideText& name, const PlatformEventValue& value);
  // The identity service's controller request for the local player of that index (nothing for
  // an index outside the world's local players or without the service).
  static void PlatformUserCallForPlayer(ObjectBase* context, int32_t localPlayerIndex);
  // The identity service's object request for the first local player's id; the holder is
  // released in every case, so no reference is left behind.
  static void PlatformUserCallWithObject(ObjectBase* context, PlatformRequestObjectHolder object);
  // The held StoredCountItem of the character (without one, the local player's GameCharacter)
  // with time left ends 0.1 s from now; nothing otherwise (StoredCountItem.cpp).
  static void ShortenHeldItemTime(ObjectBase* context, ObjectBase* character);

  // --- Small operations on script objects (GameScriptLibraryObjects.cpp).
  // The object's world is looked up once per point after the first and nothing else is done;
  // answers the number of lookups.
  static int32_t DoNothingForPoints(ObjectBase* object, const DynamicArray<Vector3>& points);
  // A LevelRunState: counter 0, step 1, running 1; nothing for another object.
  static void ResetObjectState(ObjectBase* object);
  // A LevelRunState with a length above 0 and its stop byte clear.
  static bool IsLevelRunning(ObjectBase* object);
  // The held object's owner character hides: each of its mesh parts is hidden in game. Nothing
  // without a HoldableActor that a holder holds.
  static void HideOwnerCharacter(ObjectBase* heldObject);
  // A helper reached the character it came to: the animation logic of each of the two characters
  // (once when both are the same) raises its arrival event. Nothing for a null one or one
  // without a CharacterAnimationLogic (game/characters/CharacterAnimationLogic.cpp).
  static void HandleHelperArrival(Actor* helper, Actor* arrivedAt);
  static ObjectBase* SpawnNamedEffectAt(ObjectBase* context, const DynamicArray<Vector3>& path, int32_t hops);  // ThresholdTableActor.cpp
  // Every NameListComponent of the actor takes the three values as its duration, from value and
  // to value and starts over; an actor without one gets one (named kNameListComponentName) first.
  // Nothing for a null actor.
  static void ConfigureNameList(Actor* actor, float first, float second, float third);
  // ConfigureNameList for each actor of the list in order (null entries and other objects skipped).
  static void ConfigureNameLists(const DynamicArray<ObjectBase*>& actors, float first, float second, float third);
  static constexpr const char* kNameListComponentName = "ConfiguredNameList";  // our choice

  // --- Progress, hub and player queries; player hand-over, track and save wrappers, materials
  // (game/central/ScriptLibraryPlayerAccess.cpp: they reach the central objects).
  // Two zero vectors and a zero int (MakeZeroRecord).
  struct ZeroRecord {
    Vector3 First;
    Vector3 Second;
    int32_t Value = 0;
  };
  static DynamicArray<struct TrackItem> GetTrackList(ObjectBase* context);
  // 3 unless the program's option 13 is 1; then the current track item's number while the
  // track list holds any item.
  static int32_t GetCurrentTrackValue(ObjectBase* context);
  static bool GetTrackFlagA(ObjectBase* context);  // the record's flag byte
  static bool GetTrackFlagB(ObjectBase* context);  // the record's five-slots-complete byte
  static bool IsInTrackSet(ObjectBase* context, WideText text, int32_t& value);
  static WideText GetSavedLevelName(ObjectBase* context);
  static void GetCurrentVariantOf(struct VariantRecord& out, ObjectBase* context);
  static class RecordBook* GetRecordBookOf(ObjectBase* context);
  static class CompletionStats* GetCompletionStatsOf(ObjectBase* context);
  static ObjectBase* GetScreenManagerOfHub();
  // The global hub's screen manager's current widget.
  static void GetScreenManagerTarget(ObjectBase*& out);
  static void NotifyHubFloatOf(ObjectBase* context, float value);
  static ClassRecord* FindPlayerWidgetClass(ObjectBase* context, NameValue name);
  static class Actor* SpawnAndHold(ObjectBase* character, ClassRecord* cls);
  static Actor* SpawnDefaultHoldable(ObjectBase* character);
  static void AttachLabelWidget(ObjectBase* actor);
  static class PlacedComponent* CreateAttachedPart(class PlacedComponent* parent, Vector3 value);
  static void GetPlatformUserText(WideText& out, ObjectBase* context);
  static WideText MakeFixedLabelText();
  static bool AreVectorsParallel(Vector3 a, Vector3 b);
  static ZeroRecord MakeZeroRecord();
  static class HeldObjectComponent* GetPlayerHeldObjectComponent(ObjectBase* context);
  static uint8_t GetHubFlag();
  static bool IsWorldQueryClear(ObjectBase* context, NameValue tag, ClassRecord* cls);
  static bool IsProgramOptionSixOne(ObjectBase* context);
  static DisplayText MakeDisplayTextWithKey(WideText key, WideText source);
  static Actor* GetPlayerControlledFigureOf(ObjectBase* context);
  static void MoveTrackObjectIfAbsent(ObjectBase* context, ObjectBase* object);
  static void RemoveTrackObjectIfPresent(ObjectBase* context, ObjectBase* object);
  static void HandOverPlayerControl(ObjectBase* target, DynamicArray<Vector3> path, Vector3 location,
                                    ObjectBase* carrier, float value, bool possess, uint8_t flag);
  static bool RemoveTrackSetText(ObjectBase* context, WideText text);
  static void AddTrackSetText(ObjectBase* context, WideText text, int32_t value);
  static void ResetGameProgress(ObjectBase* context, bool save);
  static void AddOrRemoveOnPlayerControl(ObjectBase* context, ObjectBase* object, bool add);
  static void SetMaterialParameterA(ObjectBase* mesh, float value);
  static void SetMaterialParameterB(ObjectBase* mesh, float value);
  static void SetMaterialValueC(ObjectBase* mesh, float value);
  static void SetMaterialValueD(ObjectBase* mesh, float value);
  static void SetMotionVelocity(ObjectBase* character, Vector3 velocity);
  static void SetPlayerSelectedObject(ObjectBase* context, ObjectBase* object);
  static void SelectPlayerParentSelection(ObjectBase* context);
  static void SetObjectFlagBit15(ObjectBase* object, bool on);
  static void SetSaveOptionWord(ObjectBase* context, int32_t value);
  static void SelectSaveProgressTrack(ObjectBase* context, int32_t track);
  // The runtime's indexed value service (indices 0 and 1): the state test, the value, and the
  // mean of both values, each taken as kIndexedDefault unless its state is 1 (true when neither
  // state was).
  static constexpr float kIndexedDefault = 0.5f;  // ours
  static bool IsIndexedStateNotOne(int32_t index);
  static double GetIndexedValue(int32_t index);
  static bool AverageIndexedValues(float& out);
  // The index of the container's first text child whose text equals the text, letter case
  // aside; -1 when none (our panels keep no reserved children, so every child is searched).
  static int32_t FindChildByText(ObjectBase* container, WideText text);
  // The catalogue's level name map entry of the name, joined to it as "key/entry", is looked up
  // in the runtime's module lookup service; the first byte of the answer (1 for none) indexes
  // the indexed value service. A name not in the map answers 0.
  static constexpr char16_t kCatalogSeparator = u'/';  // ours
  static double GetCatalogValue(NameValue name);
  // The first local player control's view settings copied into a ViewSettingsPart (nothing for
  // another target or without a control): the view angle, the part placed at the control's view
  // point (location and rotation at once), the near and far values, the flag word and the effect
  // settings.
  static void ApplyPlayerViewSettings(ObjectBase* context, ObjectBase* target);
  // --- Item walks and the record book's last list (GameScriptLibraryItems.cpp).
  // The material items of the actor's mesh parts (each slot's material, in part and slot order)
  // that pass a test with the class filter: mode -1 or 0 tests the material's own class, mode -1
  // or 1 the class of the material it was made from; a material passing either is appended (the
  // material is the item itself). Nothing for no actor or no filter.
  static void CollectOutsideClassItems(DynamicArray<ObjectBase*>& out, Actor* container, ClassRecord* filter,
                                       int32_t mode);
  // A shape part's handlers are told again of each of its current overlaps, from a copy of the
  // list taken first: the end of the overlap, then its beginning, so that a handler whose rules
  // changed decides again (nothing for another object).
  static void CopyBytesOfActor(ObjectBase* component);
  // The record book's last record list index: its list count less 1 (-1 for no book).
  static int32_t GetTrackValueAtLastSlot(class RecordBook* book);
};

// Our choices: the attribute a recorded event carries its value under, and the event a death
// records.
inline constexpr const char* kPlatformEventAttributeName = "Value";
inline constexpr const char16_t* kCharacterDiedEventName = u"CharacterDied";

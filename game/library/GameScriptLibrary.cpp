/*
 * Publishes the game's helper functions, and some of the records that go with them, to the script
 * side by name. Each function entry pairs a script name with a function pointer and a list of
 * parameter names. The pointer leads either straight to a C++ function or to one of the small
 * wrappers in the unnamed namespace, which adapt types and then forward the call. Wrappers and
 * descriptions keep no state of their own, so effects, failures and the treatment of null objects
 * are those of the functions called. A changed C++ signature therefore has to be followed in its
 * wrapper, if it has one, and in its parameter names.
 */
#include "game/library/GameScriptLibrary.h"

#include "game/base/KeyedMapReflection.h"
#include "game/central/CentralAccess.h"
#include "game/framework/GameWidgetBase.h"
#include "game/library/DisplayTextTable.h"
#include "game/library/DelayActionRecord.h"
#include "game/library/CompletionStats.h"
#include "game/library/RecordBook.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/TrackItem.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/math/Transform.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/world/Actor.h"

namespace {

// The shared helpers of other folders take const objects or return their own types; the script
// side sees them through these.
bool ScriptIsNotExemptCharacter(ObjectBase* object) { return IsNotExemptCharacter(object); }
// The object is converted to the helper's own parameter type at this call. A function pointer gets
// no such conversion, which is why the helper itself is not what the class description registers.
bool ScriptIsPlayerMainActive(ObjectBase* object) { return IsPlayerMainActive(object); }
// Nothing is cached here: each script call asks the helper again, and a null object is passed on
// for the helper to answer.
bool ScriptIsPlayerControlled(ObjectBase* object) { return IsPlayerControlled(object); }
// The Script prefix keeps wrapper and helper apart within this file. The class description drops
// it, so scripts use the helper's plain name, as they do for the other wrappers.
bool ScriptIsUntargetedPlayerCharacter(ObjectBase* object) { return IsUntargetedPlayerCharacter(object); }
// The argument is registered as Context where the three wrappers above have Object: it is handed
// over as the context of the question, not as the object being judged.
bool ScriptWorldRulesIsRunRules(ObjectBase* context) { return WorldRulesIsRunRules(context); }
// Registered simply as Delay. The four arguments go on in the same order and unchanged, so the
// limits on duration, and what happens when the function name matches nothing, are decided by
// StartDelayAction.
bool ScriptDelay(ObjectBase* context, float duration, NameValue functionName, int32_t link) {
  // The result comes back as a bool, so a script learns only yes or no about the request and gets
  // no handle to the delay from this call.
  return StartDelayAction(context, duration, functionName, link);
}
// Scripts get a bool in place of the pointer the library function returns, so the entry itself
// does not reach them through this call.
bool ScriptSelectCatalogEntry(ObjectBase* context, NameValue id) {
  // The selection is attempted on every call, so this is not a query without effects: a script
  // that only wants to test an id still runs the whole of SelectCatalogEntry. A null result
  // becomes false and any other pointer true.
  return GameScriptLibrary::SelectCatalogEntry(context, id) != nullptr;
}
// Unlike the bool wrappers, this one hands an object back. The library function's own return type
// is not given to the script side; it is turned into a plain ObjectBase pointer first.
ObjectBase* ScriptRecordKindAndFillMeter(ObjectBase* context, uint8_t kind) {
  // RecordKindAndFillMeter runs first, as the argument of the conversion, so its effects take
  // place even when the script ignores the returned object.
  return LocalControlObject(GameScriptLibrary::RecordKindAndFillMeter(context, kind));
}
// Easing and secondFlag arrive as 32-bit integers and are narrowed to bytes, while flag is a byte
// already. The eight parameters must stay in step with the eight names in the class description.
// Target and offset are taken by value, so the wrapper works on copies of the caller's transform
// and vector.
void ScriptAddObjectEntryAtTransform(ObjectBase* context, ObjectBase* actor, Transform target, Vector3 offset,
                                     float duration, int32_t easing, uint8_t flag, int32_t secondFlag) {
  // Only the low eight bits survive the narrowing, and there is no clamping: 0 to 255 pass
  // unchanged, an easing of 258 arrives as 2, and a secondFlag of 256 arrives as 0 although it was
  // nonzero. The mask on secondFlag spells out what the cast does by itself for easing.
  AddObjectEntryAtTransform(context, actor, target, offset, duration, static_cast<uint8_t>(easing), flag,
                            static_cast<uint8_t>(secondFlag & 0xFF));
}
// The void signature means a script gets no value back, whatever the library function returns.
// There is no context argument either, so the call cannot be tied to one world or object from
// here.
void ScriptSetProcessFloat(float value) { GameScriptLibrary::SetProcessFloat(value); }
// The result comes first and the source second, the reverse of the two wrappers below that also
// have an input. The source is a copy, so writing to out cannot disturb the text still being read,
// even if a caller uses one variable for both.
void ScriptMakeKeyedTextFromText(DisplayText& out, DisplayText in) { GameScriptLibrary::MakeKeyedTextInto(out, in); }
// The vector is delivered through the reference instead of a return value, so the caller has to
// supply the variable that receives it.
void ScriptRandomUnitVector(Vector3& out) { GameScriptLibrary::RandomUnitVector(out); }
// The returned text is assigned to out without any test, so whatever out held before is replaced
// on every call. A script that wants to keep its old text when a key is not found has to save it
// beforehand.
void ScriptLookupRuntimeDisplayText(WideText key, DisplayText& out) { out = LookupRuntimeDisplayText(key); }
// The record is passed by value: formatting works on a copy, and the script's own record stays as
// it was. Only out carries something back.
void ScriptFormatStatRecord(StatRecord record, WideText& out) { GameScriptLibrary::FormatStatRecord(record, out); }

}  // namespace

// Gives scripts access to the fields of the record that FormatStatRecord takes, so that one can be
// filled in or read by member name.
GW_DESCRIBE_STRUCT(StatRecord, d) {
  // The quoted strings are what scripts and data refer to, and the pointers tie them to the C++
  // members. Renaming a member in C++ only needs the pointer changed; changing a string breaks
  // whatever uses the old name. Time stands between CountD and CountE, so the counts are not one
  // unbroken run.
  d.Member("CountA", &StatRecord::CountA)
      .Member("CountB", &StatRecord::CountB)
      .Member("CountC", &StatRecord::CountC)
      .Member("CountD", &StatRecord::CountD)
      .Member("Time", &StatRecord::Time)
      .Member("CountE", &StatRecord::CountE)
      .Member("CountF", &StatRecord::CountF);
}

// Describes the record so that it can cross to the script side field by field.
GW_DESCRIBE_STRUCT(PopupPanelRecord, d) {
  // The low and high parts are described as two separate members, so code that changes one has to
  // see to the other itself; nothing here combines them.
  d.Member("FirstLow", &PopupPanelRecord::FirstLow)
      .Member("FirstHigh", &PopupPanelRecord::FirstHigh)
      .Member("Second", &PopupPanelRecord::Second);
}

// Alphabetical, as the script side lists them.
GW_DESCRIBE_CLASS(GameScriptLibrary, d) {
  // The string is the name scripts call and need not match the C++ one: AddToKeyedMeter leads to
  // AddToKeyedMeterOfHub, and NotifyHubFloat to NotifyHubFloatOf. Parameter names follow the order
  // of the C++ parameters, so reordering those means reordering the names too. An empty list marks
  // a function without parameters. The plus before the two lambdas turns them into ordinary
  // function pointers, which works only while they capture nothing. Their cast to float loses
  // precision on large values: 16777217 becomes 16777216.
  d.Function("AddNameToTrackSet", &GameScriptLibrary::AddNameToTrackSet, {"Context", "Name"})
      .Function("AddObjectEntryAtTransform", &ScriptAddObjectEntryAtTransform,
                {"Context", "Actor", "Target", "Offset", "Duration", "Easing", "Flag", "SecondFlag"})
      .Function("AddToKeyedMeter", &GameScriptLibrary::AddToKeyedMeterOfHub, {"Key", "Amount"})
      .Function("SetCompletionRatioForWidget", &GameScriptLibrary::SetCompletionRatioForWidget, {"Key", "Amount"})
      .Function("ReparentChainInto", &GameScriptLibrary::ReparentChainInto, {"Object", "Container"})
      .Function("BumpProgressCounterOf", &GameScriptLibrary::BumpProgressCounterOf, {"Context"})
      .Function("CollectActorsWithTag", &GameScriptLibrary::CollectActorsWithTag, {"Context", "Tag"})
      .Function("AddUniqueText", &GameScriptLibrary::AddUniqueText, {"Object", "Text"})
      .Function("CollectChildrenOfClass", &GameScriptLibrary::CollectChildrenOfClass, {"Container", "Class", "Tag"})
      .Function("CopySavedValueMap", &GameScriptLibrary::CopySavedValueMap, {"Context"})
      .Function("CountRecordedActors", &GameScriptLibrary::CountRecordedActors, {"Context"})
      .Function("Delay", &ScriptDelay, {"Context", "Duration", "FunctionName", "Link"})
      .Function("EditSaveEntry", &GameScriptLibrary::EditSaveEntry, {"Context", "Number", "Key"})
      .Function("FormatDurationText", &GameScriptLibrary::FormatDurationText, {"Seconds"})
      .Function("PlatformUserCallForPlayer", &GameScriptLibrary::PlatformUserCallForPlayer,
                {"Context", "LocalPlayerIndex"})
      .Function("FormatStatRecord", &ScriptFormatStatRecord, {"Record", "Out"})
      .Function("GetFiveByteValue", &GameScriptLibrary::GetFiveByteValue, {"Context", "Index"})
      .Function("GetLevelScriptObjectOf", &GameScriptLibrary::GetLevelScriptObjectOf, {"Object"})
      .Function("GetObjectShortName", &GameScriptLibrary::GetObjectShortName, {"Object", "Whole"})
      .Function("GetProgressCounterOf", &GameScriptLibrary::GetProgressCounterOf, {"Context"})
      .Function("GetProgressTrackOf", &GameScriptLibrary::GetProgressTrackOf, {"Context"})
      .Function("HasFiveFirstListEntries", &GameScriptLibrary::HasFiveFirstListEntries, {"Context"})
      .Function("HasLargeComponentC", &GameScriptLibrary::HasLargeComponentC, {"Actor"})
      .Function("HasProgressByteOf", &GameScriptLibrary::HasProgressByteOf, {"Context", "Value"})
      .Function("HasTrackObjectAOf", &GameScriptLibrary::HasTrackObjectAOf, {"Context", "Value"})
      .Function("HasTrackObjectBOf", &GameScriptLibrary::HasTrackObjectBOf, {"Context", "Value"})
      .Function("HasTrackObjectOf", &GameScriptLibrary::HasTrackObjectOf, {"Context", "Value"})
      .Function("IsActorRecordedInTrack", &GameScriptLibrary::IsActorRecordedInTrack, {"Actor"})
      .Function("IsGameCharacterDisabled", &IsGameCharacterDisabled, {"Object"})
      .Function("IsNotExemptCharacter", &ScriptIsNotExemptCharacter, {"Object"})
      .Function("IsPlayerControlled", &ScriptIsPlayerControlled, {"Object"})
      .Function("IsPlayerMainActive", &ScriptIsPlayerMainActive, {"Object"})
      .Function("IsProgressConditionMet", &GameScriptLibrary::IsProgressConditionMet, {"Context", "Condition"})
      .Function("IsUntargetedPlayerCharacter", &ScriptIsUntargetedPlayerCharacter, {"Object"})
      .Function("MakeKeyedTextFromText", &ScriptMakeKeyedTextFromText, {"Out", "In"})
      .Function("LookupRuntimeDisplayText", &ScriptLookupRuntimeDisplayText, {"Key", "Out"})
      .Function("MoveActorToLocation", &GameScriptLibrary::MoveActorToLocation,
                {"Context", "Actor", "Location", "Duration", "Easing"})
      .Function("PlaceDecalIfSpaced", &GameScriptLibrary::PlaceDecalIfSpaced,
                {"Context", "HitLocation", "Normal", "Size", "Points", "Materials"})
      .Function("PlayerHoldsObjectOfClass", &GameScriptLibrary::PlayerHoldsObjectOfClass, {"Context", "Class"})
      .Function("ProjectPointOntoGround", &GameScriptLibrary::ProjectPointOntoGround, {"Context", "Point"})
      .Function("RandomUnitVector", &ScriptRandomUnitVector, {"Out"})
      .Function("RecordActorInTrack", &GameScriptLibrary::RecordActorInTrack, {"Actor"})
      .Function("RecordKindAndFillMeter", &ScriptRecordKindAndFillMeter, {"Context", "Kind"})
      .Function("RemoveNameFromTrackSet", &GameScriptLibrary::RemoveNameFromTrackSet, {"Context", "Name"})
      .Function("ResetOverlayViewingComponent", &ResetContextOverlayViewingComponent, {"Context"})
      .Function("ResetScreensUnlessMarked", &GameScriptLibrary::ResetScreensUnlessMarked, {"Context"})
      .Function("SelectCatalogEntry", &ScriptSelectCatalogEntry, {"Context", "Id"})
      .Function("SelectCatalogEntryForLevel", &GameScriptLibrary::SelectCatalogEntryForLevel,
                {"Context", "Key", "Level"})
      .Function("SetArrayElementEntry", &GameScriptLibrary::SetArrayElementEntry,
                {"Context", "Values", "Index", "To", "Duration", "Easing", "Flag", "Owner"})
      .Function("SetFlagAndNotify", &GameScriptLibrary::SetFlagAndNotify, {"Object"})
      .Function("SetObjectEntryFor", &GameScriptLibrary::SetObjectEntryFor,
                {"Context", "Value", "From", "To", "Easing", "Flag", "Owner"})
      .Function("SetObjectFloat", &GameScriptLibrary::SetObjectFloat, {"Object", "Value"})
      .Function("SetProcessFloat", &ScriptSetProcessFloat, {"Value"})
      .Function("SetSaveFlagAndCount", &GameScriptLibrary::SetSaveFlagAndCount, {"Context", "Key"})
      .Function("ShouldShowPopup", &GameScriptLibrary::ShouldShowPopup, {"Context", "Lines", "ShowOnce", "Unused"})
      .Function("ShowCatalogEntryPanel", &GameScriptLibrary::ShowCatalogEntryPanel,
                {"Context", "Key", "Value", "RequireNew"})
      .Function("ShowPopupIfAllowed", &GameScriptLibrary::ShowPopupIfAllowed,
                {"Context", "Lines", "Duration", "Flag", "Value", "ShowOnce", "Extra"})
      .Function("ShowRecordPopupIfAllowed", &GameScriptLibrary::ShowRecordPopupIfAllowed,
                {"Context", "Lines", "Panel", "RecordId", "Duration", "Value", "ShowOnce", "Extra", "HoldTime",
                 "PauseGame"})
      .Function("ShortenHeldItemTime", &GameScriptLibrary::ShortenHeldItemTime, {"Context", "Character"})
      .Function("ShowSideScreen", &GameScriptLibrary::ShowSideScreen, {"Context", "Value"})
      .Function("SpawnNamedEffectAt", &GameScriptLibrary::SpawnNamedEffectAt, {"Context", "Path", "Hops"})
      .Function("SpawnSizedVolumeActor", &GameScriptLibrary::SpawnSizedVolumeActor,
                {"Context", "SizeName", "SizeNumber"})
      .Function("TestOwnerObjectOf", &GameScriptLibrary::TestOwnerObjectOf, {"Object"})
      .Function("TurnActorToRotation", &GameScriptLibrary::TurnActorToRotation,
                {"Context", "Actor", "Target", "Duration", "Easing", "StartFromView", "YawOnly", "RunsWhilePaused",
                 "TurnsController"})
      .Function("WorldRulesIsRunRules", &ScriptWorldRulesIsRunRules, {"Context"})
      .Function("DoNothingForPoints", &GameScriptLibrary::DoNothingForPoints, {"Object", "Points"})
      .Function("ResetObjectState", &GameScriptLibrary::ResetObjectState, {"Object"})
      .Function("IsLevelRunning", &GameScriptLibrary::IsLevelRunning, {"Object"})
      .Function("HideOwnerCharacter", &GameScriptLibrary::HideOwnerCharacter, {"HeldObject"})
      .Function("HandleHelperArrival", &GameScriptLibrary::HandleHelperArrival, {"Helper", "ArrivedAt"})
      .Function("ConfigureNameList", &GameScriptLibrary::ConfigureNameList, {"Actor", "First", "Second", "Third"})
      .Function("ConfigureNameLists", &GameScriptLibrary::ConfigureNameLists, {"Actors", "First", "Second", "Third"})
      // Progress, hub and player queries, the hand-over, track and save wrappers, materials.
      .Function("GetTrackList", &GameScriptLibrary::GetTrackList, {"Context"})
      .Function("GetCurrentTrackValue", &GameScriptLibrary::GetCurrentTrackValue, {"Context"})
      .Function("GetTrackFlagA", &GameScriptLibrary::GetTrackFlagA, {"Context"})
      .Function("GetTrackFlagB", &GameScriptLibrary::GetTrackFlagB, {"Context"})
      .Function("IsInTrackSet", &GameScriptLibrary::IsInTrackSet, {"Context", "Text", "Value"})
      .Function("GetSavedLevelName", &GameScriptLibrary::GetSavedLevelName, {"Context"})
      .Function("GetRecordBookOf", &GameScriptLibrary::GetRecordBookOf, {"Context"})
      .Function("GetCompletionStatsOf", &GameScriptLibrary::GetCompletionStatsOf, {"Context"})
      .Function("GetScreenManagerOfHub", &GameScriptLibrary::GetScreenManagerOfHub, {})
      .Function("GetScreenManagerTarget", &GameScriptLibrary::GetScreenManagerTarget, {"Out"})
      .Function("NotifyHubFloat", &GameScriptLibrary::NotifyHubFloatOf, {"Context", "Value"})
      .Function("FindPlayerWidgetClass", &GameScriptLibrary::FindPlayerWidgetClass, {"Context", "Name"})
      .Function("SpawnAndHold", &GameScriptLibrary::SpawnAndHold, {"Character", "Class"})
      .Function("SpawnDefaultHoldable", &GameScriptLibrary::SpawnDefaultHoldable, {"Character"})
      .Function("AttachLabelWidget", &GameScriptLibrary::AttachLabelWidget, {"Actor"})
      .Function("CreateAttachedPart", &GameScriptLibrary::CreateAttachedPart, {"Parent", "Value"})
      .Function("GetPlatformUserText", &GameScriptLibrary::GetPlatformUserText, {"Out", "Context"})
      .Function("MakeFixedLabelText", &GameScriptLibrary::MakeFixedLabelText, {})
      .Function("AreVectorsParallel", &GameScriptLibrary::AreVectorsParallel, {"A", "B"})
      .Function("MakeZeroRecord", &GameScriptLibrary::MakeZeroRecord, {})
      .Function("GetPlayerHeldObjectComponent", &GameScriptLibrary::GetPlayerHeldObjectComponent, {"Context"})
      .Function("GetHubFlag", &GameScriptLibrary::GetHubFlag, {})
      .Function("IsWorldQueryClear", &GameScriptLibrary::IsWorldQueryClear, {"Context", "Tag", "Class"})
      .Function("IsProgramOptionSixOne", &GameScriptLibrary::IsProgramOptionSixOne, {"Context"})
      .Function("MakeDisplayTextWithKey", &GameScriptLibrary::MakeDisplayTextWithKey, {"Key", "Source"})
      .Function("GetPlayerControlledFigureOf", &GameScriptLibrary::GetPlayerControlledFigureOf, {"Context"})
      .Function("MoveTrackObjectIfAbsent", &GameScriptLibrary::MoveTrackObjectIfAbsent, {"Context", "Object"})
      .Function("RemoveTrackObjectIfPresent", &GameScriptLibrary::RemoveTrackObjectIfPresent, {"Context", "Object"})
      .Function("HandOverPlayerControl", &GameScriptLibrary::HandOverPlayerControl,
                {"Target", "Path", "Location", "Carrier", "Value", "Possess", "Flag"})
      .Function("RemoveTrackSetText", &GameScriptLibrary::RemoveTrackSetText, {"Context", "Text"})
      .Function("AddTrackSetText", &GameScriptLibrary::AddTrackSetText, {"Context", "Text", "Value"})
      .Function("ResetGameProgress", &GameScriptLibrary::ResetGameProgress, {"Context", "Save"})
      .Function("AddOrRemoveOnPlayerControl", &GameScriptLibrary::AddOrRemoveOnPlayerControl,
                {"Context", "Object", "Add"})
      .Function("SetMaterialParameterA", &GameScriptLibrary::SetMaterialParameterA, {"Mesh", "Value"})
      .Function("SetMaterialParameterB", &GameScriptLibrary::SetMaterialParameterB, {"Mesh", "Value"})
      .Function("SetMaterialValueC", &GameScriptLibrary::SetMaterialValueC, {"Mesh", "Value"})
      .Function("SetMaterialValueD", &GameScriptLibrary::SetMaterialValueD, {"Mesh", "Value"})
      .Function("SetMotionVelocity", &GameScriptLibrary::SetMotionVelocity, {"Character", "Velocity"})
      .Function("SetPlayerSelectedObject", &GameScriptLibrary::SetPlayerSelectedObject, {"Context", "Object"})
      .Function("SelectPlayerParentSelection", &GameScriptLibrary::SelectPlayerParentSelection, {"Context"})
      .Function("SetObjectFlagBit15", &GameScriptLibrary::SetObjectFlagBit15, {"Object", "On"})
      .Function("SetSaveOptionWord", &GameScriptLibrary::SetSaveOptionWord, {"Context", "Value"})
      .Function("SelectSaveProgressTrack", &GameScriptLibrary::SelectSaveProgressTrack, {"Context", "Track"})
      .Function("SetSaveByteOption", &SetSaveByteOption, {"Context", "Option"})
      .Function("IsIndexedStateNotOne", &GameScriptLibrary::IsIndexedStateNotOne, {"Index"})
      // The script side has no double: it reads the value as a float.
      .Function("GetIndexedValue",
                +[](int32_t index) { return static_cast<float>(GameScriptLibrary::GetIndexedValue(index)); },
                {"Index"})
      .Function("AverageIndexedValues", &GameScriptLibrary::AverageIndexedValues, {"Out"})
      .Function("FindChildByText", &GameScriptLibrary::FindChildByText, {"Container", "Text"})
      .Function("GetCatalogValue",
                +[](NameValue name) { return static_cast<float>(GameScriptLibrary::GetCatalogValue(name)); },
                {"Name"})
      .Function("ApplyPlayerViewSettings", &GameScriptLibrary::ApplyPlayerViewSettings, {"Context", "Target"})
      .Function("CollectOutsideClassItems", &GameScriptLibrary::CollectOutsideClassItems,
                {"Out", "Container", "Filter", "Mode"})
      .Function("CopyBytesOfActor", &GameScriptLibrary::CopyBytesOfActor, {"Component"})
      .Function("GetTrackValueAtLastSlot", &GameScriptLibrary::GetTrackValueAtLastSlot, {"Book"});
}

// The struct is nested in the library class, so the macro needs the qualified name; the two
// records described above are free-standing and do not.
GW_DESCRIBE_STRUCT(GameScriptLibrary::ZeroRecord, d) {
  // The qualification stays on the C++ side: scripts see plain First, Second and Value.
  d.Member("First", &GameScriptLibrary::ZeroRecord::First)
      .Member("Second", &GameScriptLibrary::ZeroRecord::Second)
      .Member("Value", &GameScriptLibrary::ZeroRecord::Value);
}

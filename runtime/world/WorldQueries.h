#pragma once
// Calls that take any object as the world context. An object's world is the first world found up
// its owner chain (ObjectBase::GetWorld of the object, then of its owners); objects outside any
// world give null, and every call here then answers its neutral value quietly.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/object/NameValue.h"

class Actor;
class Level;
class ObjectBase;
class TimerService;
class World;
struct ClassRecord;

World* FindWorldOfContext(const ObjectBase* context);
// The level an object belongs to: the first level up its owner chain (an actor's level, a
// component's actor's level); null outside any level.
Level* FindLevelOfObject(const ObjectBase* object);
// The world's timer service override (World::SetTimerServiceOverride) when set, else its own.
TimerService* GetWorldTimerService(const ObjectBase* context);

// Answers true when the world is now in the asked state (false only without a world).
bool SetGamePaused(const ObjectBase* context, bool paused);
bool IsGamePaused(const ObjectBase* context);
float GetWorldTimeScale(const ObjectBase* context);  // 1 without a world
void SetWorldTimeScale(const ObjectBase* context, float scale);

// Live actors (not pending-kill) in spawn order: of the class or a subclass (null: every actor),
// or carrying the tag. out is cleared first.
void CollectWorldActorsOfClass(const ObjectBase* context, const ClassRecord* cls, std::vector<Actor*>& out);
void CollectWorldActorsWithTag(const ObjectBase* context, NameValue tag, std::vector<Actor*>& out);

// Travel: both names are one entry point (World::RequestTravel); the travel takes effect at the
// end of the engine frame. absolute, mode and the record are the callers' and change nothing
// here; options are kept opaque (World::GetTravelOptions). False without a world or a name.
bool OpenLevelByName(const ObjectBase* context, std::u16string_view levelName, bool absolute = true,
                     std::u16string_view options = {});
bool OpenLevelByName(const ObjectBase* context, NameValue levelName, bool absolute = true, std::u16string_view options = {});
bool TravelToNamedLevel(const ObjectBase* context, std::u16string_view levelName, int32_t mode = 0,
                        const void* record = nullptr);
// The current level's name ("Start"); with the world's prefix unless stripPrefix; empty without
// a world.
std::u16string GetCurrentLevelName(const ObjectBase* context, bool stripPrefix = true);

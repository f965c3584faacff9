#pragma once
// Calls that take any object as the world context. An object's world is the first world found up
// its owner chain (ObjectBase::GetWorld of the object, then of its owners); objects outside any
// world give null, and every call here then answers its neutral value quietly.
#include <vector>

#include "runtime/object/NameValue.h"

class Actor;
class ObjectBase;
class TimerService;
class World;
struct ClassRecord;

World* FindWorldOfContext(const ObjectBase* context);
TimerService* GetWorldTimerService(const ObjectBase* context);

// Answers whether the world's pause state changed; false without a world.
bool SetGamePaused(const ObjectBase* context, bool paused);
bool IsGamePaused(const ObjectBase* context);
float GetWorldTimeScale(const ObjectBase* context);  // 1 without a world
void SetWorldTimeScale(const ObjectBase* context, float scale);

// Live actors (not pending-kill) in spawn order: of the class or a subclass (null: every actor),
// or carrying the tag. out is cleared first.
void CollectWorldActorsOfClass(const ObjectBase* context, const ClassRecord* cls, std::vector<Actor*>& out);
void CollectWorldActorsWithTag(const ObjectBase* context, NameValue tag, std::vector<Actor*>& out);

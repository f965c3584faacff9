#include "game/central/SmallScriptObject.h"

#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"

ObjectBase* SmallScriptObject::AttachService(WorldHub* hub) {
  ownerRef_.Set(hub);
  return this;
}

WorldHub* SmallScriptObject::GetOwner() const { return ownerRef_.GetAs<WorldHub>(); }

bool SmallScriptObject::CloseNotice() {
  if (WorldHub* hub = GetOwner()) CloseNoticeScreen(hub->GetScreenManager());
  return true;
}

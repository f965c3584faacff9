/*
 * Finds a player's reply component by its fixed sub-object name and exposes UserIndex to
 * reflection; a null player gives null, so callers need no check first.
 */
#include "runtime/ui/PlayerReplyComponent.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(PlayerReplyComponent, d) { d.Member("UserIndex", &PlayerReplyComponent::UserIndex); }

PlayerReplyComponent* FindPlayerReplyComponent(const ObjectBase* player) {
  if (!player) return nullptr;
  static const NameValue kName(kPlayerReplyComponentName);
  return CastObject<PlayerReplyComponent>(FindObjectByName(kName, player, PlayerReplyComponent::StaticClass()));
}

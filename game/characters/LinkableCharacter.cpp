/*
 * Names the death meter, tests an object's type by casting, and registers ReleaseLink and its
 * LinkReleased event with the class description.
 */
#include "game/characters/LinkableCharacter.h"

#include "runtime/reflect/Describe.h"

NameValue LinkableCharacter::DeathMeterName() { return NameValue("LinkableDeaths"); }

bool IsLinkableCharacter(const ObjectBase* object) { return CastObject<LinkableCharacter>(object) != nullptr; }

GW_DESCRIBE_CLASS(LinkableCharacter, d) {
  d.Function("ReleaseLink", &LinkableCharacter::ReleaseLink, {"Cancelled"});
  d.Event(LinkableCharacter::LinkReleased);
}

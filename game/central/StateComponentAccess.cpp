// The catalogue entries the actors' state components read, reached through CentralAccess.h.
#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/Objects.h"
#include "runtime/render/TextureAsset.h"

namespace {

ProgressCatalog* CatalogueOf(WorldHub* hub) {
  return hub ? CastObject<ProgressCatalog>(hub->GetProgressCatalogObject()) : nullptr;
}

}  // namespace

// A missing hub, catalogue or entry gives null, and so does an entry that resolves to something
// other than a texture. The reference is resolved on lookup, not when the catalogue is fetched.
ObjectBase* FindCatalogueIcon(WorldHub* hub, NameValue name) {
  ProgressCatalog* catalogue = CatalogueOf(hub);
  LazyObjectReference* entry = catalogue ? catalogue->IconMap.Find(name) : nullptr;
  if (!entry) return nullptr;
  ObjectBase* icon = ResolveLazyObjectReference(*entry);
  // The cast serves only as a class test; the plain object pointer is what goes back.
  return CastObject<TextureAsset>(icon) ? icon : nullptr;
}

ClassRecord* FindCatalogueWidgetClass(WorldHub* hub, NameValue name, const ClassRecord* base) {
  ProgressCatalog* catalogue = CatalogueOf(hub);
  LazyClassReference* entry = catalogue ? catalogue->WidgetClassMap.Find(name) : nullptr;
  if (!entry) return nullptr;
  ClassRecord* cls = ResolveLazyClassReference(*entry);
  // A null base refuses whatever was found, so a caller has to name the class it expects.
  return cls && base && ClassDerivesFrom(cls, base) ? cls : nullptr;
}

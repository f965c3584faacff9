/*
 * Narrows a catalogue asset to a texture, reporting an asset of the wrong class.
 */
#include "game/screens/CatalogueTexture.h"

#include "runtime/log/Log.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/render/TextureAsset.h"

TextureAsset* CatalogueTexture(ObjectBase* asset, int32_t flatIndex) {
  TextureAsset* texture = CastObject<TextureAsset>(asset);
  // A null asset is no fault: it gives null without a log line.
  if (asset && !texture)
    GW_LOG(LogConfig, Error, "catalogue entry %d: asset %s is a %s, no texture; the panel shows nothing", flatIndex,
           GetObjectPathName(asset).ToUtf8().c_str(), asset->GetClass()->name.ToNarrowString().c_str());
  return texture;
}

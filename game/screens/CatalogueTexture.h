#pragma once
// The picture a catalogue entry's asset gives a panel. The catalogue names its assets in data, so
// an asset of another class is a data fault: logged as an error, and the panel shows nothing
// rather than take the object for a picture.
#include <cstdint>

class ObjectBase;
class TextureAsset;

// The asset as a texture; null for none, and for one of another class (with an error line naming
// the entry, the asset and its class).
TextureAsset* CatalogueTexture(ObjectBase* asset, int32_t flatIndex);

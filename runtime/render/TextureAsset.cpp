/*
 * Describes the texture's fields to the reflection layer, registers the "textures" asset kind and
 * loads the picture file on first request. GetImageSurface makes a single load attempt and keeps
 * its result for the object's life. IsMissing goes through the same call, so checking an asset
 * also loads its picture.
 */
#include "runtime/render/TextureAsset.h"

#include <cairo.h>

#include "core/TextEncoding.h"

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/ImageFile.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(TextureAsset, d) {
  d.Member("Width", &TextureAsset::Width).Member("Height", &TextureAsset::Height);
  d.Member("Colour", &TextureAsset::Colour).Member("File", &TextureAsset::File);
}

namespace {
// Textures are data/textures/<Name>.json; check-data also opens the picture file.
const bool gTextureKindRegistered =
    RegisterJsonAssetKind("textures", TextureAsset::StaticClass(), {}, [](ObjectBase* object, std::string& error) {
      auto* texture = static_cast<TextureAsset*>(object);
      if (!texture->IsMissing()) return true;
      error = "the picture file " + texture->File.ToUtf8() + " does not load";
      return false;
    });
}  // namespace

TextureAsset::~TextureAsset() {
  if (image_) cairo_surface_destroy(image_);
}

cairo_surface_t* TextureAsset::GetImageSurface() {
  // Once an attempt was made image_ is final, null after a failure, so the file is not read again
  // and the warning is not repeated. Changing File after that has no effect.
  if (image_ || triedLoad_ || File.IsEmpty()) return image_;
  triedLoad_ = true;
  std::filesystem::path path(File.ToUtf8());
  // Relative names are taken from the data folder; an absolute path is used as given.
  if (path.is_relative()) path = GetDataDirectory() / path;
  std::string problem;
  cairo_surface_t* image = ReadPngSurface(path, problem);
  if (!image) {
    GW_LOG(LogRender, Warning, "texture %s: %s; it shows its plain colour", Utf16ToUtf8(GetName().ToString()).c_str(),
           problem.c_str());
    return nullptr;
  }
  image_ = image;
  return image_;
}

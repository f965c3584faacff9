/*
 * Answers named material parameters from the material's own maps first, then from its source, and
 * so on up the chain until a material has the name or the chain ends. The JSON reader fills the
 * same maps through the public setters and is registered for "materials" during static
 * initialisation. CreateMutable adds a new link to such a chain without copying values, so later
 * changes to the source show through.
 */
#include "runtime/render/MaterialVariant.h"

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(MaterialVariant, d) { (void)d; }
GW_DESCRIBE_CLASS(MutableMaterial, d) { (void)d; }

namespace {

// Handles one field of the file. The object must be a MaterialVariant, as the cast does not check
// it. The returns with a comma set the error text first and then answer false. Entries read before
// a bad one stay set on the material.
bool ReadParameters(ObjectBase* object, const std::string& key, const JsonValue& value, std::string& error) {
  auto* material = static_cast<MaterialVariant*>(object);
  if (key == "Textures") {
    if (!value.IsArray()) return error = "field 'Textures': a material takes a list of texture parameter names", false;
    for (const JsonValue& entry : value.Items()) {
      if (!entry.IsString()) return error = "field 'Textures': a texture parameter name is not a text", false;
      // Declaring leaves an existing entry as it is, so a repeated name changes nothing and a
      // texture already set is kept.
      material->DeclareNamedTexture(NameValue(WideText::FromUtf8(entry.AsString())));
    }
    return true;
  }
  if ((key != "Scalars" && key != "Vectors") || !value.IsObject()) {
    error = "field '" + key + "': a material takes \"Scalars\" and \"Vectors\" objects";
    return false;
  }
  for (const JsonMember& parameter : value.Members()) {
    const NameValue name(WideText::FromUtf8(parameter.key));
    if (key == "Scalars") {
      if (!parameter.value.IsNumber()) return error = "scalar '" + parameter.key + "' is not a number", false;
      material->SetNamedScalar(name, parameter.value.AsFloat());
      continue;
    }
    if (!parameter.value.IsObject()) return error = "vector '" + parameter.key + "' is not an object of R, G, B, A", false;
    LinearColour colour;
    float* channels[] = {&colour.R, &colour.G, &colour.B, &colour.A};
    const char* names[] = {"R", "G", "B", "A"};
    for (int c = 0; c < 4; ++c) {
      const JsonValue* channel = parameter.value.Find(names[c]);
      // Channels may be left out: a missing one keeps the value that LinearColour's default
      // construction gave it.
      if (!channel) continue;
      if (!channel->IsNumber()) return error = "vector '" + parameter.key + "': " + names[c] + " is not a number", false;
      *channels[c] = channel->AsFloat();
    }
    material->SetNamedVector(name, colour);
  }
  return true;
}

// Materials are data/materials/<Name>.json.
const bool gMaterialKindRegistered = RegisterJsonAssetKind("materials", MaterialVariant::StaticClass(), &ReadParameters);

}  // namespace

MutableMaterial* MaterialVariant::CreateMutable(MaterialVariant* source, ObjectBase* owner) {
  auto* instance = CreateObject<MutableMaterial>(owner);
  if (instance) instance->source_.Set(source);
  return instance;
}

// A stored 0 counts as set and hides the source: with 0 here and 2 in the source the answer is 0.
// HasNamedScalar tells such a 0 from a missing name. The comparison with this stops a material
// that is its own source from calling itself without end.
float MaterialVariant::GetNamedScalar(NameValue name) const {
  if (auto found = scalars_.find(name); found != scalars_.end()) return found->second;
  const MaterialVariant* source = GetSource();
  return source && source != this ? source->GetNamedScalar(name) : 0.0f;
}

LinearColour MaterialVariant::GetNamedVector(NameValue name) const {
  if (auto found = vectors_.find(name); found != vectors_.end()) return found->second;
  const MaterialVariant* source = GetSource();
  return source && source != this ? source->GetNamedVector(name) : LinearColour{0, 0, 0, 0};
}

bool MaterialVariant::HasNamedScalar(NameValue name) const {
  if (scalars_.count(name)) return true;
  const MaterialVariant* source = GetSource();
  return source && source != this && source->HasNamedScalar(name);
}

bool MaterialVariant::HasNamedVector(NameValue name) const {
  if (vectors_.count(name)) return true;
  const MaterialVariant* source = GetSource();
  return source && source != this && source->HasNamedVector(name);
}

bool MaterialVariant::HasNamedTexture(NameValue name) const {
  if (textures_.count(name)) return true;
  const MaterialVariant* source = GetSource();
  return source && source != this && source->HasNamedTexture(name);
}

// An entry that stands empty ends the search as well: the answer is null even when the source has
// a texture under that name, while HasNamedTexture answers true.
ObjectBase* MaterialVariant::GetNamedTexture(NameValue name) const {
  if (auto found = textures_.find(name); found != textures_.end()) return found->second.Get();
  const MaterialVariant* source = GetSource();
  return source && source != this ? source->GetNamedTexture(name) : nullptr;
}

float GetMaterialScalar(const MaterialVariant* material, NameValue name) {
  return material ? material->GetNamedScalar(name) : 0.0f;
}

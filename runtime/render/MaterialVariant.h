#pragma once
// MaterialVariant: a material with named scalar, vector and texture parameters. Materials load
// from data/materials/<Name>.json ({"Scalars": {name: number}, "Vectors": {name: {"R",...}}},
// "Textures": [name, ...] for texture parameters that stand empty until a texture is set).
// MutableMaterial is an instance that a caller changes: reads answer what was set on it, else
// what its source answers, else 0 / zero vector / null. Game thread only.
#include <map>

#include "runtime/math/LinearColour.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class MutableMaterial;

class MaterialVariant : public ObjectBase {
  GW_CLASS(MaterialVariant, ObjectBase)

 public:
  // A new mutable instance of the source (which may be null), owned by owner.
  static MutableMaterial* CreateMutable(MaterialVariant* source, ObjectBase* owner);

  void SetNamedScalar(NameValue name, float value) { scalars_[name] = value; }
  void SetNamedVector(NameValue name, const LinearColour& value) { vectors_[name] = value; }
  void SetNamedTexture(NameValue name, ObjectBase* texture) { textures_[name] = WeakObjectRef(texture); }
  void ClearNamedTexture(NameValue name) { textures_.erase(name); }

  float GetNamedScalar(NameValue name) const;
  LinearColour GetNamedVector(NameValue name) const;
  ObjectBase* GetNamedTexture(NameValue name) const;
  bool HasNamedVector(NameValue name) const;
  // Whether the material or its source sets the scalar.
  bool HasNamedScalar(NameValue name) const;
  // Whether the material (or its source) has the texture parameter, set or standing empty.
  bool HasNamedTexture(NameValue name) const;
  void DeclareNamedTexture(NameValue name) { textures_.try_emplace(name); }

  MaterialVariant* GetSource() const { return source_.GetAs<MaterialVariant>(); }

 protected:
  WeakObjectRef source_;

 private:
  std::map<NameValue, float> scalars_;
  std::map<NameValue, LinearColour> vectors_;
  std::map<NameValue, WeakObjectRef> textures_;
};

class MutableMaterial : public MaterialVariant {
  GW_CLASS(MutableMaterial, MaterialVariant)
  friend class MaterialVariant;
};

// A material's scalar, or 0 without a material.
float GetMaterialScalar(const MaterialVariant* material, NameValue name);

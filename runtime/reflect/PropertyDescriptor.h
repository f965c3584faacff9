#pragma once
// The description of one reflected member: where it lives in its owner (offset), how big one
// element is, how many elements a fixed array has, and its 64-bit flag word. Each kind answers
// the runtime's value operations through its virtual table; value pointers point at the first
// element. An operation a kind does not support is a programming error and stops the process
// with a failed check.
#include <cstdint>
#include <new>
#include <string>

#include "core/WideText.h"

#include "runtime/reflect/PropertyKind.h"
#include "runtime/reflect/PropertyOwner.h"

class Archive;
struct PropertyTag;

// What AllocateDescriptor hands to a kind's Construct: the memory and the object identity.
struct DescriptorAllocation {
  void* memory = nullptr;
  PropertyOwner* owner = nullptr;
  const char* name = "";
  uint32_t objectFlags = 0;
};

// The object flags the builders pass when they allocate descriptors.
inline constexpr uint32_t kDescriptorObjectFlags = 0x45;

// Storage for a descriptor of kind K inside owner; the kind's class decides size and alignment.
template <class K>
DescriptorAllocation AllocateDescriptor(PropertyOwner* owner, const char* name,
                                        uint32_t objectFlags = kDescriptorObjectFlags) {
  return {owner->AllocateChildMemory(sizeof(K), alignof(K)), owner, name ? name : "", objectFlags};
}

class PropertyDescriptor {
 public:
  virtual ~PropertyDescriptor() = default;
  PropertyDescriptor(const PropertyDescriptor&) = delete;
  PropertyDescriptor& operator=(const PropertyDescriptor&) = delete;

  const char* name = "";
  int32_t elementCount = 1;  // the fixed array size; 1 for a single value
  int32_t elementSize = 0;
  uint64_t flags = 0;
  int32_t offset = 0;
  uint32_t objectFlags = 0;
  PropertyOwner* owner = nullptr;

  PropertyKind Kind() const { return kind_; }
  void* ValuePtr(void* container, int32_t index = 0) const {
    return static_cast<uint8_t*>(container) + offset + static_cast<int64_t>(index) * elementSize;
  }
  const void* ValuePtr(const void* container, int32_t index = 0) const {
    return static_cast<const uint8_t*>(container) + offset + static_cast<int64_t>(index) * elementSize;
  }
  bool HasFlags(uint64_t bits) const { return (flags & bits) == bits; }

  // The common base construction every kind's Construct runs first: identity, owner, offset
  // and flags; the descriptor becomes the owner's last child.
  void ConstructBase(const DescriptorAllocation& allocation, int32_t memberOffset, uint64_t memberFlags);

  // The link step, run when the owning class or struct is finished: the kind's element size
  // and flag words are set again. Returns the flags.
  virtual uint64_t Link() { return flags; }

  // --- value operations -------------------------------------------------------------------
  virtual void InitializeValue(void* value) const;  // every element
  virtual void ClearValue(void* value) const;       // one element
  virtual void DestroyValue(void* value) const;     // every element
  virtual void CopyValues(void* dst, const void* src, int32_t count) const;
  // other == null compares against the kind's zero value.
  virtual bool Identical(const void* value, const void* other) const;
  virtual int64_t GetSigned(const void* value) const;
  virtual uint64_t GetUnsigned(const void* value) const;
  virtual double GetDouble(const void* value) const;
  virtual void SetSigned(void* value, int64_t v) const;
  virtual void SetUnsigned(void* value, uint64_t v) const;
  virtual void SetDouble(void* value, double v) const;
  virtual void SetFromText(void* value, const WideText& text) const;
  virtual bool CanHoldDouble(double v) const;
  virtual bool CanHoldSigned(int64_t v) const;
  virtual bool CanHoldUnsigned(uint64_t v) const;
  virtual void ExportText(const void* value, WideText& out) const;
  virtual void TypeName(WideText& out) const;
  virtual int32_t ValueAlignment() const { return elementSize >= 8 ? 8 : elementSize; }

  // --- storage ----------------------------------------------------------------------------
  // The number a tag carries for this kind.
  virtual uint64_t StoredType() const = 0;
  // Writes or reads one element. Reading checks every count against the archive; false (with
  // the archive's error set) for malformed data.
  virtual bool SerializeValue(Archive& archive, void* value) const;
  // The fewest bytes one stored element takes, to bound counts read from untrusted data.
  virtual int32_t MinimumStoredSize() const { return 1; }
  // Kind-specific parts of a tag (enumeration or struct name, inner types) for saving, and
  // the test that a stored tag can be read into this member as it is.
  virtual void FillTag(PropertyTag& tag) const;
  virtual bool MatchesTag(const PropertyTag& tag) const;
  // A stored value of another type: convert it into element tag.index of the member in data.
  // False when the kind does not accept that stored type (nothing is read or written).
  virtual bool ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data,
                                   const void* defaults) const;

 protected:
  explicit PropertyDescriptor(PropertyKind kind) : kind_(kind) {}
  // Stops the process: this kind does not carry the named operation.
  [[noreturn]] void Unsupported(const char* operation, const char* file, int line) const;

 private:
  PropertyKind kind_;
};

#define GW_UNSUPPORTED(operation) Unsupported(operation, __FILE__, __LINE__)

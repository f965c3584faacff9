#pragma once
// Owns the descriptors built for it (members of a class, struct or function; the inner
// descriptors of an array, map or enumeration member) and frees them when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

class PropertyDescriptor;

class PropertyOwner {
 public:
  PropertyOwner() = default;
  virtual ~PropertyOwner();
  PropertyOwner(const PropertyOwner&) = delete;
  PropertyOwner& operator=(const PropertyOwner&) = delete;

  // Descriptors in the order they were constructed.
  const std::vector<PropertyDescriptor*>& Children() const { return children_; }
  // The child named so (ASCII case-insensitive, as names compare); null when there is none.
  PropertyDescriptor* FindChild(const char* name) const;

  // Storage for one descriptor; freed with the owner. Used by AllocateDescriptor.
  void* AllocateChildMemory(size_t size, size_t alignment);
  // Called by PropertyDescriptor::Construct: the descriptor becomes the owner's last child.
  virtual void AddChild(PropertyDescriptor* child) { children_.push_back(child); }

 private:
  struct Block {
    void* memory;
    size_t alignment;
  };
  std::vector<PropertyDescriptor*> children_;
  std::vector<Block> blocks_;
};

// Names of members, functions, structs and enumerations compare ignoring ASCII case.
bool NamesEqual(const char* a, const char* b);

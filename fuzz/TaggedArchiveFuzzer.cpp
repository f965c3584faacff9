// libFuzzer target of the tagged archive reader: every input is read as a stored object of the
// test class with every member kind. Built by the fuzz preset (clang):
//   cmake --preset fuzz && cmake --build --preset fuzz && build/fuzz/gw_fuzz_tagged_archive -max_total_time=60
#include <cstddef>
#include <cstdint>

#include "runtime/object/Objects.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteArrayReaderArchive reader(std::span<const uint8_t>(data, size));
  if (ObjectBase* object = ReadObjectWithClass(reader, TestEverything::StaticClass())) Destroy(object);
  CollectDestroyedObjects();
  return 0;
}

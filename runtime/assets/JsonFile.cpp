#include "runtime/assets/JsonFile.h"

#include <fstream>
#include <sstream>

JsonValue ReadJsonFile(const std::filesystem::path& file, std::string& problem) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    problem = file.string() + ": cannot be read";
    return JsonValue::MakeDiscarded();
  }
  std::stringstream contents;
  contents << stream.rdbuf();
  JsonValue root = ParseJson(contents.str());
  if (root.IsDiscarded()) problem = file.string() + ": is not valid JSON";
  return root;
}

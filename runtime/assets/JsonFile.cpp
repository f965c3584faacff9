#include "runtime/assets/JsonFile.h"

#include <fstream>
#include <sstream>

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& problem) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    problem = file.string() + ": cannot be read";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  std::stringstream contents;
  contents << stream.rdbuf();
  nlohmann::json root = nlohmann::json::parse(contents.str(), nullptr, false);
  if (root.is_discarded()) problem = file.string() + ": is not valid JSON";
  return root;
}

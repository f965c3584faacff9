#pragma once
// The one way a data file is read: through RegularFile (a pipe, device, folder or link to one is
// refused before it can block, and the read is bounded), with a size cap per kind of file. The caps
// are ours and stated here only; the shipped files are far below them:
//   Json      levels, tiles, classes, tables, curves, catalogues: 8 MiB (a level or class of a few
//             MB is generous; the largest shipped is about 10 kB)
//   SmallAsset  sounds, animations, meshes, media sources: 1 MiB (a few hundred bytes each)
//   Font      a TrueType/OpenType file: 32 MiB (the shipped font is under 1 MB)
//   Image     a PNG picture: 16 MiB
// Problems in a file are listed up to kMaxProblemsPerFile, then one line says how many more.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

enum class DataFileKind : std::uint8_t { Json, SmallAsset, Font, Image };

std::size_t MaxDataFileBytes(DataFileKind kind);

// The file's bytes; false with problem "<file>: cannot be read (<why>)" otherwise.
bool ReadDataFile(const std::filesystem::path& file, DataFileKind kind, std::string& bytes, std::string& problem);

inline constexpr std::size_t kMaxProblemsPerFile = 20;

// Adds a problem of one file while fewer than kMaxProblemsPerFile are listed; counts the rest.
class FileProblemList {
 public:
  explicit FileProblemList(std::string fileName) : fileName_(std::move(fileName)) {}
  // True when the line was listed (the caller may log it); false when only counted.
  bool Add(std::string line);
  // The listed lines, then "<file>: N more problem(s) not listed" when some were only counted.
  std::vector<std::string> Take();
  std::size_t Count() const { return listed_.size() + unlisted_; }
  std::size_t Unlisted() const { return unlisted_; }
  const std::string& FileName() const { return fileName_; }
  std::string SummaryLine() const;

 private:
  std::string fileName_;
  std::vector<std::string> listed_;
  std::size_t unlisted_ = 0;
};

// Cuts the problems from index `from` on to the first kMaxProblemsPerFile and one summary line naming
// the file; `more` counts lines dropped earlier (already cut away by the caller).
void CapFileProblems(std::vector<std::string>& problems, const std::string& fileName, std::size_t from = 0,
                     std::size_t more = 0);

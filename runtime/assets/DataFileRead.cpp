/*
 * Reads data files under a size cap chosen by kind, and keeps lists of file problems short.
 * ReadDataFile turns a failed read into one line naming the file. FileProblemList limits lines as
 * they arrive, while CapFileProblems cuts a list that is already filled; both end with the same
 * summary wording.
 */
#include "runtime/assets/DataFileRead.h"

#include <utility>

#include "runtime/platform/RegularFile.h"

std::size_t MaxDataFileBytes(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::Json: return std::size_t{8} << 20;
    case DataFileKind::SmallAsset: return std::size_t{1} << 20;
    case DataFileKind::Font: return std::size_t{32} << 20;
    case DataFileKind::Image: return std::size_t{16} << 20;
  }
  // A value outside the enumerators gets a cap of 0.
  return 0;
}

bool ReadDataFile(const std::filesystem::path& file, DataFileKind kind, std::string& bytes, std::string& problem) {
  const std::size_t cap = MaxDataFileBytes(kind);
  const RegularFileResult read = ReadRegularFile(file, cap, bytes);
  if (read) return true;
  // Only the size refusal is worded here, because the cap that applied is known here.
  const std::string why = read.error == RegularFileError::TooLarge
                              ? "larger than " + std::to_string(cap) + " bytes"
                              : read.Describe();
  problem = file.string() + ": cannot be read (" + why + ")";
  return false;
}

bool FileProblemList::Add(std::string line) {
  if (listed_.size() < kMaxProblemsPerFile) {
    listed_.push_back(std::move(line));
    return true;
  }
  ++unlisted_;
  return false;
}

std::string FileProblemList::SummaryLine() const {
  return fileName_ + ": " + std::to_string(unlisted_) + " more problem(s) not listed";
}

std::vector<std::string> FileProblemList::Take() {
  std::vector<std::string> lines = std::move(listed_);
  if (unlisted_ > 0) lines.push_back(SummaryLine());
  listed_.clear();
  unlisted_ = 0;
  return lines;
}

void CapFileProblems(std::vector<std::string>& problems, const std::string& fileName, std::size_t from,
                     std::size_t more) {
  const std::size_t listed = problems.size() > from ? problems.size() - from : 0;
  // The extra 1 leaves room for a summary line: 20 problems plus one summary is 21 lines, so a
  // list that was already cut is not cut again.
  if (more == 0 && listed <= kMaxProblemsPerFile + 1) return;
  // With 25 lines from `from` on and `more` 3, 5 are dropped and the summary says 8.
  if (listed > kMaxProblemsPerFile) {
    more += listed - kMaxProblemsPerFile;
    problems.resize(from + kMaxProblemsPerFile);
  }
  problems.push_back(fileName + ": " + std::to_string(more) + " more problem(s) not listed");
}

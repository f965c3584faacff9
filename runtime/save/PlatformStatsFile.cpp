/*
 * Keeps one user's statistics and scores as a JSON text file. Writing formats the record, puts the
 * text in a temporary and renames that over the file; reading checks the file's kind and size,
 * loads it whole and hands the text to the parser. The parser drives a Reader, whose single
 * position moves forward through the text while nested callbacks take each value. Failures come
 * back as false with a reason in problem, and a failed read leaves the record empty.
 */
#include "runtime/save/PlatformStatsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/platform/FileDescriptor.h"

namespace {

// The largest file read back (our bound): far above any real record.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Nine significant digits are enough to read the same float back: 0.1f is written as 0.100000001.
// JSON has no form for infinity or NaN, so those become 0.
std::string FloatText(float value) {
  if (!std::isfinite(value)) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// A reader of exactly the shape FormatPlatformStats writes (whitespace anywhere, members in any
// order, unknown members skipped when they are numbers or strings).
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  // The position is where reading stopped, which can lie a little past the text that caused the
  // failure.
  bool Fail(std::string& problem, const char* what) {
    problem.assign(what);
    problem.append(" at byte ");
    problem.append(std::to_string(pos_));
    return false;
  }
  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\t' || text_[pos_] == '\r'))
      ++pos_;
  }
  // On a mismatch only whitespace is consumed, so the caller can still try another character at
  // the same place.
  bool Take(char c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Peek(char c) {
    Skip();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  bool AtEnd() {
    Skip();
    return pos_ == text_.size();
  }
  // On failure out may hold part of the string, so it counts only when this returns true.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      if (e == 'u') {
        if (pos_ + 4 > text_.size()) return false;
        const unsigned long unit = std::strtoul(std::string(text_.substr(pos_, 4)).c_str(), nullptr, 16);
        if (unit >= 0x80) return false;  // only the control units the writer escapes
        out += static_cast<char>(unit);
        pos_ += 4;
      } else if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else {
        return false;
      }
    }
    return false;
  }
  // Collects the run of characters a number may contain, then requires strtod to use all of it:
  // "1-2" stops at the minus and is refused. The copy gives strtod the terminator a string_view
  // lacks. "1e999" overflows to infinity and is refused too.
  bool Number(double& out) {
    Skip();
    const size_t start = pos_;
    while (pos_ < text_.size() && std::strchr("+-0123456789.eE", text_[pos_])) ++pos_;
    if (start == pos_) return false;
    const std::string digits(text_.substr(start, pos_ - start));
    char* end = nullptr;
    out = std::strtod(digits.c_str(), &end);
    return end == digits.c_str() + digits.size() && std::isfinite(out);
  }
  // An object's members: each key, then visit reads its value.
  template <class Visit>
  bool Object(Visit&& visit) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string key;
      // visit must consume exactly the value, leaving the position at the comma or brace. A
      // trailing comma is refused, because a quoted key has to follow it.
      if (!String(key) || !Take(':') || !visit(key)) return false;
    } while (Take(','));
    return Take('}');
  }
  template <class Visit>
  bool Array(Visit&& visit) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      if (!visit()) return false;
    } while (Take(','));
    return Take(']');
  }
  // An array or object under an unknown key is not skipped: Number fails on its bracket, and with
  // it the whole parse.
  bool SkipScalar() {
    std::string text;
    double number = 0;
    return Peek('"') ? String(text) : Number(number);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::filesystem::path PlatformStatsFilePath(const std::filesystem::path& folder, int32_t userNumber) {
  return folder / ("stats." + std::to_string(userNumber) + ".json");
}

std::string FormatPlatformStats(const PlatformUserRecord& record) {
  std::string out = "{\n  \"stats\": [";
  for (size_t i = 0; i < record.stats.size(); ++i) {
    out += i ? ",\n    {\"name\": " : "\n    {\"name\": ";
    AppendQuoted(out, record.stats[i].name.ToUtf8());
    out += ", \"value\": " + FloatText(record.stats[i].value) + "}";
  }
  // An empty list closes on its own line as [], a filled one on a new line.
  out += record.stats.empty() ? "],\n  \"scores\": [" : "\n  ],\n  \"scores\": [";
  for (size_t i = 0; i < record.scores.size(); ++i) {
    out += i ? ",\n    {\"name\": " : "\n    {\"name\": ";
    AppendQuoted(out, record.scores[i].name.ToUtf8());
    out += ", \"order\": " + std::to_string(record.scores[i].order) + ", \"score\": " +
           std::to_string(record.scores[i].score) + "}";
  }
  out += record.scores.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

bool ParsePlatformStats(std::string_view text, PlatformUserRecord& record, std::string& problem) {
  record = {};
  // Filled separately and moved into record only at the end, so a failure halfway never hands out
  // part of a record.
  PlatformUserRecord parsed;
  Reader in(text);
  auto stat = [&] {
    PlatformStatEntry entry;
    bool named = false;
    const bool ok = in.Object([&](const std::string& key) {
      std::string name;
      double value = 0;
      if (key == "name") {
        named = in.String(name);
        entry.name = WideText::FromUtf8(name);
        return named;
      }
      // The comma expression assigns and then yields true; without it a value of 0 would count as
      // a failed read.
      if (key == "value") return in.Number(value) && (entry.value = static_cast<float>(value), true);
      return in.SkipScalar();
    });
    // An entry without a name fails the whole parse; one without a value keeps the member's
    // initial value.
    if (ok && named) parsed.stats.push_back(std::move(entry));
    return ok && named;
  };
  auto score = [&] {
    PlatformScoreRow row;
    bool named = false;
    const bool ok = in.Object([&](const std::string& key) {
      std::string name;
      double value = 0;
      if (key == "name") {
        named = in.String(name);
        row.name = WideText::FromUtf8(name);
        return named;
      }
      // Numbers are read as double, so the cast drops a fraction: 12.7 becomes 12.
      if (key == "order") return in.Number(value) && (row.order = static_cast<int64_t>(value), true);
      if (key == "score") return in.Number(value) && (row.score = static_cast<int32_t>(value), true);
      return in.SkipScalar();
    });
    if (ok && named) parsed.scores.push_back(std::move(row));
    return ok && named;
  };
  const bool ok = in.Object([&](const std::string& key) {
    if (key == "stats") return in.Array(stat);
    if (key == "scores") return in.Array(score);
    return in.SkipScalar();
  });
  // Text left after the closing brace is refused as well.
  if (!ok || !in.AtEnd()) return in.Fail(problem, "not a statistics record");
  record = std::move(parsed);
  return true;
}

bool ReadPlatformStatsFile(const std::filesystem::path& file, PlatformUserRecord& record, std::string& problem) {
  record = {};
  std::error_code error;
  // A missing file is no failure: the caller gets true and an empty record.
  if (!std::filesystem::exists(file, error)) return true;
  // When file_size fails it returns the largest uintmax_t, so such a file is refused here too.
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > kMaxFileBytes) {
    problem = file.string() + ": not a statistics file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    problem = file.string() + ": cannot be read";
    return false;
  }
  if (!ParsePlatformStats(text.str(), record, problem)) {
    problem = file.string() + ": " + problem;
    return false;
  }
  return true;
}

bool WritePlatformStatsFile(const std::filesystem::path& file, const PlatformUserRecord& record, std::string& problem) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  auto fail = [&](const char* step) {
    // The reason is taken from errno before unlink, which may change it.
    problem = file.string() + ": " + step + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  };
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0) {
    problem = file.string() + ": cannot open the temporary file: " + std::strerror(errno);
    return false;
  }
  const std::string text = FormatPlatformStats(record);
  // write may take fewer bytes than asked: after 60 of 100, the next turn sends the remaining 40.
  // An interrupted call is simply repeated.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that the final name does not come to stand for contents that
  // have not reached the disk. Until the rename succeeds, the earlier file stays as it was.
  if (::fsync(fd.Get()) != 0) return fail("cannot flush to disk");
  fd.Reset();
  if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot replace the file");
  return true;
}

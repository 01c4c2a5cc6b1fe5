/*
 * Reads text sources line by line, reads whole binary files, and writes results so that a failure
 * does not damage the old file. After each `nextLine`, the other members of `TextFile` interpret
 * the current line, and `fail` adds the path and line number to their errors. The views they
 * return point into that line and last only until the next one is read.
 */
#include "ldb_compiler/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/encoding.h"

namespace zo::writer {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::runtime_error systemError(const std::string& path) {
  return std::runtime_error{path + ": " + std::strerror(errno)};
}

// Appends the character that `bytes` starts with and returns its length, or 0 when it is malformed.
size_t appendCharacter(ByteView bytes, Word& word) {
  // Up to three bytes make one UTF-16 unit; longer forms need the surrogate pair below.
  if (bytes.u8(0) < 0xF0) {
    // The engine's decoder forgives everything; what is well-formed encodes back to the same bytes.
    const DecodedSymb decoded = _LUM_Utf8DecodeChar(bytes);
    std::array<uint8_t, kMaxUtf8Length> again{};
    if (_LUM_Utf8EncodeChar(decoded.symb, again.data()) != decoded.length) return 0;
    word.push_back(decoded.symb);
    // An overlong form such as C1 81 cannot pass, since "A" encodes to the single byte 41. The
    // symbol is already appended by then, so on 0 the caller must discard the word.
    return std::equal(again.begin(), again.begin() + decoded.length, bytes.begin()) ? decoded.length : 0;
  }

  uint32_t codePoint = bytes.u8(0) - 0xF0U;
  for (size_t i = 1; i < 4; ++i) {
    if ((bytes.u8(i) & 0xC0) != 0x80) return 0;
    codePoint = codePoint << 6 | (bytes.u8(i) & 0x3FU);
  }
  // Rejects overlong forms as well as lead bytes from F8 on, which yield at least 0x200000.
  if (codePoint < 0x10000 || codePoint > 0x10FFFF) return 0;
  // For F0 9F 98 80, U+1F600, the pair is D83D DE00.
  word.push_back(static_cast<char16_t>(0xD800 | (codePoint - 0x10000) >> 10));
  word.push_back(static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF)));
  return 4;
}

}  // namespace

std::string_view trim(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  // For blank text the search gives `npos`, and adding 1 wraps it to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

TextFile::TextFile(std::string path) : path_{std::move(path)}, stream_{path_} {
  if (!stream_) throw systemError(path_);
}

bool TextFile::nextLine() {
  while (std::getline(stream_, line_)) {
    // Blank lines are counted although they are skipped, so that the numbers in error messages
    // match the file.
    if (++lineNumber_ == 1 && line_.starts_with(kByteOrderMark)) line_.erase(0, kByteOrderMark.size());
    if (!line().empty()) return true;
  }
  // `getline` stops in the same way at the end and on a read error; only the latter is thrown.
  if (stream_.bad()) throw systemError(path_);
  return false;
}

std::string_view TextFile::line() const { return trim(line_); }

std::vector<std::string_view> TextFile::fields() const {
  std::vector<std::string_view> fields;
  for (std::string_view rest = line(); !rest.empty(); rest = trim(rest.substr(fields.back().size()))) {
    fields.push_back(rest.substr(0, rest.find_first_of(kBlanks)));
  }
  return fields;
}

Word TextFile::word(std::string_view utf8) const {
  Word word;
  for (ByteView rest{reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()}; !rest.empty();) {
    const size_t length = appendCharacter(rest, word);
    // Throws, so a length of 0 cannot keep the loop going forever.
    if (length == 0) fail("the text is not UTF-8");
    rest = rest.from(length);
  }
  return word;
}

double TextFile::number(std::string_view text) const {
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The whole text has to be used up: "1.5x" fails, and so do a leading plus sign and a value out
  // of range. Infinity is accepted.
  if (result.ec != std::errc{} || result.ptr != end || std::isnan(value)) {
    fail("'" + std::string{text} + "' is not a number");
  }
  return value;
}

void TextFile::fail(const std::string& reason) const {
  throw std::runtime_error{path_ + ":" + std::to_string(lineNumber_) + ": " + reason};
}

Bytes readWholeFile(const std::string& path) {
  std::ifstream stream{path, std::ios::binary};
  if (!stream) throw systemError(path);
  return {std::istreambuf_iterator<char>{stream}, {}};
}

void replaceFile(const std::string& path, std::span<const uint8_t> content) {
  // Lies beside the target, so the rename stays within one file system.
  const std::string temporary = path + ".tmp";
  std::ofstream stream{temporary, std::ios::binary};
  stream.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  stream.close();
  // Checked after closing, since buffered bytes may fail to be written only then.
  if (stream && std::rename(temporary.c_str(), path.c_str()) == 0) return;

  // Removing the temporary file may change `errno`, which has to name the original failure.
  const int reason = errno;
  std::remove(temporary.c_str());
  errno = reason;
  throw systemError(path);
}

}  // namespace zo::writer

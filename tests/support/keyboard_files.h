// Loading keyboard files in tests and fuzzers.
#pragma once

#include <string>

#include "support/files.h"
#include "support/keyboard.h"

namespace zo::test {

inline constexpr uint32_t kExampleTextKeyboard = 0x0A09;
inline constexpr uint32_t kExampleXmlKeyboard = 0x0B07;

// The first fenced block behind a heading of docs/formats.md.
inline std::string documentedExample(const std::string& heading) {
  const Bytes bytes = readFile(sourcePath("docs/formats.md"));
  const std::string page{bytes.begin(), bytes.end()};
  const size_t start = page.find('\n', page.find("```", page.find(heading))) + 1;
  return page.substr(start, page.find("```", start) - start);
}
inline std::string exampleTextKeyboard() { return documentedExample("### Text keyboard"); }
inline std::string exampleXmlKeyboard() { return documentedExample("### XML keyboard"); }

// A keyboard whose load callback reads a file, and keeps what the reader reports.
class KeyboardFileHost {
 public:
  LUMStatus loadText(const Bytes& file, uint16_t pageNum = 0, uint32_t kdbNum = kExampleTextKeyboard) {
    return load(kdbNum, pageNum, [=, this](LUMKDBInfo* kdb, uint16_t page) {
      return LUMKDB_Load_TextKDB(kdb, page, file.data(), static_cast<uint32_t>(file.size()), &errorLine);
    });
  }

  LUMStatus loadXml(const Bytes& file, uint16_t pageNum = 0, uint16_t width = 0, uint16_t height = 0) {
    return load(kExampleXmlKeyboard, pageNum, [=, this](LUMKDBInfo* kdb, uint16_t page) {
      return LUMKDB_Load_XmlKDB(kdb, width, height, page, file.data(), static_cast<uint32_t>(file.size()), layout.get(),
                                &unknownAttributes, &errorLine);
    });
  }

  std::unique_ptr<LUMWordSymbInfo> word = std::make_unique<LUMWordSymbInfo>();
  TestKeyboard keyboard{*word};
  std::unique_ptr<LUMKDBXmlLayout> layout = std::make_unique<LUMKDBXmlLayout>();
  uint32_t errorLine = 0;
  uint32_t unknownAttributes = 0;

 private:
  LUMStatus load(uint32_t kdbNum, uint16_t pageNum, TestKeyboard::PageBuilder read) {
    kdbNum += ++loads_ << 16;  // a file names only the low two bytes, and a new number is never cached
    keyboard.defineBuilder(kdbNum, std::move(read));
    return LUMKDB_SetKdbNum(keyboard.info(), kdbNum, pageNum, 0, 0);
  }

  uint32_t loads_ = 0;
};

}  // namespace zo::test

// The image as a whole: header, main word list, and the modules that are not language models.
#include <algorithm>
#include <utility>

#include "base/hash.h"
#include "ldb_writer/models.h"
#include "ldb_writer/word_list.h"

namespace zo::writer {
namespace {

constexpr size_t kFormatOffset = 32;
constexpr size_t kModuleCountOffset = 35;
constexpr size_t kLayoutOffset = 51;
constexpr size_t kChecksumOffset = 63;
constexpr size_t kHeaderSize = 65;
constexpr size_t kMaxImageSize = size_t{1} << 24;

constexpr uint8_t kFormatVersion = 3;
constexpr uint8_t kDatabaseType = 2;
constexpr uint16_t kLayout = 1;
constexpr uint8_t kModuleVersion = 1;

enum class Module : uint8_t { Substitutions = 2, ClassModel = 3, NGrams = 5, Endings = 7, FrequencyCodes = 8 };

// Fields go in by ascending offset, because padTo() resizes the image and would cut off what lies
// beyond a smaller offset. The module count and the checksum stay zero here; writeModules() and
// sealImage() fill them in.
void writeHeader(ImageBuilder& image, const Language& language) {
  image.padTo(kFormatOffset);
  image.append(Bytes{kFormatVersion, kDatabaseType});
  image.padTo(kLayoutOffset);
  image.be16(kLayout);
  image.append(language.version);
  image.u8(languageId(language.ldbNum));
  // 0x0109 gives 1, and so does a number without a high byte. Above 0xFFFF, u8() throws.
  image.u8(std::max(language.ldbNum >> 8, 1U));
  image.padTo(kHeaderSize);
}

void writeSubstitutions(ImageBuilder& image, const Language& language) {
  image.u8(kModuleVersion);
  image.u8(languageId(language.ldbNum));
  const size_t firstEntryField = image.reserve(3);
  const size_t lastEntryField = image.reserve(3);
  image.be16(language.substitutions.size());
  image.pointHere(firstEntryField);
  for (const Substitution& entry : language.substitutions) {
    // Overwritten for each entry, so it ends up pointing at the last one.
    image.pointHere(lastEntryField);
    for (const Word& text : {entry.shortcut, entry.text}) {
      // The length counts UTF-16 units, not bytes, and u8() throws above 255.
      image.u8(text.size());
      for (const char16_t symb : text) image.be16(symb);
    }
  }
}

// Each code is its distance from the one before and its attribute in one byte; a long distance takes a second.
void writeCodes(ImageBuilder& data, std::vector<FrequencyCode> codes, const Compounds& compounds) {
  const size_t threshold = compounds.escapeThreshold;
  // With 3 attribute bits, 32 values are left for the distance. A threshold of 24 keeps 0 to 23
  // for plain distances and leaves 8 for escaped ones.
  const size_t multiplier = (size_t{256} >> compounds.attributeBits) - threshold;
  // Ascending values keep the subtraction below from wrapping around.
  std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
  size_t previous = 0;
  for (const FrequencyCode& code : codes) {
    require(code.attribute >> compounds.attributeBits == 0, "a frequency attribute is too large");
    const size_t step = code.value - std::exchange(previous, code.value);
    const bool escaped = step >= threshold;
    // In the same example a distance of 50 exceeds the threshold by 26: the first byte holds 24 +
    // 26 % 8 = 26 above the attribute, the second 26 / 8 = 3, and 24 + 2 + 3 * 8 restores 50.
    // Beyond 2071 the second byte overflows and u8() throws.
    data.u8((escaped ? threshold + (step - threshold) % multiplier : step) << compounds.attributeBits | code.attribute);
    if (escaped) data.u8((step - threshold) / multiplier);
  }
}

void writeCodeTable(ImageBuilder& image, const std::vector<std::vector<FrequencyCode>>& entries,
                    const Compounds& compounds) {
  // A builder of its own, so that offsets count from the start of the data. An entry ends where
  // the next begins, and one closing offset ends the last: entries of 1 and 2 bytes give 0, 1, 3.
  ImageBuilder data;
  image.be24(entries.size());
  for (const auto& codes : entries) {
    image.be24(data.size());
    writeCodes(data, codes, compounds);
  }
  image.be24(data.size());
  image.append(data.take());
}

void writeFrequencyCodes(ImageBuilder& image, const Compounds& compounds, size_t wordCount) {
  // Guarantees writeCodes() a multiplier of at least 1, by which it divides.
  require(compounds.attributeBits >= 1 && compounds.attributeBits <= 8 &&
              compounds.escapeThreshold < 256 >> compounds.attributeBits,
          "the frequency codes leave no room for their values");
  image.u8(kModuleVersion);
  image.unused(9);
  image.append(Bytes{compounds.attributeBits, compounds.escapeThreshold});
  image.unused(4);

  std::vector<std::vector<FrequencyCode>> entries;
  for (const Ending& ending : compounds.endings) entries.push_back(ending.codes);
  writeCodeTable(image, entries, compounds);
  entries = compounds.wordCodes;
  // Words without an entry get the single code 0, and surplus entries are cut, so the table has
  // exactly one entry per word.
  entries.resize(wordCount, {FrequencyCode{}});
  writeCodeTable(image, entries, compounds);
}

void writeModules(ImageBuilder& image, const Language& language, const WordListWriter& lists) {
  size_t count = 0;
  // The size is known only once the body is written, so its field is reserved and filled
  // afterwards. It counts from the type byte and so includes the module's first 4 bytes. The
  // header's count sits above two low bits: after two modules the byte is 8.
  const auto writeModule = [&](Module type, auto writeBody) {
    const size_t start = image.size();
    image.u8(static_cast<uint8_t>(type));
    const size_t sizeField = image.reserve(3);
    writeBody();
    image.fill(sizeField, image.size() - start, 3);
    image.fill(kModuleCountOffset, ++count << 2, 1);
  };

  if (!language.substitutions.empty()) writeModule(Module::Substitutions, [&] { writeSubstitutions(image, language); });
  // With an n-gram model present, a class model gets no module of its own.
  if (language.ngrams) {
    writeModule(Module::NGrams, [&] { writeNGramModule(image, language); });
  } else if (language.classModel) {
    writeModule(Module::ClassModel, [&] { writeClassModule(image, language); });
  }
  if (language.compounds) {
    writeModule(Module::FrequencyCodes,
                [&] { writeFrequencyCodes(image, *language.compounds, language.words.size()); });
    writeModule(Module::Endings, [&] {
      image.u8(kModuleVersion);
      image.unused(5);
      lists.writeEndings(image);
    });
  }
}

}  // namespace

Bytes writeImage(const Language& language) {
  const WordListWriter lists{language};
  ImageBuilder builder;
  // The header goes first because its fields lie at fixed offsets from the start of the image.
  // Sealing comes last because it hashes the finished bytes.
  writeHeader(builder, language);
  lists.writeMainList(builder);
  writeModules(builder, language, lists);
  require(builder.size() <= kMaxImageSize, "the image is larger than 16 MiB");

  Bytes image = builder.take();
  sealImage(image);
  return image;
}

// The hash of bytes 0 to 62 is passed on to the hash of everything from byte 65. The checksum's
// own two bytes are skipped, so sealing twice gives the same result. An image shorter than the
// header is left as it is.
void sealImage(Bytes& image) {
  if (image.size() < kHeaderSize) return;
  const uint32_t headerHash = _LUM_HashBytes({image.data(), kChecksumOffset});
  storeBE16(&image[kChecksumOffset], _LUM_HashBytes(ByteView{image}.from(kHeaderSize), headerHash));
}

}  // namespace zo::writer

// The text that names the selected databases and their modules, such as "KYR LDB T02.03 L09.01 V01.02.03.04 LMv01".
#include <algorithm>
#include <span>

#include "base/encoding.h"
#include "core/engine_check.h"
#include "ldb/image.h"
#include "ldb/load.h"
#include "ldb/model_load.h"

namespace zo {
namespace {

// Drops whatever does not fit the caller's buffer.
class VersionText {
 public:
  // The length is the caller's own variable, used as the write position. Clearing it here means
  // that it counts only what this object appends.
  VersionText(std::span<LUMSYMB> buffer, uint16_t& length) : buffer_{buffer}, length_{length} { length_ = 0; }

  void append(SymbView text) {
    for (const LUMSYMB symbol : text) {
      if (length_ < buffer_.size()) buffer_[length_++] = symbol;
    }
  }

  // The label, then the bytes in hexadecimal with dots between them.
  void append(SymbView label, std::initializer_list<uint8_t> bytes) {
    // An empty list appends nothing, not even the label. The label u" T" with the bytes 2 and 3
    // gives " T02.03", since a dot takes its place after the first byte.
    for (const uint8_t byte : bytes) {
      std::array<LUMSYMB, 2> digits;
      _LUM_ByteToHex(byte, digits.data());
      append(label);
      append({digits.data(), digits.size()});
      label = u".";
    }
  }

  void appendWithoutLeadingZeros(uint16_t number) {
    std::array<LUMSYMB, 4> digits;
    _LUM_ByteToHex(static_cast<uint8_t>(number >> 8), &digits[0]);
    _LUM_ByteToHex(static_cast<uint8_t>(number), &digits[2]);
    const SymbView all{digits.data(), digits.size()};
    // Leaves at least one digit: 0x0012 gives "12", while for 0 the search finds nothing and the
    // minimum picks the last index, 3, which gives "0".
    append(all.substr(std::min(all.find_first_not_of(u'0'), all.size() - 1)));
  }

  void terminate() {
    // The zero is not counted in the length, so a later append overwrites it and the text of a
    // second database joins on directly.
    if (length_ < buffer_.size()) buffer_[length_] = 0;
  }

 private:
  std::span<LUMSYMB> buffer_;
  uint16_t& length_;
};

// A module of any other type adds nothing. An ALM module with model 0x0012, version 1 and minor
// version 2 adds " ALM12v01.02".
void describeModule(ByteView module, VersionText& text) {
  const uint8_t version = module.u8(LUMAWLdbModuleHeader::kVersion);
  switch (module.u8(LUMAWLdbModuleHeader::kType)) {
    case LUMAW_LDB_MODULE_AS: return text.append(u" ASv", {version});
    case LUMAW_LDB_MODULE_LM: return text.append(u" LMv", {version});
    case LUMAW_LDB_MODULE_APP: return text.append(u" APPv", {version});
    case LUMAW_LDB_MODULE_HC: return text.append(u" HCv", {version});
    case LUMAW_LDB_MODULE_ALM:
      text.append(u" ALM");
      text.appendWithoutLeadingZeros(module.be16(AlmHeader::kModelId));
      return text.append(u"v", {version, module.u8(AlmHeader::kMinorVersion)});
    default: return;
  }
}

LUMStatus _LUMAWLdbBuildVersionText(LUMAWEngineInfo& engine, LdbNum ldbNum, VersionText& text) {
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, ldbNum)) return status;
  if (!_LUMAWLdbIsLoaded(engine)) {
    text.append(u" none");
    return LUMSTATUS_NONE;
  }

  // Fetched only after the language has been made ready, since that may change which image is
  // current.
  const ByteView image = currentImage(engine);
  const ByteView version = image.from(LUMAWLdbHeader::kVersion);
  text.append(u" T", {image.u8(LUMAWLdbHeader::kType), image.u8(LUMAWLdbHeader::kFormatVersion)});
  text.append(u" L", {image.u8(LUMAWLdbHeader::kLanguage), image.u8(LUMAWLdbHeader::kSubLanguage)});
  text.append(u" V", {version.u8(0), version.u8(1), version.u8(2), version.u8(3)});
  // Without a readable module directory the text simply ends after the version.
  if (const std::optional<ModuleDirectory> modules = readModuleDirectory(image, engine.pShared->ldb.words)) {
    for (const uint32_t module : *modules) describeModule(image.from(module), text);
  }
  text.terminate();
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWLdbGetVersion(LUMAWEngineInfo* engine, LUMSYMB* text, uint32_t textLen, uint16_t* outLen) {
  // These checks precede any write, so a call that fails one leaves the text and the length as
  // they were.
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!text || !outLen) return LUMSTATUS_BAD_POINTER;
  if (textLen < kVersionBufferLength) return LUMSTATUS_VERSION_BUFFER_SMALL;

  VersionText version{{text, textLen}, *outLen};
  version.append(u"KYR LDB");
  const Languages& languages = engine->pShared->languages;
  // On failure the caller's length already covers what was appended, at least the "KYR LDB" that
  // both databases share.
  if (const LUMStatus status = _LUMAWLdbBuildVersionText(*engine, languages.dwPrimaryLdbNum, version)) return status;
  if (!languages.hasSecondary()) return LUMSTATUS_NONE;
  // Runs second because each call makes its own language current; afterwards the secondary one is.
  return _LUMAWLdbBuildVersionText(*engine, languages.dwSecondaryLdbNum, version);
}

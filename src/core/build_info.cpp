#include "core/build_info.h"

#include "lum/symbols.h"
#include "lum/word_symb.h"

namespace {

constexpr zo::SymbView kVersionText = u"KYR V09.04.05.01 " ZO_BUILD_TIME " ";
constexpr uint16_t kBuildNumber = ZO_BUILD_NUMBER;

}  // namespace

using namespace zo;

uint32_t LUM_CheckCompileParameters(uint8_t* u8Size, uint8_t* u16Size, uint8_t* u32Size, uint8_t* uintSize,
                                    uint8_t* s8Size, uint8_t* s16Size, uint8_t* s32Size, uint8_t* intSize,
                                    uint8_t* symbSize, uint8_t* boolSize, uint8_t* floatSize, uint8_t* statusSize,
                                    uint8_t* ldbNumSize, uint8_t* timeSize, uint16_t* symbInfoSize,
                                    uint32_t* wordSymbInfoSize) {
  const struct {
    uint8_t* callers;
    size_t ours;
  } basicSizes[] = {
      {u8Size, sizeof(uint8_t)},      {u16Size, sizeof(uint16_t)},  {u32Size, sizeof(uint32_t)},
      {uintSize, sizeof(unsigned)},   {s8Size, sizeof(int8_t)},     {s16Size, sizeof(int16_t)},
      {s32Size, sizeof(int32_t)},     {intSize, sizeof(int)},       {symbSize, sizeof(LUMSYMB)},
      {boolSize, sizeof(bool)},       {floatSize, sizeof(float)},   {statusSize, sizeof(LUMStatus)},
      {ldbNumSize, sizeof(uint32_t)}, {timeSize, sizeof(uint32_t)},
  };
  if (!symbInfoSize || !wordSymbInfoSize) return kSizeCheckRefused;
  for (const auto& size : basicSizes) {
    if (!size.callers) return kSizeCheckRefused;
  }

  SizeCheck check{0};
  for (const auto& size : basicSizes) check.expect(size.callers, size.ours);
  check.expect(symbInfoSize, sizeof(LUMSymbInfo));
  check.expect(wordSymbInfoSize, sizeof(LUMWordSymbInfo));
  return check.mismatches();
}

LUMStatus LUMGetCodeVersion(LUMSYMB* buffer, uint32_t bufferLength, uint16_t* length) {
  static_assert(kVersionText.size() + 4 <= kVersionBufferLength);
  if (!buffer || !length) return LUMSTATUS_BAD_POINTER;
  if (bufferLength < kVersionBufferLength) return LUMSTATUS_VERSION_BUFFER_SMALL;

  size_t written = kVersionText.copy(buffer, kVersionText.size());
  for (const int shift : {12, 8, 4, 0}) buffer[written++] = static_cast<LUMSYMB>(u'0' + (kBuildNumber >> shift & 0xF));
  *length = static_cast<uint16_t>(written);
  return LUMSTATUS_NONE;
}

#include "learning/model/scan.h"

#include "base/hash.h"
#include "base/scoped.h"
#include "language/traits.h"
#include "learning/context_buffer.h"
#include "learning/model/access.h"
#include "learning/model/emit.h"
#include "learning/model/model.h"
#include "learning/model/tokens.h"

namespace zo::dlm {
namespace {

// Learns the tokens of `range`, which lies within `text`, each after the text before it.
void learnRange(LUMAWEngineInfo& engine, const LUMSYMB* text, SymbView range, LdbNum language, const Lesson& lesson) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const ScopedValue contextStoreOff{shared.settings.bCdbEnabled, false};
  const ScopedValue primary{shared.languages.dwPrimaryLdbNum, language};
  const ScopedValue secondary{shared.languages.dwSecondaryLdbNum};
  const ScopedValue secondActive{engine.wordSymb().bSecondLanguageActive};
  if (language != primary.saved()) {
    shared.languages.dwSecondaryLdbNum = 0;
    engine.wordSymb().bSecondLanguageActive = false;
  }

  for (SymbView token = takeToken(range); !token.empty(); token = takeToken(range)) {
    fillContext(engine, {text, token.data()});
    _LUMAW_DLM_ScanSpan(engine, token, lesson);
  }
}

}  // namespace

bool _LUMAW_DLM_NoteScannedSpan(ModelState& model, uint32_t textHash) {
  LUMAWDLMInfo& block = *model.pDLM;
  const auto known = scannedHashesOf(block);
  if (std::find(known.begin(), known.end(), textHash) != known.end()) return true;

  uint16_t next = block.scannedNext < kScannedCapacity ? uint16_t{block.scannedNext} : uint16_t{0};
  block.scannedHashes[next++] = textHash;
  if (block.scannedCount < next) block.scannedCount = next;
  block.scannedNext = next % kScannedCapacity;
  _LUMAW_DLM_EmitScannedText(model, textHash);
  return false;
}

}  // namespace zo::dlm

using namespace zo;
using namespace zo::dlm;

LUMStatus LUMAWDLMScanBufValidate(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t textLength, uint32_t start,
                                  uint32_t end, uint32_t language, uint8_t ownText, uint8_t withContext,
                                  uint8_t skipKnown, uint32_t /*unused*/) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!text) return LUMSTATUS_BAD_POINTER;
  if (start >= textLength || end < start) return LUMSTATUS_BAD_PARAM;
  const LdbNum scanLanguage = languageId(language) != 0 ? withSubLanguage(language) : primaryLanguage(*engine);
  if (!_LUMAWLangIdIsLearnable(scanLanguage)) return LUMSTATUS_NONE;

  const SymbView range{text + start, std::min(end, textLength - 1) - start + 1};
  if (_LUMAW_DLM_NoteScannedSpan(modelOf(*engine), _LUM_HashSymbs(range)) && skipKnown) return LUMSTATUS_NONE;

  const LearnOrigin origin = ownText ? LearnOrigin::OwnText : LearnOrigin::ScannedText;
  learnRange(*engine, text, range, scanLanguage, {.change = 1, .origin = origin, .withContext = withContext != 0});
  breakContext(*engine);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWDLMScanBuf(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t textLength, uint32_t start,
                          uint32_t end, uint32_t language, uint8_t ownText, uint8_t withContext, uint8_t skipKnown) {
  return LUMAWDLMScanBufValidate(engine, text, textLength, start, end, language, ownText, withContext, skipKnown,
                                 /*unused=*/0);
}

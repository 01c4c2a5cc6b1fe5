// Shift pressed after the word was typed: the whole list changes case, and the default stays on its word.
#include <algorithm>

#include "base/hash.h"
#include "base/saturate.h"
#include "base/symbols.h"
#include "core/engine_check.h"
#include "language/symbol_rules.h"
#include "language/traits.h"
#include "lum/selection_list.h"
#include "sellist/build/length_build.h"
#include "sellist/rules/editing.h"

namespace zo {
namespace {

constexpr uint32_t kModeCount = static_cast<uint32_t>(PostShiftMode::Default) + 1;

bool hasListToRecase(const LUMAWSharedInfo& shared) {
  return !shared.changes.bInputChanged && activeList(shared).dwCount != 0;
}

void recase(std::span<LUMSYMB> symbs, PostShiftMode mode, LdbNum language) {
  for (size_t i = 0; i < symbs.size(); ++i) {
    const bool capital = mode == PostShiftMode::Upper || (mode == PostShiftMode::Initial && i == 0);
    symbs[i] = capital ? _LUM_SymToUpper(symbs[i], language) : _LUM_SymToLower(symbs[i], language);
  }
}

// A word that the host cannot show in this case is left empty.
void _LUMAWSelLstRecaseWord(const LUMAWEngineInfo& engine, PostShiftMode mode, LUMAWPrivWordInfo& entry) {
  const LdbNum language = languageOfSlot(*engine.pShared, entry.bLanguage);
  recase(entry.wordSymbs(), mode, language);
  recase(entry.substitutionSymbs(), mode, language);
  const LUMStatus status = _LUMAWConvertWordSymbs(engine, entry);
  if (status == LUMSTATUS_SYMB_REFUSED || status == LUMSTATUS_ERROR) entry.wWordLen = 0;
}

// Empty words go too. The entry that stays inherits a substitution if it has none.
void _LUMAWSelLstRemoveDuplicateWords(LUMAWSharedInfo& shared) {
  LUMAWSelLstInfo& list = activeList(shared);
  while (list.dwCount != 0 && list.at(0).wWordLen == 0) _LUMAWSelLstDeleteEntry(shared, 0);

  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& kept = list.at(position);
    const auto isDuplicate = [&](const LUMAWWordInfo& other) {
      return other.wWordLen == 0 || other.word() == kept.word();
    };
    size_t next = position + 1;
    while (const auto duplicate = findEntry(list, next, list.dwCount, isDuplicate)) {
      next = *duplicate;
      if (kept.wSubstitutionLen == 0) kept.setSubstitution(list.at(next).substitution());
      _LUMAWSelLstDeleteEntry(shared, next);
    }
  }
}

// Each of the two words is lowered by the rules of its own language.
std::optional<size_t> findInAnyCase(const LUMAWSharedInfo& shared, LUMAWWordInfo wanted) {
  _LUM_SymbsToLower(wanted.wordSymbs(), languageOfSlot(shared, wanted.bLanguage));
  return findEntry(activeList(shared), [&](const LUMAWPrivWordInfo& entry) {
    LUMAWWordInfo lowered = entry;
    _LUM_SymbsToLower(lowered.wordSymbs(), searchLanguageOf(shared, entry));
    return lowered.word() == wanted.word();
  });
}

LUMStatus _LUMAWSelLstRecaseAll(LUMAWEngineInfo& engine, PostShiftMode mode, uint8_t& totalWords,
                                uint8_t& defaultIndex) {
  LUMAWWordInfo* listed = nullptr;
  if (const LUMStatus status = LUMAWSelLstGetWord(&engine, &listed, defaultIndex)) return status;
  const LUMAWWordInfo defaultWord = *listed;

  LUMAWSharedInfo& shared = *engine.pShared;
  if (mode == PostShiftMode::Default) {
    const BuildResult result = _LUMAWSelLstBuildCore(engine, /*bStemOnly=*/false);
    totalWords = result.totalWords;
    if (result.status) return result.status;
  } else {
    LUMAWSelLstInfo& list = activeList(shared);
    for (const uint32_t slot : list.order()) _LUMAWSelLstRecaseWord(engine, mode, list.pRecords[slot]);
    _LUMAWSelLstRemoveDuplicateWords(shared);
    totalWords = saturate<uint8_t>(list.dwCount);
  }

  const size_t last = std::max(activeList(shared).dwCount, 1U) - 1;
  const size_t nearest = std::min<size_t>(defaultIndex, last);
  defaultIndex = static_cast<uint8_t>(findInAnyCase(shared, defaultWord).value_or(nearest));
  engine.wordSymb().ePostShiftMode = mode;
  return LUMSTATUS_NONE;
}

uint32_t _LUMAWSelLstHash(const LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  uint32_t hash = 0;
  for (const uint32_t slot : list.order()) {
    const LUMAWWordInfo& entry = list.pRecords[slot];
    hash = _LUM_HashSymbs(entry.substitution(), _LUM_HashSymbs(entry.word(), hash));
  }
  return hash;
}

// Passes over the modes that would change nothing, so that every press of shift shows.
LUMStatus recaseToNextMode(LUMAWEngineInfo& engine, uint8_t& totalWords, uint8_t& defaultIndex) {
  const uint32_t before = _LUMAWSelLstHash(*engine.pShared);
  const auto stored = static_cast<uint32_t>(engine.wordSymb().ePostShiftMode);
  for (uint32_t step = 1; step <= kModeCount; ++step) {
    const PostShiftMode mode{(stored + step) % kModeCount};
    if (const LUMStatus status = _LUMAWSelLstRecaseAll(engine, mode, totalWords, defaultIndex)) return status;
    if (_LUMAWSelLstHash(*engine.pShared) != before) break;
  }
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWSelLstPostShift(LUMAWEngineInfo* engine, uint32_t mode, uint8_t* totalWords, uint8_t* defaultIndex) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  engine->wordSymb().bLowerCase = 0;
  engine->wordSymb().eAutoCapState = AutoCapState::None;

  if (!totalWords || !defaultIndex) return LUMSTATUS_BAD_POINTER;
  if (!hasListToRecase(*engine->pShared)) return LUMSTATUS_REBUILD_PENDING;
  if (mode > LUMAW_POST_SHIFT_NEXT) return LUMSTATUS_BAD_PARAM;
  if (mode == LUMAW_POST_SHIFT_NEXT) return recaseToNextMode(*engine, *totalWords, *defaultIndex);
  return _LUMAWSelLstRecaseAll(*engine, PostShiftMode{mode}, *totalWords, *defaultIndex);
}

LUMStatus LUMAWGetPostShiftMode(LUMAWEngineInfo* engine, uint32_t* mode) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!mode) return LUMSTATUS_BAD_POINTER;
  *mode = static_cast<uint32_t>(engine->wordSymb().ePostShiftMode);
  return hasListToRecase(*engine->pShared) ? LUMSTATUS_NONE : LUMSTATUS_REBUILD_PENDING;
}

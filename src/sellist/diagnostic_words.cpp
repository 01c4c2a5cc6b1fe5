/*
 * Writes version texts, settings and a status line into the selection list as if they were
 * candidate words. Both public functions pass their text to TextWords, which cuts it into entries
 * and gives each a lower probability than the last. Settings first go through SettingsLines, which
 * packs short labelled items into a line and hands it on when the next item would not fit. The
 * last line needs a flush of its own. Neither function adds anything if _LUMAWPrimaryLangIsNot17
 * returns false.
 */
#include "sellist/diagnostic_words.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/fixed_list.h"
#include "base/saturate.h"
#include "base/scoped.h"
#include "candidates/add_word.h"
#include "candidates/storage.h"
#include "core/touch_model.h"
#include "language/traits.h"
#include "lum/symbols.h"
#include "sellist/gather.h"

namespace zo {
namespace {

constexpr float kFirstWordProbability = 1000.0f;
constexpr uint16_t kSequenceLength = 32;  // shorter words are padded to the length of the input
constexpr size_t kTextCapacity = 100;
constexpr uint16_t kStatusLineCapacity = 200;

// Puts texts into the list as words. Each is a little less likely than the one before, to keep them in order.
class TextWords {
 public:
  explicit TextWords(LUMAWEngineInfo& engine) : engine_{engine} {}

  void _LUMAWSelLstAddTextWords(SymbView text) {
    LUMAWSharedInfo& shared = *engine_.pShared;
    // The prefix length is zero while the texts are added, since they stand alone and continue no
    // earlier word.
    const ScopedValue noPrefix{activeList(shared).sPrefixWord.wWordLen, 0};
    while (!text.empty()) {
      // The candidate may hold just the front of a long text; the rest goes into further entries.
      // The first gets 1000, the next 999 and so on.
      LUMAWPrivWordInfo word = ownCandidate(shared, text, LUMAW_SOURCE_DIAGNOSTIC, probability_--);
      // The text is shortened before the padding, while wWordLen still counts only symbols taken
      // from it. A word of 10 symbols then gets 22 blanks, and one of 32 or more gets none.
      text.remove_prefix(word.wWordLen);
      while (word.wWordLen < kSequenceLength) word.awWord[word.wWordLen++] = u' ';
      openSearchWindow(shared);
      _LUMAWSelLstAddWord(engine_, word, word.wWordLen, kPassPlain);
    }
  }

 private:
  LUMAWEngineInfo& engine_;
  float probability_ = kFirstWordProbability;
};

// Gathers items into lines of about a word's length.
class SettingsLines {
 public:
  explicit SettingsLines(TextWords& words) : words_{words} {}

  // `room` is what the item must find left on the line, or else start the next.
  void item(size_t room, SymbView label, std::initializer_list<LUMSYMB> value = {}) {
    // The check relies on the caller's figure and does not measure the label and value.
    if (line_.size() + room > kMaxWordLength) flush();
    for (const LUMSYMB symb : label) line_.push(symb);
    for (const LUMSYMB symb : value) line_.push(symb);
    line_.push(u' ');
  }

  void flush() {
    // An empty line adds no entry and uses up no probability, because the loop over the text never
    // starts.
    words_._LUMAWSelLstAddTextWords({line_.data(), line_.size()});
    line_.clear();
  }

 private:
  TextWords& words_;
  FixedList<LUMSYMB, kTextCapacity> line_{};
};

// The first letter stands for true and the second for false, so `letters` needs at least two.
LUMSYMB either(bool condition, SymbView letters) { return letters[condition ? 0 : 1]; }
LUMSYMB yesNo(bool condition) { return either(condition, u"YN"); }
// Holds for 0 to 9 only; 12 would give '<'. So tens() needs a value below 100, while ones() takes
// any.
LUMSYMB digit(uint32_t value) { return static_cast<LUMSYMB>(u'0' + value); }
LUMSYMB tens(uint32_t value) { return digit(value / 10); }
LUMSYMB ones(uint32_t value) { return digit(value % 10); }

// The last letter stands for all higher values.
template <typename Value>
LUMSYMB letterFor(Value value, SymbView letters) {
  // With "LMH?", 1 gives M, and both 3 and 9 give the question mark. `letters` must not be empty,
  // or the subtraction wraps.
  return letters[std::min(static_cast<size_t>(value), letters.size() - 1)];
}

void describeList(const LUMAWSharedInfo& shared, SettingsLines& lines) {
  const Settings& settings = shared.settings;
  const LUMWordSymbInfo& wordSymb = *shared.pWordSymbInfo;
  // The remainder keeps the number to three digits, which the STM item prints one by one: a
  // fraction of 0.25 becomes 25 and shows as 025.
  const uint32_t percent = saturate<uint32_t>(wordSymb.sPage.fProtectedFraction * 100.0f) % 1000;
  const uint32_t stemsPoint = settings.wWordStemsPoint;
  const uint32_t completionPoint = settings.wWordCompletionPoint;

  // The room counts the label, the value and the blank behind them: 5 + 5 + 1 = 11.
  lines.item(11, u"List:",
             {letterFor(settings.dwForcedBuildMode, u"ACPM?"), letterFor(settings.dwSelectionListMode, u"LMH?"), u'.',
              tens(settings.dwListSizeLimit), ones(settings.dwListSizeLimit)});
  lines.item(12, u"Bilingual:", {yesNo(shared.languages.hasSecondary())});
  lines.item(6, u"NWP:", {yesNo(settings.bNextWordPrediction)});
  lines.item(9, u"Exact:", {yesNo(shared.list.bExactInList), either(shared.list.bExactInListAsCandidate, u"LF")});
  lines.item(10, u"STM:",
             {yesNo(_LUMSmartTouchIsActive(wordSymb)), u'.', digit(percent / 100), tens(percent % 100), ones(percent)});
  lines.item(10, u"AAppend:", {yesNo(shared.list.bAutoAppendInList)});
  lines.item(10, u"Stems:", {yesNo(settings.bDBStems), tens(stemsPoint), ones(stemsPoint)});
  lines.item(13, u"Comps:",
             {yesNo(settings.bDBCompletion), tens(completionPoint), ones(completionPoint), u'.', u'x', u'x'});
  lines.item(8, u"NLock:", {yesNo(wordSymb.dwStateBits & kStateNextLocking)});
  lines.item(8, u"PSort:", {yesNo(settings.bPostSort)});
}

void describeSources(const LUMAWEngineInfo& engine, SettingsLines& lines) {
  const Settings& settings = engine.pShared->settings;
  const uint32_t filter = settings.dwSpellCorrSearchFilter;
  // kFilterNone is tested before the single bits and shows as "-U". Otherwise one bit picks 1 or 2
  // and the other X or R, so both bits set give "1X".
  const LUMSYMB filterKeys = filter == kFilterNone ? u'-' : either(filter & kFilterFirstKey, u"12");
  const LUMSYMB filterKind = filter == kFilterNone ? u'U' : either(filter & kFilterExact, u"XR");

  lines.item(7, u"QUDB:", {digit(settings.bUDBDelayedReorderTyped), digit(settings.bUDBDelayedReorderScanned)});
  lines.item(11, u"SPC:",
             {letterFor(settings.dwSpellCorrectionMode, u"NER"), filterKeys, filterKind, u'.', u'x', u'x'});
  lines.item(6, u"UAS:", {yesNo(settings.bUserDefinedAutoSubstitution)});
  lines.item(6, u"LAS:", {yesNo(settings.bLdbAutoSubstitution)});
  // This tells whether the engine holds a conversion function, not how a setting stands.
  lines.item(7, u"OTFM:", {yesNo(engine.pfConvertSymb != nullptr)});
  lines.item(6, u"ALS:", {yesNo(settings.bActiveLanguageSwitch)});
  // One letter for each store, a capital if it is enabled: "LdCram" means that only the first and
  // third are on.
  lines.item(9, u"DB:",
             {either(settings.bLdbEnabled, u"Ll"), either(settings.bDlmEnabled, u"Dd"),
              either(settings.bCdbEnabled, u"Cc"), either(settings.bRudbEnabled, u"Rr"),
              either(settings.bAsdbEnabled, u"Aa"), either(settings.bMdbEnabled, u"Mm")});
  lines.item(5, u"CBP:", {yesNo(settings.bContextBasedPrediction)});
}

void describeBuild(const Settings& settings, SettingsLines& lines) {
  lines.item(6, u"DBG:?");
  lines.item(6, u"XDBG:N");
  lines.item(7, u"STDLIB:Y");
  lines.item(9, u"DLDB:Y");
  // The only item here that depends on a setting: a dash if bSpmScoring is set, else a blank.
  lines.item(7, u"TRACE:3.41", {either(settings.bSpmScoring, u"- ")});
}

}  // namespace

void _LUMAWSelLstAddSettingsInfo(LUMAWEngineInfo& engine) {
  if (!_LUMAWPrimaryLangIsNot17(engine)) return;
  // One object serves all the texts, so the probability keeps falling from the versions through
  // the settings lines and the entries keep this order.
  TextWords words{engine};
  std::array<LUMSYMB, kTextCapacity> version{};
  uint16_t length = 0;
  // A status other than zero leaves the text out. The buffer is used again for the next version,
  // which is possible because the words have been added by then.
  if (!LUMGetCodeVersion(version.data(), kTextCapacity, &length)) {
    words._LUMAWSelLstAddTextWords({version.data(), length});
  }
  if (!LUMAWLdbGetVersion(&engine, version.data(), kTextCapacity, &length)) {
    words._LUMAWSelLstAddTextWords({version.data(), length});
  }
  words._LUMAWSelLstAddTextWords({engine.wordSymb().sKdbVersion.data(), engine.wordSymb().wKdbVersionLen});

  SettingsLines lines{words};
  describeList(*engine.pShared, lines);
  describeSources(engine, lines);
  describeBuild(engine.pShared->settings, lines);
  lines.flush();
}

void _LUMAWSelLstAddMagicString(LUMAWEngineInfo& engine) {
  if (!_LUMAWPrimaryLangIsNot17(engine)) return;
  std::array<LUMSYMB, kStatusLineCapacity> statusLine{};
  uint16_t length = 0;
  _LUMAW_DLM_GetMagicString(&engine, statusLine.data(), kStatusLineCapacity, &length);
  // The length starts at 0, so if the call writes nothing, no entry is added. This new TextWords
  // counts down from 1000 again.
  TextWords{engine}._LUMAWSelLstAddTextWords({statusLine.data(), length});
}

}  // namespace zo

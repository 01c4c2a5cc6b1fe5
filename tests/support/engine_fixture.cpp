/*
 * Lets tests drive the engine with a host whose databases and words are held in memory. The engine
 * calls back for an image or a host word with nothing but its handle, which leads to the
 * TestEngine that owns the data. Data must therefore be stored before the call that makes the
 * engine ask for it. Input goes in as exact symbols or as simulated key hits, and the resulting
 * list can be read back or replaced by a prepared one.
 */
#include "support/engine_fixture.h"

#include "base/symbols.h"
#include "candidates/storage.h"

namespace zo::test {
namespace {

// The spaces at the ends and between rows give each letter something on both sides, and stop a
// neighbour from being taken out of another row.
constexpr SymbView kQwertyRows = u" qwertyuiop asdfghjkl zxcvbnm ";
constexpr uint8_t kHitWeight = 200;
constexpr uint8_t kNeighbourWeight = 20;

// Valid only for a handle that is part of a TestEngine::Handle, since the cast is not checked.
TestEngine& hostOf(LUMAWEngineInfo* handle) { return *static_cast<TestEngine::Handle*>(handle)->host; }

ShiftState shiftFor(LUMSYMB symb) { return _LUM_SymIsUpper(symb, 0) ? ShiftState::Shift : ShiftState::None; }

LUMStatus nextHostWord(LUMAWEngineInfo* handle, uint32_t, uint16_t, uint16_t maxLength, LUMSYMB* word, uint16_t* length,
                       uint32_t* index) {
  const Words& words = hostOf(handle).hostWords;
  // The index is the engine's place in the list, moved on by each word; the error status marks the
  // end.
  if (*index >= words.size()) return LUMSTATUS_ERROR;
  *length = static_cast<uint16_t>(words[(*index)++].copy(word, maxLength));
  return LUMSTATUS_NONE;
}

}  // namespace

TestEngine::TestEngine() {
  EXPECT_EQ(LUMAWSysInit(&engine, &shared, &wordSymb, 1, kMaxListSize, 0), LUMSTATUS_NONE);
  EXPECT_EQ(LUMAWLdbInit(&engine, readImage), LUMSTATUS_NONE);
}

void TestEngine::useLanguage(const writer::Language& language) {
  images[language.ldbNum] = writer::writeImage(language);
  EXPECT_EQ(LUMAWLdbInit(&engine, readImage), LUMSTATUS_NONE);  // forgets lookups in an earlier image
  EXPECT_EQ(LUMAWLdbSetLanguage(&engine, language.ldbNum, 0), LUMSTATUS_NONE);
}

void TestEngine::useLanguages(const writer::Language& primary, const writer::Language& secondary) {
  // Stored before the primary is set up, so both images are there when the pair is chosen.
  images[secondary.ldbNum] = writer::writeImage(secondary);
  useLanguage(primary);
  EXPECT_EQ(LUMAWLdbSetLanguage(&engine, primary.ldbNum, secondary.ldbNum), LUMSTATUS_NONE);
}

LUMStatus TestEngine::readImage(LUMAWEngineInfo* handle, const uint8_t** data, uint32_t* size) {
  TestEngine& host = hostOf(handle);
  // Counts failed lookups too.
  ++host.imageReads;
  const auto image = host.images.find(handle->pShared->languages.dwCurrentLdbNum);
  const bool found = image != host.images.end();
  *data = found ? image->second.data() : nullptr;
  *size = found ? static_cast<uint32_t>(image->second.size()) : 0;
  return found ? LUMSTATUS_NONE : LUMSTATUS_READ_DB_FAIL;
}

void TestEngine::useHostWords(Words words) {
  hostWords = std::move(words);
  EXPECT_EQ(LUMAWRegisterMDB(&engine, nextHostWord), LUMSTATUS_NONE);
}

void TestEngine::type(SymbView text, uint8_t shown) {
  for (const LUMSYMB symb : text) {
    EXPECT_EQ(LUMAddExplicitSymb(&wordSymb, symb, 0, shiftFor(symb), shown), LUMSTATUS_NONE);
  }
}

void TestEngine::press(const std::vector<WeightedSymb>& symbs, ShiftState shift, uint8_t shown) {
  std::u16string letters;
  std::vector<uint8_t> weights;
  for (const auto& [symb, weight] : symbs) {
    letters += symb;
    weights.push_back(weight);
  }
  const auto count = static_cast<uint32_t>(symbs.size());
  EXPECT_EQ(LUMAddCustomSymbolSet(&wordSymb, letters.data(), weights.data(), count, 0, shift, shown), LUMSTATUS_NONE);
}

void TestEngine::tap(SymbView text) {
  for (const LUMSYMB symb : text) {
    const LUMSYMB letter = _LUM_SymToLower(symb, 0);
    std::vector<WeightedSymb> symbs{{letter, kHitWeight}};
    // Typing s gives s with 200 and a and d with 20 each, while q has only w beside it. A space
    // must be excluded because it is found at 0, where key - 1 would wrap.
    if (const size_t key = kQwertyRows.find(letter); key != SymbView::npos && letter != u' ') {
      for (const LUMSYMB neighbour : {kQwertyRows[key - 1], kQwertyRows[key + 1]}) {
        if (neighbour != u' ') symbs.push_back({neighbour, kNeighbourWeight});
      }
    }
    press(symbs, shiftFor(symb));
  }
}

std::u16string TestEngine::exactWord() {
  LUMSimpleWord word{};
  LUMGetExactWord(&wordSymb, &word, nullptr, nullptr);
  return std::u16string{word.text()};
}

void TestEngine::showList(const Words& words) {
  LUMAWSelLstInfo& shown = list();
  // Starts the list anew, so the entries grown below replace the earlier ones.
  shown.dwCount = 0;
  for (const std::u16string& word : words) {
    const uint32_t position = growList(shown);
    shown.pdwOrder[position] = position;
    shown.at(position) = freshCandidate(word);
  }
  shared.list.dwDefaultIndex = 0;
  shared.changes = {};
}

Words TestEngine::listWords() {
  Words words;
  for (size_t i = 0; i < list().dwCount; ++i) words.emplace_back(list().at(i).word());
  return words;
}

const LUMAWPrivWordInfo* TestEngine::findListed(SymbView word) {
  for (size_t i = 0; i < list().dwCount; ++i) {
    if (list().at(i).word() == word) return &list().at(i);
  }
  return nullptr;
}

const LUMAWPrivWordInfo& TestEngine::entry(SymbView word) {
  // Static, because the reference returned for a missing word must outlive the call. The test is
  // marked as failed but goes on.
  static const LUMAWPrivWordInfo kMissing{};
  if (const LUMAWPrivWordInfo* listed = findListed(word)) return *listed;
  ADD_FAILURE() << "not listed: " << narrow(word);
  return kMissing;
}

}  // namespace zo::test

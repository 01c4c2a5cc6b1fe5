// The engine's own API in any order, for what the facade never asks of it: the dictionary and the context store in
// place of the learned model, host categories, multitap, two keyboards, post-shift, and every setting.
//
//   | stores:1 | languages:2 | keyboards:1 | call:1 arguments ... | call:1 arguments ... | ...
#include <random>
#include <tuple>

#include "base/record.h"
#include "fuzz/sound_model.h"
#include "fuzz/store_fuzzing.h"
#include "lum/keyboard.h"
#include "support/keyboard.h"

namespace zo::fuzz {
namespace {

// Each input becomes a sequence of up to 100 engine calls on one long-lived Host, which is both
// the stores under test and the reader of the input. After a reset and a choice of languages and
// keyboards, one byte picks an entry of kCalls, and the chosen function draws its own arguments
// from the bytes that follow. The calls share the host's count and defaultIndex, which buildList
// refreshes and later calls use as they were left. Most statuses are ignored; what must hold is
// checked in buildList and, after the last call, in requireSoundStores.
constexpr int kMaxCalls = 100;

// The languages hold the first kListedWords.
constexpr SymbView kWords[] = {u"the",  u"to",   u"cat",  u"car",       u"a",     u"I",      u"house", u"boat",
                               u"it's", u"its",  u"York", u"café",      u"US",    u"e-mail", u"l'eau", u"tomorrow",
                               u"zorp", u"Blip", u"brb",  u"houseboat", u"cat's", u"thecat", u"42",    u"a.b@c"};
// The words from "zorp" on are in no language, so typing them gives the engine words that its
// languages do not list.
constexpr size_t kListedWords = 16;
constexpr SymbView kSymbols = u"abcdehiorstu .,'-?@\n1ATéßİ";

constexpr LdbNum kGerman = 0x0107;
constexpr LdbNum kTurkish = 0x011F;
// The 0 must stay last: the Host writes images for the first four only, while setLanguages may
// pick any of the five.
constexpr LdbNum kLanguages[] = {TestEngine::kEnglish, TestEngine::kFrench, kGerman, kTurkish, 0};

constexpr uint32_t kEnglishPad = 0x0409;
constexpr uint32_t kFrenchPad = 0x040C;
constexpr std::pair<uint32_t, uint32_t> kKeyboards[] = {
    {kEnglishKeyboard, 0}, {kEnglishKeyboard, kFrenchKeyboard}, {kEnglishPad, 0}, {kEnglishPad, kFrenchPad}};

constexpr LUMAWGDBWord kSpecialWords[] = {{3, 0, 7, {u'c', u'a', u'r'}}};

// Every language has the words and the two substitutions. Beyond that English alone has n-grams,
// French a class model and German compounds, and Turkish has nothing more, so the choice of
// languages decides which of these the engine meets.
writer::Language languageOf(LdbNum number) {
  writer::Language language{.ldbNum = number, .words = {kWords, kWords + kListedWords}};
  language.substitutions = {{u"brb", u"be right back"}, {u"i", u"I"}};
  if (number == TestEngine::kEnglish) {
    language.ngrams = {.contexts = {{{u"."}, {{0, -1}}, -1}, {{u"the"}, {{2, -1}}, -2}, {{u"the", u"cat"}, {{1, -1}}}}};
  } else if (number == TestEngine::kFrench) {
    language.classModel = writer::ClassModel{.classes = {1, 1, 2, 2}, .classLogProbs = {{{1, 2}, -1}}};
  } else if (number == kGerman) {
    language.compounds = {.wordCodes = {kListedWords, {{0, 5}, {1, 3}}},
                          .endings = {{u"boat", {{1, 3}}}, {u"s", {{1, 2}}}}};
  }
  return language;
}

// In the size of the other pages, with keys for multitap and one of each other type.
TestPage phonePad(const std::u16string& firstLetters) {
  const Words symbols{u".,'-@1", firstLetters, u"defé", u"ghiı", u"jkl", u"mno",
                      u"pqrsß",  u"tuv",       u"wxyz", u"012",  u".co", u" "};
  constexpr KeyType kLastRow[] = {KeyType::NonLetter, KeyType::Sequence, KeyType::Function};
  // The rows only provide twelve keys in place; the loop below replaces their letters.
  TestPage page = pageOfRows({u"abc", u"abc", u"abc", u"abc"}, 100, 30);
  for (size_t index = 0; index < symbols.size(); ++index) {
    TestKey& key = page.keys[index];
    // The first nine keys are Exact. Indexes 9, 10 and 11 take the three types of kLastRow in
    // order, so ".co" at index 10 becomes the Sequence key. The order of the symbols above
    // therefore decides the types.
    key.type = index < 9 ? KeyType::Exact : kLastRow[index - 9];
    key.symbs = symbols[index];
    if (key.type == KeyType::Exact) key.multitap = key.symbs;
  }
  return page;
}

// Takes its arguments from the input. It is built once, since new memory is slow under the address sanitizer.
class Host : public TestStores, public Dealer {
 public:
  Host() : Dealer{{}} {
    for (const LdbNum number : std::span{kLanguages}.first(4)) images[number] = writeImage(languageOf(number));
    const TestPage symbols = pageOfRows({u"1234567890", u"@-'., ab", u"?!é"});
    keyboard.define(kEnglishKeyboard, {pageOfRows({u"qwertyuiop", u"asdfghjkl'", u"zxcvbnm., "}), symbols});
    keyboard.define(kFrenchKeyboard, {pageOfRows({u"azertyuiop", u"qsdfghjklm", u"wxcvbné., "}), symbols});
    keyboard.define(kEnglishPad, {phonePad(u"abc"), phonePad(u"cba")});
    keyboard.define(kFrenchPad, {phonePad(u"abcàç"), phonePad(u"cba")});
  }

  // The host outlives each input, so whatever a call can change has to be put back here, or a
  // finding would depend on the inputs before it. The language images and keyboard definitions
  // from the constructor stay.
  void start(std::span<const uint8_t> input) {
    // Assigns only the Dealer base, which gives the host new input and leaves its other parts
    // alone.
    static_cast<Dealer&>(*this) = Dealer{input};
    clearRecord(wordSymb);
    // The list size comes from the parity of the input's length, so it costs no byte: an input of
    // 201 bytes gets kMaxListSize, one of 200 kMinListSize.
    LUMAWSysInit(&engine, &shared, &wordSymb, /*reset=*/1, input.size() % 2 ? kMaxListSize : kMinListSize, 0);
    LUMAWLdbInit(&engine, readImage);
    LUMKDB_Init(keyboard.info(), &wordSymb, kEnglishPad, 0, 0, 0, TestKeyboard::load, nullptr, &keyboard);
    keyboard.loads.clear();
    dictionary = substitutions = context = {};
    count = defaultIndex = 0;

    // A first byte of 2, 5, 8 and so on chooses the learned model. Two out of three values choose
    // the dictionary and the context store instead, and the two kinds are not attached together.
    usesModel = u8() % 3 == 2;
    if (usesModel) {
      LUMAWDLMInit(&engine, model_.data(), LUMAWDLMGetDataSize());
      // The model's memory is kept from one input to the next and is not cleared here by hand,
      // hence the reset after the init.
      LUMAWDLMReset(&engine);
    } else {
      attachDictionary();
      attachContext();
    }
    attachSubstitutions();
    useHostWords({u"www.", u"Blip", u"to be"});
  }

  const auto& among(const auto& choices) { return choices[u8() % std::size(choices)]; }
  uint8_t flag() { return u8() % 2; }
  uint8_t small() { return u8() % 6; }
  // Reads one byte or two: an even byte means the current default, while an odd one is followed by
  // a second that gives 0 to 5. That number is not fitted to the list, so it may lie past its end.
  uint8_t index() { return u8() % 2 ? small() : defaultIndex; }
  // Stretches a byte over 0 to 318, since 255 * 5 / 4 is 318 in whole numbers.
  uint16_t place() { return static_cast<uint16_t>(u8() * 5 / 4); }
  uint16_t category() { return 256 + small(); }
  // Bytes below 0xF0 are followed by a pick from kSymbols; the other sixteen values lead to any
  // 16-bit unit, unpaired surrogates included.
  LUMSYMB symbol() { return u8() < 0xF0 ? among(kSymbols) : u16(); }
  ShiftState shift() { return static_cast<ShiftState>(u8() % 3); }

  std::u16string word() {
    const uint8_t choice = u8();
    // Most bytes name a word of the table: 26 gives 26 % 24 = 2, "cat".
    if (choice < 0xE0) return std::u16string{kWords[choice % std::size(kWords)]};
    // Bytes from 0xE0 to 0xFB spell 0 to 7 units, so 0xE3 spells three. From 0xFC on, another byte
    // sets a length of up to kMaxWordLength + 1, one more than a word may have. Callers must
    // expect an empty word too.
    std::u16string spelled(choice < 0xFC ? choice % 8 : u8() % (kMaxWordLength + 2), 0);
    for (LUMSYMB& unit : spelled) unit = among(kSymbols);
    return spelled;
  }
  // Gives up to five words, and no text at all when small() is 0. The empty gap runs two words
  // together, and the last word is followed by a gap as well.
  std::u16string phrase() {
    constexpr SymbView kGaps[] = {u" ", u" ", u". ", u",", u"\n", u""};
    std::u16string text;
    for (int words = small(); words > 0; --words) text += word(), text += among(kGaps);
    return text;
  }

  TestKeyboard keyboard{wordSymb};
  bool usesModel = false;
  uint8_t count = 0;  // of the list

 private:
  Input model_ = Input(LUMAWDLMGetDataSize());
};

// Replaces the list and, with it, the count and default index that later calls use. Every entry is
// then read back, so that a bad length shows at the build that caused it and not some calls later.
void buildList(Host& host) {
  uint16_t specialWord = 0;
  LUMAWSelLstBuild(&host.engine, &host.count, &host.defaultIndex, &specialWord);
  for (uint8_t index = 0; index < host.count; ++index) {
    LUMAWWordInfo* word = nullptr;
    require(LUMAWSelLstGetWord(&host.engine, &word, index) == LUMSTATUS_NONE, "a new list can be read");
    require(word->wWordLen <= kMaxWordLength && word->wCompletionLen <= word->wWordLen, "an entry is a word");
    LUMAWShouldRemoveSpaceBeforeWord(&host.engine, index);
  }
  LUMSimpleWord shown{};
  uint8_t notDefault = 0;
  LUMAWSelLstGetInlineWord(&host.engine, &shown, &notDefault);
}

void pressWord(Host& host) {
  for (const LUMSYMB letter : host.word()) {
    // A status other than zero means that the keyboard did not take the letter, which is then
    // added as an explicit symbol so that the word still gets its letter.
    if (LUMKDB_ProcessKeyBySymbol(host.keyboard.info(), letter, 0, host.defaultIndex, &host.keyboard.functionKey, 0)) {
      LUMAddExplicitSymb(&host.wordSymb, letter, 0, ShiftState::None, host.defaultIndex);
    }
    // Built after every letter, since the next one is entered with the default index of this list.
    buildList(host);
  }
}

void draw(Host& host, const Samples& corners) {
  if (corners.empty()) return;
  const Samples samples = sampleLines(corners, 15);
  uint8_t accept = 0;
  // Asked before the trace is processed, as the call's name demands; the answer is not used.
  LUMKDB_ShouldAutoAcceptBeforeTrace(host.keyboard.info(), samples.data(), static_cast<uint32_t>(samples.size()),
                                     &accept);
  host.keyboard.trace(samples, host.defaultIndex);
  buildList(host);
}

// The path runs through the centre of every key on the current page that holds the letter. On a
// pad "c" is on both "abc" and ".co" and adds two corners, while a letter that no key holds adds
// none.
void drawWord(Host& host) {
  Samples corners;
  for (const LUMSYMB letter : host.word()) {
    for (const LUMKDBKey& key : host.keyboard.page().keys()) {
      if (key.symbs().find(letter) != SymbView::npos) corners.push_back({key.dwCentreX, key.dwCentreY});
    }
  }
  draw(host, corners);
}

void scribble(Host& host) {
  Samples corners(host.small());
  // Braces fix the order of the two reads: x first, from 0 to 318, then y, halved to at most 159.
  for (LUMTracePoint_s& corner : corners) corner = {host.place(), host.place() / 2u};
  draw(host, corners);
}

void commit(Host& host) {
  const uint8_t index = host.index();
  LUMAWWordInfo* entry = nullptr;
  // The text is copied before the selection and the clearing of the input, because the entry
  // belongs to the engine. An index past the list leaves the word empty, and the calls below still
  // go ahead with it.
  const std::u16string word{LUMAWSelLstGetWord(&host.engine, &entry, index) ? u"" : entry->word()};
  LUMAWSelLstSelWord(&host.engine, index, host.flag());
  LUMAWNoteWordDone(&host.engine, word.data(), lengthOf(word), lengthOf(word));
  host.clearInput();
  // Without a new list, count and defaultIndex would still describe the word just committed.
  buildList(host);
}

// The text is joined from three parts so that the start and length passed for the word are exact.
// The engine's answer replaces the host's count and default index, as a build does.
void reselect(Host& host) {
  const std::u16string before = host.phrase();
  const std::u16string word = host.word();
  const std::u16string text = before + word + host.phrase();
  uint8_t best = 0;
  uint8_t wasDefault = 0;
  uint8_t fromHistory = 0;
  LUMAWSmartReselect(&host.engine, host.keyboard.info(), text.data(), lengthOf(text), lengthOf(before), lengthOf(word),
                     &host.count, &host.defaultIndex, &best, &wasDefault, &fromHistory);
}

void scanForWords(Host& host) {
  const std::u16string text = host.phrase();
  const uint16_t length = lengthOf(text);
  LUMAWScanBufForCustomWords(&host.engine, text.data(), length, 0, length - 1, 1, host.flag());
}

void scanForSlips(Host& host) {
  const std::u16string text = host.phrase();
  const LUMSYMB* start = nullptr;
  LUMAWScanBufForNextSpellCorrection(&host.engine, text.data(), text.data(), lengthOf(text), &host.count, &start,
                                     nullptr, nullptr);
}

void replaceWord(Host& host) {
  const std::u16string text = host.phrase();
  const std::u16string word = host.word();
  const uint8_t start = host.u8() % 32;
  // Start, at most 31, and the old length, at most 5, are not fitted to the text, so the range may
  // reach beyond its end.
  LUMAWNoteWordChanged(&host.engine, text.data(), lengthOf(text), start, host.small(), nullptr, word.data(),
                       lengthOf(word));
}

void addCategoryWord(Host& host) {
  // Each argument gets a statement of its own because C++ leaves the order in which a call's
  // arguments are evaluated open. With two reads inside one call, the same input could mean
  // different things under different compilers.
  const uint16_t id = host.category();
  const std::u16string before = host.phrase();
  const std::u16string word = host.word();
  const uint8_t order = host.small();
  const uint8_t count = host.u8();
  // The category is described first, so that the prediction below names an id that the model has
  // been told of.
  LUMAWDLMAddCategoryInfo(&host.engine, id, 1, host.small(), 1, u"Name", 4, nullptr, 0);
  LUMAWDLMAddCategoryPrediction(&host.engine, id, languageId(TestEngine::kEnglish), order, before.data(),
                                lengthOf(before), word.data(), lengthOf(word), count, host.small());
}

void addSubstitution(Host& host) {
  const std::u16string shortcut = host.word();
  host.addEntry(shortcut, host.phrase());
}

void damageContextStore(Host& host) {
  // A run with the learned model has no context store attached, so there is no image to damage.
  if (host.usesModel) return;
  // Half of the flags aim at the first six bytes, which a random offset into the whole image would
  // seldom hit.
  const size_t offset = host.flag() ? host.small() : host.u16();
  host.context.image[offset % host.context.image.size()] = host.u8();
  host.attachContext();
}

void setLanguages(Host& host) {
  const LdbNum primary = host.among(kLanguages);
  LUMAWLdbSetLanguage(&host.engine, primary, host.among(kLanguages));
}

void setKeyboards(Host& host) {
  const auto [first, second] = host.among(kKeyboards);
  host.keyboard.select(first, second);
}

void toggleSetting(Host& host) {
  using Setter = LUMStatus (*)(LUMAWEngineInfo*);
  // Only settings whose set and clear take nothing but the engine fit here; those with arguments
  // are in kCalls. One byte picks the row modulo 18, so 20 gives row 2, auto space, and a second
  // byte chooses set when odd and clear when even. A change in the number or order of rows changes
  // what saved inputs do.
  static constexpr std::pair<Setter, Setter> kSettings[] = {
      {LUMAWSetPostSort, LUMAWClearPostSort},
      {LUMAWSetSpmScoring, LUMAWClearSpmScoring},
      {LUMAWSetAutoSpace, LUMAWClearAutoSpace},
      {LUMAWSetSpaceSegmentation, LUMAWClearSpaceSegmentation},
      {LUMAWSetDBStems, LUMAWClearDBStems},
      {LUMAWSetDBCompletion, LUMAWClearDBCompletion},
      {LUMAWSetContextBasedPrediction, LUMAWClearContextBasedPrediction},
      {LUMAWSetContextBasedPredictionManualMode, LUMAWClearContextBasedPredictionManualMode},
      {LUMAWSetUserDefinedAutoSubstitution, LUMAWClearUserDefinedAutoSubstitution},
      {LUMAWSetLDBAutoSubstitution, LUMAWClearLDBAutoSubstitution},
      {LUMAWSetExpandAutoSubstitutions, LUMAWClearExpandAutoSubstitutions},
      {LUMSetDownshiftDefault, LUMClearDownshiftDefault},
      {LUMSetDownshiftAllLDBWords, LUMClearDownshiftAllLDBWords},
      {LUMAWSetActiveLanguageSwitch, LUMAWClearActiveLanguageSwitch},
      {LUMAWSetFastAdaptation, LUMAWClearFastAdaptation},
      {LUMAWSetIncrementalBuilds, LUMAWClearIncrementalBuilds},
      {LUMAWSetNiceLatency, LUMAWClearNiceLatency},
      {LUMAWSetAutoAppendInList, LUMAWClearAutoAppendInList},
  };
  const auto [set, clear] = host.among(kSettings);
  (host.flag() ? set : clear)(&host.engine);
}

// The record that a function of the API takes first.
template <typename Record, typename... Rest>
Record* recordFor(LUMStatus (*)(Record*, Rest...), Host& host) {
  // Finds the record by its type, which works because each of the three pointer types occurs once
  // in the tuple. A function that takes some other record first fails to compile.
  return std::get<Record*>(
      std::tuple<LUMAWEngineInfo*, LUMWordSymbInfo*, LUMKDBInfo*>{&host.engine, &host.wordSymb, host.keyboard.info()});
}

// The arguments are dealt from left to right.
template <auto kFunction, auto... kArguments>
void with(Host& host) {
  // The braces are what guarantees the order, as an ordinary call would not. For LUMDeleteSymbs
  // with two small arguments, the first byte becomes the first argument and the second byte the
  // second.
  std::apply(kFunction, std::tuple{recordFor(kFunction, host), (host.*kArguments)()...});
}

template <auto kFunction, auto kText>
void withText(Host& host) {
  // Held in a local so that the pointer and the length come from the same text, which lives until
  // the call returns.
  const std::u16string text = (host.*kText)();
  kFunction(&host.engine, text.data(), lengthOf(text));
}

using Call = void (*)(Host&);

// The fold over the comma runs the steps strictly in order. Pairing an input call with buildList
// refreshes the list at once, whereas the same call listed alone leaves the old count and default
// index for whatever comes next.
template <Call... kSteps>
void inTurn(Host& host) {
  (kSteps(host), ...);
}

// Key numbers go up to 31, past the twelve keys of a pad, so presses of keys that do not exist are
// tried too.
void press(Host& host) { host.keyboard.press(host.u8() % 32, host.defaultIndex); }

void tap(Host& host) {
  const uint16_t x = host.place();
  host.keyboard.tap(x, host.place() / 2, host.defaultIndex);
}

void addSymbol(Host& host) {
  const LUMSYMB symbol = host.symbol();
  LUMAddExplicitSymb(&host.wordSymb, symbol, 0, host.shift(), host.defaultIndex);
}

void addSymbolSet(Host& host) {
  const std::u16string symbols = host.word();
  // One byte serves as the weight of every symbol in the set. An empty word gives an empty set.
  const Input weights(symbols.size(), host.u8());
  LUMAddCustomSymbolSet(&host.wordSymb, symbols.data(), weights.data(), lengthOf(symbols), 0, host.shift(),
                        host.defaultIndex);
}

// The saved findings name calls by their place here: add new ones at the end.
constexpr Call kCalls[] = {
    inTurn<pressWord, commit>,
    inTurn<drawWord, commit>,
    pressWord,
    drawWord,
    scribble,
    inTurn<press, buildList>,
    inTurn<tap, buildList>,
    inTurn<addSymbol, buildList>,
    inTurn<with<LUMClearOneSymb>, buildList>,
    press,
    tap,
    addSymbol,
    buildList,
    commit,
    reselect,
    scanForWords,
    scanForSlips,
    replaceWord,
    addCategoryWord,
    addSubstitution,
    setLanguages,
    setKeyboards,
    toggleSetting,
    inTurn<addSymbolSet, buildList>,
    [](Host& host) { LUMAWSelLstPostShift(&host.engine, host.small(), &host.count, &host.defaultIndex); },
    [](Host& host) { LUMAWGDBInit(&host.engine, kSpecialWords, std::size(kSpecialWords)); },
    [](Host& host) { LUMAWSetCustomTermPuncts(&host.engine, u"-a.'@", host.small()); },
    withText<LUMAWFillContextBuffer, &Host::phrase>,
    withText<LUMAWUDBAddWord, &Host::word>,
    withText<LUMAWUDBDeleteWord, &Host::word>,
    withText<LUMAWASDBDeleteEntry, &Host::word>,
    with<LUMClearOneSymb>,
    with<LUMClearAllSymbs>,
    with<LUMDeleteSymbs, &Host::small, &Host::small>,
    with<LUMSetShift>,
    with<LUMSetCapsLock>,
    with<LUMSetUnShift>,
    with<LUMSetNextLocking>,
    with<LUMSetCapsGesture>,
    with<LUMSetShiftGesture>,
    with<LUMSetFreeSymbols, &Host::small>,
    with<LUMSetFreeDoubleLetters, &Host::small>,
    with<LUMKDB_SetMultiTapMode, &Host::flag, &Host::flag>,
    with<LUMKDB_SetAmbigMode, &Host::flag, &Host::flag>,
    with<LUMKDB_SetPageNum, &Host::flag, &Host::flag>,
    with<LUMKDB_SetRegionalMode>,
    with<LUMKDB_SetDiscreteMode>,
    with<LUMKDB_TimeOut>,
    with<LUMKDB_NextDiacritic>,
    with<LUMKDB_SetKeyboardSize, &Host::place, &Host::place>,
    with<LUMKDB_SetKeyboardOffset, &Host::small, &Host::u8>,
    with<LUMAWLockWord, &Host::index>,
    with<LUMAWSelLstSelWord, &Host::index, &Host::small>,
    with<LUMAWSetExactInList, &Host::small>,
    with<LUMAWSetSelectionListMode, &Host::small>,
    with<LUMAWSetAltMode, &Host::small>,
    with<LUMAWSetPrimaryFence, &Host::small>,
    with<LUMAWSetSecondaryFence, &Host::small>,
    with<LUMAWSetWordStemsPoint, &Host::small>,
    with<LUMAWSetWordCompletionPoint, &Host::small>,
    with<LUMAWSetSpellCorrectionMode, &Host::small, &Host::flag>,
    with<LUMAWSetSpellCorrectionSearchFilter, &Host::small>,
    with<LUMAWSetSpellCorrectionTraceSearchFilter, &Host::small>,
    with<LUMAWSetNextWordPrediction, &Host::flag, &Host::flag>,
    with<LUMAWClearNextWordPrediction>,
    with<LUMAWSetUDBDelayedReorder, &Host::small, &Host::small>,
    with<LUMAWSetExplicitLearning, &Host::flag, &Host::flag>,
    with<LUMAWDLMExplicitLearningAddLastWord>,
    with<LUMAWDLMSetCategoryState, &Host::category, &Host::flag>,
    with<LUMAWDLMDeleteCategory, &Host::category>,
    with<LUMAWSetCustomEmbeddedPunct, &Host::symbol>,
    with<LUMAWEnableDBs, &Host::u8>,
    with<LUMAWDisableDBs, &Host::u8>,
    with<LUMAWUDBOnlyReset>,
    with<LUMAWCDBReset>,
    damageContextStore,
};

void requireSoundStores(Host& host) {
  requireConsistent(host.substitutions, substitutionChecksum);
  // Substitutions are attached in either case and so are checked above. With the learned model the
  // other two stores were never attached, and the model is checked in their place.
  if (host.usesModel) return requireSoundModel(host.engine);
  requireConsistent(host.dictionary, dictionaryChecksum);
  require(host.context.mirror == host.context.image, "every change goes through the callback");
}

}  // namespace

// Long ones, since mutation makes inputs grow only slowly. Every other call is one of the first, which write.
std::vector<Input> seeds() {
  // Covers the entries of kCalls from the first up to reselect. It has to follow if that leading
  // group grows or shrinks.
  constexpr size_t kWritingCalls = 15;
  std::vector<Input> inputs(24, Input(200));
  // Seeded by default, so every run produces the same seeds.
  std::minstd_rand random;
  for (Input& input : inputs) {
    for (uint8_t& byte : input) {
      const size_t choices = random() % 2 ? kWritingCalls : std::size(kCalls);
      // These bytes serve as arguments too. All are below the number of calls and thus below 0xE0,
      // so in a seed word() always picks from its table and symbol() from kSymbols; the odder
      // values are left to mutation.
      byte = static_cast<uint8_t>(random() % choices);
    }
  }
  return inputs;
}

void run(std::span<const uint8_t> input) {
  // Kept for all inputs, so start() must come before anything else uses it.
  static Host host;
  host.start(input);
  setLanguages(host);
  setKeyboards(host);
  // Stops at the end of the input or after kMaxCalls, whichever comes first. The stores are
  // checked once, after the last call, so a failure there may stem from any call before it.
  for (int calls = 0; calls < kMaxCalls && !host.empty(); ++calls) host.among(kCalls)(host);
  requireSoundStores(host);
}

}  // namespace zo::fuzz

// Any calls of the facade, in any order and with any arguments, on a system that may refuse any request of the host.
// Small argument bytes stand for sensible values and large ones for hostile ones, so that a mutation mostly stays on
// the roads that lead deep into the engine.
//
//   | languages:1 | keyboard:1 | call:1 arguments ... | call:1 arguments ... | ...
//
// Whatever was refused, a restart on a system with room again brings back every word that a save acknowledged, and
// no word whose deletion was acknowledged.
#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "fuzz/facade_world.h"
#include "fuzz/sound_model.h"
#include "host/user_words.h"
#include "lum/learned_model.h"
#include "lum/word_engine.h"

namespace zo::fuzz {
namespace {

// Enough for the longest inputs, whose sessions run through many saves and restarts.
constexpr int kMaxCalls = 2000;
constexpr uint8_t kFirstHostile = 0xF0;

std::clock_t gClock;

World& world() {
  static World instance;
  return instance;
}

template <typename T, size_t kCount>
T pick(const T (&choices)[kCount], size_t number) {
  return choices[number % kCount];
}

// A text in a block of exactly its size, so that the sanitizer sees a read on either side.
class Text {
 public:
  explicit Text(SymbView units = {}) : units_{new LUMSYMB[units.size()]}, size_{static_cast<int32_t>(units.size())} {
    units.copy(units_.get(), units.size());
  }
  LUMSYMB* data() const { return units_.get(); }
  int32_t size() const { return size_; }

 private:
  std::unique_ptr<LUMSYMB[]> units_;
  int32_t size_;
};

// The application: it takes its arguments from the input, and remembers what it has written.
struct Caller : Dealer {
  using Dealer::Dealer;

  int32_t number(int sensibleValues) {
    const uint8_t byte = u8();
    if (byte < kFirstHostile) return byte % sensibleValues;
    return byte == UINT8_MAX ? static_cast<int32_t>(u32()) : static_cast<int16_t>(u16());
  }
  int32_t index() { return number(8); }
  int32_t mode() { return number(5); }
  uint8_t flag() { return static_cast<uint8_t>(number(2)); }
  int32_t x() { return number(kFirstHostile) * int64_t{2} & UINT16_MAX; }
  int32_t y() { return number(160) * int64_t{2} & UINT16_MAX; }

  LUMSYMB symbol() {
    constexpr SymbView kCommon = u"abcdefghijklmnopqrstuvwxyz .,'-?!@/_:\n\t\"()019ATIéßİı";
    const uint8_t byte = u8();
    return byte < kFirstHostile ? kCommon[byte % kCommon.size()] : u16();
  }

  std::u16string word() {
    const uint8_t byte = u8();
    constexpr uint8_t kFirstDiagnostic = 0xC0 - std::size(kDiagnosticWords);
    if (byte < kFirstDiagnostic) return std::u16string{pick(kWords, byte)};
    if (byte < 0xC0) return std::u16string{kDiagnosticWords[byte - kFirstDiagnostic]};
    if (byte >= kFirstHostile) {
      const size_t length = u8() % (kMaxWordLength + 8);
      return std::u16string(length, symbol());
    }
    std::u16string spelled(byte % 8, 0);
    for (LUMSYMB& unit : spelled) unit = symbol();
    return spelled;
  }

  std::u16string phrase() {
    constexpr SymbView kGaps[] = {u" ", u" ", u" ", u"", u". ", u", ", u"\n", u"  ", u"-", u"'", u"!) \"", u"\uFEFF"};
    const uint8_t byte = u8();
    if (byte == 0) return written;
    std::u16string text;
    for (int count = byte % 8; count > 0; --count) {
      text += word();
      text += pick(kGaps, u8());
    }
    const std::u16string once = text;
    for (int repeats = byte - kFirstHostile; repeats > 0; --repeats) text += once;
    return text;
  }

  uint32_t language() {
    const int32_t choice = number(std::size(kLanguages) + 1);
    return choice >= 1 && std::cmp_less_equal(choice, std::size(kLanguages)) ? kLanguages[choice - 1] : choice;
  }
  uint32_t keyboard() {
    const int32_t choice = number(std::size(kKeyboards) + 1);
    return choice >= 1 && std::cmp_less_equal(choice, std::size(kKeyboards)) ? kKeyboards[choice - 1] : choice;
  }

  // What the run began with, to be chosen again after a restart.
  uint8_t firstLanguages = 0;
  uint8_t firstKeyboard = 0;

  std::u16string written;
  std::u16string lastWord;
  Text checked;  // by the smart editor

  // The words of the model when a save reported success, less those that the user took back or that left the model
  // since. A word that a start on a failing system did not read stays here, since its file still holds it.
  std::set<std::u16string> known;
  // The words whose deletion a save acknowledged, until they are learned again.
  std::set<std::u16string> deleted;
  // The words of the model after the last call.
  std::set<std::u16string> shown;
  // A full model makes room by dropping its oldest words, and from then on no word is sure to last.
  bool crowded = false;
  // Set by a call that must not take any word from the model.
  bool keepsWords = false;
  std::map<std::string, Input> keptFiles;  // older copies, by name
  std::optional<Input> tamperedExport;     // what the export file held when it was last tampered with
};

// Whatever the word's case, since deleting and unlearning may ignore it.
void forget(Caller& caller, SymbView text) {
  const auto lower = [](LUMSYMB unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<LUMSYMB>(unit | 0x20) : unit;
  };
  std::u16string lowered{text};
  std::ranges::transform(lowered, lowered.begin(), lower);
  std::erase_if(caller.known, [&](std::u16string word) {
    std::ranges::transform(word, word.begin(), lower);
    return lowered.find(word) != lowered.npos;
  });
}

LUMTracePoint_s placeOf(LUMSYMB letter) {
  constexpr SymbView kRows[] = {u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"};
  constexpr uint32_t kRowStarts[] = {24, 48, 96};
  for (uint32_t row = 0; row < std::size(kRows); ++row) {
    const size_t column = kRows[row].find(static_cast<LUMSYMB>(letter | 0x20));
    if (column != SymbView::npos) return {kRowStarts[row] + 48 * static_cast<uint32_t>(column), 40 + 80 * row};
  }
  return {370, 280};  // the full stop
}

void tapWord(Caller& caller) {
  for (const LUMSYMB letter : caller.word()) Zo_ProcessTapOnly(placeOf(letter).x, placeOf(letter).y);
  Zo_BuildCandList();
}

void pressWord(Caller& caller) {
  for (const LUMSYMB letter : caller.word()) {
    if (Zo_ProcessKeyBySymbolOnly(letter, 0) != ZO_OK) Zo_AddSymbolOnly(letter, kCurrentShift);
  }
  Zo_BuildCandList();
}

void traceThrough(const Samples& corners, double spacing) {
  Samples points = corners.empty() ? corners : sampleLines(corners, spacing);
  points.resize(std::min(points.size(), gTracePoints.size()));
  Zo_ProcessTrace(points.data(), static_cast<uint32_t>(points.size()));
}

void traceWord(Caller& caller) {
  Samples corners;
  for (const LUMSYMB letter : caller.word()) corners.push_back(placeOf(letter));
  traceThrough(corners, 20);
}

void traceAnywhere(Caller& caller) {
  Samples points(caller.u8() % 16);
  for (LUMTracePoint_s& point : points) {
    point.x = static_cast<uint32_t>(caller.number(kFirstHostile)) * 2;
    point.y = static_cast<uint32_t>(caller.number(160)) * 2;
  }
  const auto isNear = [](const LUMTracePoint_s& point) { return point.x < 1000 && point.y < 1000; };
  if (caller.flag() && std::all_of(points.begin(), points.end(), isNear)) return traceThrough(points, 12);
  Zo_ProcessTrace(points.data(), static_cast<uint32_t>(points.size()));
}

// The text that choosing an entry would write.
std::u16string readCandidate(int32_t index) {
  std::array<LUMSYMB, kMaxCandidateText> text;
  Zo_IsSCWord(index);
  Zo_GetWordSrcType(index);
  int32_t length = Zo_GetSubstituteWordNew(index, text.data());
  if (length <= 0) length = Zo_GetWordByIndexNew(index, text.data());
  std::u16string word(text.data(), std::max(length, 0));
  std::erase_if(word, [](LUMSYMB unit) { return unit == u'<' || unit == u'>'; });
  return word;
}

void readList(Caller& caller) {
  caller.keepsWords = true;
  const int32_t count = Zo_GetCandWordCount();
  require(count <= int32_t{kMaxListSize}, "the list keeps to its size");
  require(count == 0 || Zo_GetActiveWordIndex() < count, "the default is in the list");
  for (int32_t index = 0; index < count; ++index) readCandidate(index);
  std::array<LUMSYMB, kMaxWordLength> exact;
  Zo_GetExactWord(exact.data());
}

void commit(Caller& caller, int32_t index) {
  caller.lastWord = readCandidate(index);
  caller.written += caller.lastWord + u" ";
  const Text word{caller.lastWord};
  Zo_NoteCandAccept(index);
  Zo_NoteWordCommit(word.data(), word.size());
  Zo_ClearAll();
}

template <void (*kEnter)(Caller&)>
void writeWord(Caller& caller) {
  kEnter(caller);
  commit(caller, Zo_GetActiveWordIndex());
}

void replaceInText(Caller& caller) {
  const Text text{caller.phrase()};
  const int32_t start = caller.number(text.size() + 1);
  const int32_t length = caller.number(16);
  const Text word{caller.word()};
  Zo_NoteWordChanged(text.data(), text.size(), start, length, word.data(), word.size());
  forget(caller, {text.data(), static_cast<size_t>(text.size())});
}

template <auto kNote>
void noteRange(Caller& caller) {
  const Text text{caller.phrase()};
  const int32_t start = caller.number(text.size() + 1);
  kNote(text.data(), text.size(), start, caller.number(16));
  forget(caller, {text.data(), static_cast<size_t>(text.size())});
}

void startCheck(Caller& caller) {
  Text text{caller.phrase()};
  host::workaround4SmartEditor_Backup();
  if (Zo_SMEinit(text.data(), text.size()) == LUMSTATUS_NONE) caller.checked = std::move(text);
}

void findError(Caller& caller) {
  uint32_t start = 0;
  uint16_t length = 0;
  uint8_t count = 0;
  uint8_t changed = 0;
  const bool found = Zo_SMEfindNextError(&start, &length, &count, &changed) == ZO_OK;
  require(!found || std::cmp_less_equal(start + length, caller.checked.size()), "a doubted word lies in the text");
  for (uint8_t index = 0; index <= count; ++index) {
    std::array<LUMSYMB, kMaxCandidateText> text;
    int32_t textLength = 0;
    Zo_SMEgetCandidate(index, text.data(), text.size(), &textLength);
  }
}

void setLanguages(Caller& caller) {
  const uint32_t first = caller.language();
  const uint32_t second = caller.language();
  world().setLanguages(first, second, caller.number(1));
}

void setKeyboards(Caller& caller) {
  const uint32_t first = caller.keyboard();
  const uint32_t second = caller.keyboard();
  const uint8_t smartTouch = caller.flag();
  Zo_SetKdb(first, second, smartTouch, static_cast<float>(caller.number(6)) / 4);
}

void addSubstitution(Caller& caller) {
  const Text shortcut{caller.word()};
  const Text expansion{caller.phrase()};
  Zo_ASDBAddWord(shortcut.data(), shortcut.size(), expansion.data(), expansion.size());
}

void listWords(Caller& caller) {
  caller.keepsWords = true;
  const Text listing{std::u16string(std::max(Zo_DLMGetWordCount(), 0) * host::kListedWordRoom, 0)};
  Zo_DLMGetWordAll(listing.data(), listing.size());
}

constexpr char kExportFile[] = "app_db/dlm_export";
constexpr char kDumpFile[] = "app_db/dlm_dump";

// Tampering with a file of the model may take back any save, and any deletion.
void forgetFile(Caller& caller, const std::string& name) {
  if (name != kExportFile && name != kDumpFile) return;
  caller.known.clear();
  caller.deleted.clear();
  if (name == kExportFile) caller.tamperedExport = readFile(world().pathOf(name));
}

// A save that succeeded has made the model's words the user's to keep.
void acknowledgeSave(Caller& caller) {
  const std::set<std::u16string> words = wordsOfModel();
  caller.known.insert(words.begin(), words.end());
}

template <ZoStatus (*kSave)()>
void save(Caller& caller) {
  caller.keepsWords = true;
  if (kSave() == ZO_OK) acknowledgeSave(caller);
}

bool exportTamperedWith(const Caller& caller) {
  const std::string path = world().pathOf(kExportFile);
  return caller.tamperedExport && std::filesystem::exists(path) && readFile(path) == *caller.tamperedExport;
}

bool isInModel(SymbView word) {
  return LUMAWDLMFindWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())) == LUMSTATUS_NONE;
}

void addWord(Caller& caller) {
  const Text word{caller.word()};
  if (Zo_DLMAddWord(word.data(), static_cast<uint16_t>(word.size())) == ZO_OK) acknowledgeSave(caller);
}

void deleteWord(Caller& caller) {
  const Text word{caller.word()};
  const SymbView text{word.data(), static_cast<size_t>(word.size())};
  const ZoStatus status = Zo_DLMDelWord(word.data(), static_cast<uint16_t>(word.size()));
  forget(caller, text);
  if (status != ZO_OK) return;
  if (!text.empty() && text.size() <= kMaxWordLength) caller.deleted.emplace(text);
  acknowledgeSave(caller);
}

void reload(Caller& caller) {
  require(Zo_DLMReload() != ZO_ERR_ENGINE || exportTamperedWith(caller), "what was saved can be loaded");
}

// What may happen to the files while the application is not running: a byte goes bad, a write is cut short, a file is
// lost, or an older copy comes back. Only the export file holds the words that were reported as saved.
// A change that gives false loses the file.
template <bool (*kChange)(Caller&, Input&)>
void changeFile(Caller& caller) {
  caller.keepsWords = true;
  const std::vector<std::string> names = world().userFiles();
  if (names.empty()) return;
  const std::string& name = names[caller.u8() % names.size()];
  const std::string path = world().pathOf(name);
  Input bytes = readFile(path);
  if (kChange(caller, bytes)) {
    writeFile(path, bytes);
  } else {
    std::filesystem::remove(path);
  }
  forgetFile(caller, name);
}

bool damageByte(Caller& caller, Input& bytes) {
  if (!bytes.empty()) bytes[caller.u16() % bytes.size()] ^= static_cast<uint8_t>(1 + caller.u8() % UINT8_MAX);
  return true;
}

bool cutShort(Caller& caller, Input& bytes) {
  bytes.resize(bytes.empty() ? 0 : caller.u16() % bytes.size());
  return true;
}

bool lose(Caller& /*caller*/, Input& /*bytes*/) { return false; }

void keepFile(Caller& caller) {
  caller.keepsWords = true;
  const std::vector<std::string> names = world().userFiles();
  if (!names.empty()) {
    const std::string& name = names[caller.u8() % names.size()];
    caller.keptFiles[name] = readFile(world().pathOf(name));
  }
}

void putBackFile(Caller& caller) {
  caller.keepsWords = true;
  if (caller.keptFiles.empty()) return;
  const auto kept = std::next(caller.keptFiles.begin(), caller.u8() % caller.keptFiles.size());
  writeFile(world().pathOf(kept->first), kept->second);
  forgetFile(caller, kept->first);
}

// Its words may come back through the start-up, deleted or not.
void placeOldDictionary(Caller& caller) {
  caller.keepsWords = true;
  caller.deleted.clear();
  writeFile(world().pathOf("udb"), world().oldDictionary(caller.flag()));
}

void chooseInputs(const Caller& caller) {
  const uint32_t keyboard = pick(kKeyboards, caller.firstKeyboard);
  const uint32_t twin = keyboard == kKeyboards[1] ? kKeyboards[0] : VEL_KIDNone;
  const uint32_t first = pick(kLanguages, caller.firstLanguages & 0xF);
  require(world().setLanguages(
              first, caller.firstLanguages >> 4 ? pick(kLanguages, caller.firstLanguages >> 4) : VEL_LIDNone) == ZO_OK,
          "the languages load");
  require(Zo_SetKdb(keyboard, twin, 1, 0.5f) == ZO_OK, "the keyboards load");
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
}

// The user words of a dictionary file as the start-up reads it, or none when the engine would not take it as it
// stands. A change to bytes that hold nothing, such as the inside of a free block, leaves it sound.
std::optional<Words> wordsOfSoundDictionary(const Input& file) {
  constexpr uint16_t kOldSize = 20480;
  Input image = file;
  image.resize(sizeof IMEInfo::abRUDBImage);  // as it is read: a short file is padded with zeros, a long one cut
  const uint16_t size = (image[0] | image[1] << 8) == kOldSize ? kOldSize : sizeof IMEInfo::abRUDBImage;
  image.resize(size);
  test::TestStores stores;
  stores.dictionary.image = image;
  if (stores.attachDictionary(size) != LUMSTATUS_NONE || stores.dictionary.image != image) return std::nullopt;
  return stores.userWords();
}

// Start-up moves the words of an old user dictionary into the model when there is no model file yet. Only one that
// the engine would not take as it stands may go aside instead, whatever the system refused meanwhile.
struct Migration {
  std::optional<Input> dictionary;
  std::optional<Words> words;  // of a sound dictionary

  Migration() {
    if (std::filesystem::exists(world().pathOf(kExportFile)) || std::filesystem::exists(world().pathOf(kDumpFile))) {
      return;
    }
    if (!std::filesystem::exists(world().pathOf("udb"))) return;
    dictionary = readFile(world().pathOf("udb"));
    words = wordsOfSoundDictionary(*dictionary);
  }

  // Whether the start-up took the dictionary away, into the model or aside.
  bool tookAway() const { return dictionary && !std::filesystem::exists(world().pathOf("udb")); }

  bool isKeptAside() const {
    const std::vector<std::string> names = world().userFiles();
    return std::ranges::any_of(names, [&](const std::string& name) {
      return name.starts_with("udb.bak") && readFile(world().pathOf(name)) == *dictionary;
    });
  }

  void requireWordsKept() const {
    if (!tookAway()) return;
    if (!words) return require(isKeptAside(), "a damaged user dictionary is kept");
    for (const std::u16string& word : *words) {
      require(isInModel(word), "a sound user dictionary goes only with all its words");
    }
  }
};

// The application's process ends, and a new one starts with the faults that are armed. When that start fails, or any
// request of it was refused, the application is started again once the system has room.
void startAgain(Caller& caller) {
  const Migration migration;
  const bool starts = world().restart() == ZO_OK;
  const bool faulted = world().faults().refused();
  world().faults().clear();
  require(starts || faulted, "the engine starts whatever its files hold");
  if (!starts) require(world().restart() == ZO_OK, "the engine starts again once the system has room");
  chooseInputs(caller);
  requireSoundModel(gIMEInfo.engine);
  // Every word that a save acknowledged is found, unless the user took it back since or its file was tampered with,
  // and no word whose deletion a save acknowledged; a user dictionary that the start-up moved away went only once all
  // its words had arrived, a damaged one never but under its backup name.
  caller.shown = wordsOfModel();
  migration.requireWordsKept();
  // Taking a sound dictionary away acknowledges that its words are saved in the model's files.
  if (migration.tookAway() && migration.words) caller.known.insert(migration.words->begin(), migration.words->end());
  if ((starts && faulted) || caller.crowded) return;
  for (const std::u16string& word : caller.known) require(caller.shown.contains(word), "a saved word is kept");
  for (const std::u16string& word : caller.deleted) require(!caller.shown.contains(word), "a deletion is kept");
}

void restart(Caller& caller) {
  world().faults().clear();
  startAgain(caller);
}

Faults::Fault drawFault(Caller& caller) {
  const platform::Request kind = pick(Faults::kKinds, caller.u8());
  const auto countdown = static_cast<uint32_t>(caller.number(24));
  const int error = pick(Faults::kErrors, caller.u8());
  return {.kind = kind, .countdown = countdown, .error = error, .lasting = caller.flag() != 0};
}

void armFault(Caller& caller) {
  caller.keepsWords = true;
  world().faults().arm(drawFault(caller));
}

void restartOnFailingSystem(Caller& caller) {
  world().faults().clear();
  for (int count = 1 + caller.u8() % 2; count > 0; --count) world().faults().arm(drawFault(caller));
  startAgain(caller);
}

// Two of the installed languages, one of them with a few bytes changed or cut short, so that both the search with the
// index that the host builds and the one beside it meet a damaged image.
void setDamagedLanguages(Caller& caller) {
  const uint32_t first = pick(kLanguages, caller.u8());
  const uint32_t second = pick(kLanguages, caller.u8());
  const uint32_t ids[] = {first, second == first ? VEL_LIDNone : second};
  Input images[] = {world().imageOf(ids[0]), ids[1] == VEL_LIDNone ? Input{} : world().imageOf(ids[1])};
  Input& damaged = images[ids[1] == VEL_LIDNone ? 0 : caller.u8() % 2];
  for (int count = 1 + caller.u8() % 4; count > 0 && !damaged.empty(); --count) {
    damaged[caller.u16() % damaged.size()] ^= static_cast<uint8_t>(1 + caller.u8() % UINT8_MAX);
  }
  if (caller.u8() >= kFirstHostile) damaged.resize(caller.u16() % (damaged.size() + 1));
  World::setLanguages(ids, images);
}

// Calls that take nothing but numbers, which are dealt from left to right.
template <auto kFacade, auto... kArguments>
void with(Caller& caller) {
  std::apply(kFacade, std::tuple{(caller.*kArguments)()...});
}

template <auto kFacade, auto kText>
void withText(Caller& caller) {
  const Text text{(caller.*kText)()};
  kFacade(text.data(), static_cast<uint16_t>(text.size()));
}

using Call = void (*)(Caller&);
using C = Caller;

// The saved findings name calls by their place here: add new ones at the end.
constexpr Call kCalls[] = {
    writeWord<tapWord>,
    writeWord<traceWord>,
    writeWord<pressWord>,
    tapWord,
    traceWord,
    pressWord,
    traceAnywhere,
    [](Caller& caller) { commit(caller, caller.index()); },
    [](Caller& caller) { Zo_ReselectWord(Text{caller.lastWord}.data(), static_cast<int32_t>(caller.lastWord.size())); },
    startCheck,
    findError,
    [](Caller&) { host::workaround4SmartEditor_Restore(); },
    readList,
    setLanguages,
    setKeyboards,
    addSubstitution,
    listWords,
    reload,
    replaceInText,
    noteRange<Zo_LearnWord>,
    noteRange<Zo_UnlearnWord>,
    [](Caller& caller) { Zo_ProcessKey(caller.number(34)); },
    [](Caller& caller) { Zo_ProcessKeyOnly(caller.number(34)); },
    [](Caller& caller) { Zo_STMGetKeyTopSymbol(caller.u16(), 100); },
    [](Caller& caller) { Zo_SetMDB(caller.number(7)); },
    [](Caller& caller) {
      const int32_t enable = caller.flag();
      Zo_EnableAutoSubstitute(enable, caller.number(ZO_SUBSTITUTIONS_BOTH + 1));
    },
    [](Caller& caller) {
      const Text word{caller.word()};
      Zo_isKnownWord(word.data(), word.size() * int32_t{sizeof(LUMSYMB)});
    },
    withText<Zo_ContextFill, &C::phrase>,
    withText<Zo_NoteWordCommit, &C::phrase>,
    withText<Zo_NoteWordCommit, &C::word>,
    withText<Zo_ReselectWord, &C::word>,
    addWord,
    deleteWord,
    withText<Zo_ScanArticleForCustomWord, &C::phrase>,
    with<Zo_ProcessTap, &C::x, &C::y>,
    with<Zo_ProcessTapOnly, &C::x, &C::y>,
    with<Zo_PreRegCorrect, &C::x, &C::y>,
    with<Zo_PreRegCorrectDone>,
    with<Zo_ProcessKeyBySymbol, &C::symbol, &C::flag>,
    with<Zo_ProcessKeyBySymbolOnly, &C::symbol, &C::flag>,
    with<Zo_AddSymbol, &C::symbol>,
    with<Zo_AddSymbolOnly, &C::symbol, &C::mode>,
    with<Zo_ClearOneChar>,
    with<Zo_ClearOneCharOnly>,
    with<Zo_ClearAll>,
    with<Zo_SetShiftMode, &C::mode>,
    with<Zo_ContextBreak>,
    with<Zo_BuildCandList>,
    with<readCandidate, &C::index>,
    with<Zo_ResetSubstituteWord, &C::index>,
    with<Zo_LockWord, &C::index>,
    with<Zo_NoteCandAccept, &C::index>,
    with<Zo_ReleaseBuffer>,
    with<Zo_SetKdbPage, &C::mode>,
    with<Zo_SetInputMode, &C::mode>,
    with<Zo_SetMultiTapMode>,
    with<Zo_SetAmbigiousMode>,
    with<Zo_SetMultiTapWordDone>,
    with<Zo_EnableMDB, &C::flag>,
    save<Zo_DLMExport>,
    with<Zo_STMFlush>,
    with<Zo_STMReset>,
    with<Zo_SetExactInList, &C::mode>,
    with<Zo_SetSelLstMode, &C::mode>,
    with<Zo_SetSelLstModeVEL, &C::mode>,
    with<Zo_SetSpellCorrectionMode, &C::mode>,
    with<Zo_SetWordCompletePoint, &C::index>,
    with<Zo_EnableWordComplete, &C::flag>,
    with<Zo_EnableWordStem, &C::flag>,
    with<Zo_EnableAutoDownshift, &C::flag>,
    with<Zo_EnableAutoAppend, &C::flag>,
    with<Zo_SetNextWordPD, &C::flag>,
    with<Zo_SetContextBasedPD, &C::flag>,
    changeFile<damageByte>,
    changeFile<cutShort>,
    changeFile<lose>,
    keepFile,
    putBackFile,
    placeOldDictionary,
    save<Zo_DLMFlush>,
    restart,
    armFault,
    [](Caller& caller) {
      caller.keepsWords = true;
      world().faults().clear();
    },
    restartOnFailingSystem,
    [](Caller& caller) {
      caller.keepsWords = true;
      Zo_ExportUDB();
    },
    with<Zo_ImportUDB>,
    setDamagedLanguages,
};

void setUp(Caller& caller) {
  caller.firstLanguages = caller.u8();
  caller.firstKeyboard = caller.u8();
  chooseInputs(caller);
  caller.shown = wordsOfModel();
}

// What a call did to the model's words. A word that left it in a session, as the user's changes and the model's own
// judgement may take it, is no longer owed; a deleted word that came back was learned again.
void observe(Caller& caller) {
  std::set<std::u16string> words = wordsOfModel();
  caller.crowded = caller.crowded || modelIsCrowded();
  for (auto word = caller.known.begin(); word != caller.known.end();) {
    if (caller.shown.contains(*word) && !words.contains(*word)) {
      require(!caller.keepsWords || caller.crowded, "a save, a look or a change of files keeps the model's words");
      word = caller.known.erase(word);
    } else {
      ++word;
    }
  }
  std::erase_if(caller.deleted, [&](const std::u16string& word) { return words.contains(word); });
  caller.shown = std::move(words);
  caller.keepsWords = false;
}

}  // namespace

std::vector<Input> seeds() {
  constexpr uint8_t kWrite = 0, kDraw = 1, kTap = 3, kCommit = 7, kReselect = 8, kCheck = 9, kFindError = 10;
  std::vector<Input> inputs;
  for (const uint8_t languages : std::initializer_list<uint8_t>{0x00, 0x10, 0x02}) {
    // "the cat", drawn "sat", reselected; then "hood morning", checked.
    inputs.push_back({languages, 0, kWrite, 0, kWrite, 2, kDraw, 4, kReselect, kCommit, 1});
    inputs.push_back({languages, 0, kWrite, 9, kWrite, 10, kCheck, 0, kFindError, kFindError});
  }
  // Each call by itself, in the middle of a word.
  for (uint8_t call = 0; call < std::size(kCalls); ++call) {
    inputs.push_back({0, static_cast<uint8_t>(call % 2 * 2), kWrite, 0, kTap, 2, call, 1, 26, 1, kWrite, 26});
  }
  constexpr uint8_t kAdd = 31, kExport = 59, kLose = 75, kOldDictionary = 78, kRestart = 80, kArm = 81,
                    kFailingStart = 83, kExportTransfer = 84, kImportTransfer = 85, kDamagedLanguages = 86;
  constexpr uint8_t kOpen = 1, kRename = 8, kEIO = 1, kOnce = 0, kLasting = 1;
  // "the morning", learned from typing and saved by an export; "Blorf" added while an open is refused, "good" while
  // every rename is; then a start whose first open fails.
  inputs.push_back({0, 0, kWrite, 0, kWrite, 10, kWrite, 0, kExport, kRestart});
  inputs.push_back({0,    0,  kArm,          kOpen,   0,     kEIO, kOnce,    kAdd,  27,      kRestart,
                    kAdd, 27, kArm,          kRename, 0,     kEIO, kLasting, kAdd,  8,       82,
                    kAdd, 9,  kFailingStart, 0,       kOpen, 0,    kEIO,     kOnce, kExport, kRestart});
  // A start on a failing system, after a flush and beside an old user dictionary of either size.
  constexpr uint8_t kFlush = 79, kCreate = 2, kInspect = 7, kRemove = 9;
  inputs.push_back({0, 0, kWrite, 0, kFlush, kFailingStart, 0, kCreate, 0, kEIO, kOnce, kExport, kRestart});
  inputs.push_back({0, 0, kOldDictionary, 0, kFailingStart, 0, kInspect, 0, kEIO, kOnce, kRestart});
  inputs.push_back({0, 0, kOldDictionary, 1, kFailingStart, 0, kRemove, 0, kEIO, kOnce, kRestart});
  // An old user dictionary moved through the transfer file, which is then written again, damaged and read back.
  for (const uint8_t file : std::initializer_list<uint8_t>{0, 1, 2}) {
    inputs.push_back({0, 0, kOldDictionary, 1, kRestart, kExportTransfer, 73, file, 0, 0x10, 0x40, kImportTransfer,
                      kLose, file, kImportTransfer, kRestart});
  }
  // A damaged language beside a sound one, then typing in both: English and French, the second with three bytes
  // changed; then German and English, German with one byte changed and the image cut short.
  const Input damagedFrench = {kDamagedLanguages, 0, 1, 1, 2, 0x01, 0x23, 0x45, 0x00, 0x40, 0x11, 0x02, 0x33, 0x20, 0};
  const Input damagedGerman = {kDamagedLanguages, 2, 0, 0, 0, 0x00, 0x10, 0x80, 0xFF, 0x00, 0x99};
  Input& damaged = inputs.emplace_back(Input{0x10, 0});
  for (const Input& part : {damagedFrench, {kWrite, 2, kDraw, 4, kTap, 0, kWrite, 10}, damagedGerman, {kWrite, 2}}) {
    damaged.insert(damaged.end(), part.begin(), part.end());
  }
  // Long sessions, since mutation makes inputs grow only slowly.
  std::minstd_rand random;
  for (const size_t size : {150, 150, 150, 150, 600, 600, 2000, 4000}) {
    for (uint8_t& byte : inputs.emplace_back(size)) byte = static_cast<uint8_t>(random() % std::size(kCalls));
  }
  return inputs;
}

void run(std::span<const uint8_t> input) {
  world().rollBack();
  gClock = 0;
  Caller caller{input};
  setUp(caller);
  for (int count = 0; count < kMaxCalls && !caller.empty(); ++count) {
    const uint8_t call = caller.u8() % 128;
    (call < std::size(kCalls) ? kCalls[call] : with<Zo_ProcessKeyBySymbol, &C::symbol, &C::flag>)(caller);
    observe(caller);
  }
  readList(caller);
  requireSoundModel(gIMEInfo.engine);
}

}  // namespace zo::fuzz

// In place of the C library's: time must repeat for an input to repeat, and nothing here needs to reach a disk. The
// gatekeeper still sees every sync of a file or a folder before it gets here, and may refuse it.
std::clock_t clock() noexcept { return zo::fuzz::gClock += CLOCKS_PER_SEC / 20; }
int fsync(int /*descriptor*/) { return 0; }

// Any calls of the facade, in any order and with any arguments, on a system that may refuse any request of the host.
// Small argument bytes stand for sensible values and large ones for hostile ones, so that a mutation mostly stays on
// the roads that lead deep into the engine.
//
//   | languages:1 | keyboard:1 | call:1 arguments ... | call:1 arguments ... | ...
//
// Whatever was refused, a restart on a system with room again brings back every word that a save acknowledged, and
// no word whose deletion was acknowledged; and once the system has room again, the next save succeeds and holds them
// all. A word may go only where the rule for the user's files lets it: with a file that alone held it and that the
// input damaged, lost or put back, with a model too full to keep every word, and with the user's own changes.
#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "base/language_id.h"
#include "base/symbols.h"
#include "fuzz/facade_world.h"
#include "fuzz/sound_model.h"
#include "host/user_words.h"
#include "lum/learned_model.h"
#include "lum/word_engine.h"
#include "support/model_fixture.h"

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

// How a call may take words from the model.
enum class Leave : uint8_t {
  Judged,  // as the user's changes and the model's own judgement take them: a word that goes is no longer owed
  Kept,    // none goes but those that the call names
  Held,    // a word may leave the model for a while, but not its file: it is still owed, and comes back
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

  // The words of the model when a save reported success, and those of an old user dictionary that a start found,
  // less those that the user took back or that the rule lets go since. A word that a start on a failing system did not
  // read stays here, since its file still holds it.
  std::set<std::u16string> known;
  // The words whose deletion a save acknowledged, until they are learned again.
  std::set<std::u16string> deleted;
  // The words of the model after the last call, with their counts.
  std::map<std::u16string, uint16_t> shown;
  // A full model makes room by dropping its oldest words, and from then on no word is sure to last.
  bool crowded = false;
  // What the call lets go: set by each call that is not Judged.
  Leave leave = Leave::Judged;
  std::set<std::u16string> taken;  // by a Kept call, in lower case
  // The words of a "udb" that the last start that had to read it could not read, while it is still at its name and the
  // model lacks them.
  std::optional<std::set<std::u16string>> owedDictionary;
  std::map<std::string, Input> keptFiles;  // older copies, by name
  std::optional<Input> tamperedExport;     // what the export file held when it was last tampered with
};

// Deleting and unlearning may ignore the case of a word.
std::u16string lowerCase(SymbView text) {
  std::u16string lowered{text};
  for (LUMSYMB& unit : lowered) unit = _LUM_SymToLower(unit, language::kNone);
  return lowered;
}

bool occursIn(SymbView text, SymbView word) { return lowerCase(text).find(lowerCase(word)) != std::u16string::npos; }

bool isSaveFailure(ZoStatus status) {
  constexpr ZoStatus kFailures[] = {ZO_ERR_FILE_OPEN, ZO_ERR_FILE_IO,   ZO_ERR_FILE_STAT,
                                    ZO_ERR_ENGINE,    ZO_ERR_NO_MEMORY, ZO_ERR_FOLDER_IN_USE};
  return std::ranges::count(kFailures, status) > 0;
}

// Once nothing but an interruption may be refused, the system has room again.
bool onSoundSystem() { return !world().faults().armed(); }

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
  caller.leave = Leave::Kept;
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
}

template <auto kNote>
void noteRange(Caller& caller) {
  const Text text{caller.phrase()};
  const int32_t start = caller.number(text.size() + 1);
  kNote(text.data(), text.size(), start, caller.number(16));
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

// A language that comes or goes changes what the model shows, not what it holds.
void setLanguages(Caller& caller) {
  caller.leave = Leave::Held;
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
  caller.leave = Leave::Kept;
  const Text listing{std::u16string(std::max(Zo_DLMGetWordCount(), 0) * host::kListedWordRoom, 0)};
  Zo_DLMGetWordAll(listing.data(), listing.size());
}

constexpr char kExportFile[] = "app_db/dlm_export";
constexpr char kDumpFile[] = "app_db/dlm_dump";
constexpr char kDictionaryFile[] = "udb";
constexpr char kTransferFile[] = "tudb.dat";

// What a file of the user's words holds, as a start would read it.
struct HeldWords {
  std::set<std::u16string> words;
  std::set<std::u16string> deletions;  // in lower case
  uint32_t updates = 0;                // the model's update counter, which tells the newer of two files
  std::filesystem::file_time_type modified{};
};

enum class Holder : uint8_t { None, Export, Dump, Dictionary };

// A file at its own name, or at a name that says that its words are still owed.
Holder holderOf(const std::string& name) {
  constexpr std::pair<const char*, Holder> kStems[] = {
      {kExportFile, Holder::Export}, {kDumpFile, Holder::Dump}, {kDictionaryFile, Holder::Dictionary}};
  for (const auto& [stem, holder] : kStems) {
    if (name == stem || name.starts_with(std::string{stem} + ".owed")) return holder;
  }
  return Holder::None;
}

// A model of its own, beside the engine's, in which the files are read.
test::TestModel& reader() {
  static const std::unique_ptr<test::TestModel> model = std::make_unique<test::TestModel>();
  return *model;
}

HeldWords wordsOfReader() {
  HeldWords held{.updates = reader().block.updateCounter};
  for (const auto& [word, count] : wordsOfBlock(reader().block)) held.words.insert(word);
  for (const auto& [word, count] : wordsOfBlock(reader().block, /*deletions=*/true)) {
    held.deletions.insert(lowerCase(word));
  }
  return held;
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

// The sound words of a file: all of an export that the engine takes, none of one that it refuses; those of a dump of
// the block's size that attaching keeps; all of a sound user dictionary.
HeldWords wordsOfFile(Holder holder, const Input& bytes) {
  test::TestModel& model = reader();
  switch (holder) {
    case Holder::None: return {};
    case Holder::Export:
      std::memset(&model.block, 0, sizeof model.block);
      model.attach();
      return model.import(bytes) == LUMSTATUS_NONE ? wordsOfReader() : HeldWords{};
    case Holder::Dump:
      if (bytes.size() != sizeof model.block) return {};
      model.detach();
      std::memcpy(&model.block, bytes.data(), bytes.size());
      return model.attach() == LUMSTATUS_NONE ? wordsOfReader() : HeldWords{};
    case Holder::Dictionary: {
      const std::optional<Words> words = wordsOfSoundDictionary(bytes);
      return words ? HeldWords{.words = {words->begin(), words->end()}} : HeldWords{};
    }
  }
  return {};
}

bool hasModelFile() {
  return std::ranges::any_of(world().userFiles(), [](const std::string& name) {
    return holderOf(name) == Holder::Export || holderOf(name) == Holder::Dump;
  });
}

// The files that a start reads, by name, with what they hold: "udb" only while the model has no file.
std::map<std::string, HeldWords> holdersNow() {
  const bool modelFile = hasModelFile();
  std::map<std::string, HeldWords> holders;
  for (const std::string& name : world().userFiles()) {
    const Holder holder = holderOf(name);
    if (holder == Holder::None || (name == kDictionaryFile && modelFile)) continue;
    holders[name] = wordsOfFile(holder, *world().bytesAt(name));
    holders[name].modified = std::filesystem::last_write_time(world().pathOf(name));
  }
  return holders;
}

// The files at these names change as `change` does, while the application is not looking. A word that a save
// acknowledged may go with them only where they alone held it and the change spoiled it, or where a changed file now
// holds its deletion and is the newest both by its update counter and by its time: where the two disagree, a join
// withholds every deletion. A
// deletion may come undone wherever a file that is read holds the word: a join whose files disagree on which is newer
// withholds every deletion, a file put back brings its words back, and a dictionary that is read again brings back its
// own.
template <typename Change>
void tamper(Caller& caller, const std::vector<std::string>& names, Change change) {
  caller.leave = Leave::Kept;
  const std::map<std::string, HeldWords> before = holdersNow();
  change();
  const std::map<std::string, HeldWords> after = holdersNow();
  std::set<std::u16string> held;
  for (const auto& [name, words] : after) held.insert(words.words.begin(), words.words.end());
  for (const std::string& name : names) {
    if (const auto was = before.find(name); was != before.end()) {
      for (const std::u16string& word : was->second.words) {
        if (!held.contains(word)) caller.known.erase(word);
      }
    }
    const auto is = after.find(name);
    const auto isNewer = [&](const auto& other) {
      return holderOf(other.first) == Holder::Dictionary ||
             (other.second.updates <= is->second.updates && other.second.modified <= is->second.modified);
    };
    if (is != after.end() && std::ranges::all_of(after, isNewer)) {
      std::erase_if(caller.known,
                    [&](const std::u16string& word) { return is->second.deletions.contains(lowerCase(word)); });
    }
    if (name == kExportFile) caller.tamperedExport = world().bytesAt(name);
  }
  const bool heldWords =
      std::ranges::any_of(names, [](const std::string& name) { return holderOf(name) != Holder::None; });
  if (heldWords) std::erase_if(caller.deleted, [&](const std::u16string& word) { return held.contains(word); });
}

// A save that succeeded has made the model's words the user's to keep. On a system with room again, a save reads
// every file that it could not read before, so that the model holds every acknowledged word and no deleted one.
void acknowledgeSave(Caller& caller, bool whole) {
  const std::set<std::u16string> words = wordsOfModel();
  if (whole && !caller.crowded && !modelIsCrowded()) {
    for (const std::u16string& word : caller.known) {
      require(words.contains(word), "a save on a sound system holds every acknowledged word");
    }
    for (const std::u16string& word : caller.deleted) {
      require(!words.contains(word), "a save on a sound system keeps every deletion");
    }
  }
  caller.known.insert(words.begin(), words.end());
  for (const std::u16string& word : words) caller.deleted.erase(word);
  if (caller.owedDictionary && std::ranges::includes(words, *caller.owedDictionary)) caller.owedDictionary.reset();
}

// The model's export reads every file first, and a dump replaces only its own.
template <ZoStatus (*kSave)()>
void save(Caller& caller) {
  caller.leave = Leave::Kept;
  const bool sound = onSoundSystem();
  const ZoStatus status = kSave();
  if (sound) require(status == ZO_OK, "a save on a sound system succeeds");
  if (status == ZO_OK) acknowledgeSave(caller, sound && kSave == Zo_DLMExport);
}

bool exportTamperedWith(const Caller& caller) {
  return caller.tamperedExport && world().bytesAt(kExportFile) == *caller.tamperedExport;
}

bool isInModel(SymbView word) {
  return LUMAWDLMFindWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size())) == LUMSTATUS_NONE;
}

// A word that was deleted comes back when it is learned again, whatever became of the save.
void learnAgain(Caller& caller, SymbView text) {
  const std::set<std::u16string> words = wordsOfModel();
  std::erase_if(caller.deleted,
                [&](const std::u16string& word) { return occursIn(text, word) && words.contains(word); });
}

void addWord(Caller& caller) {
  caller.leave = Leave::Kept;
  const Text word{caller.word()};
  const SymbView text{word.data(), static_cast<size_t>(word.size())};
  const bool sound = onSoundSystem();
  const ZoStatus status = Zo_DLMAddWord(word.data(), static_cast<uint16_t>(word.size()));
  if (sound) require(!isSaveFailure(status), "an addition on a sound system is saved");
  if (status == ZO_OK || isSaveFailure(status)) learnAgain(caller, text);
  if (status == ZO_OK) acknowledgeSave(caller, sound);
}

// Only the word goes, in whatever case.
void deleteWord(Caller& caller) {
  caller.leave = Leave::Kept;
  const Text word{caller.word()};
  const SymbView text{word.data(), static_cast<size_t>(word.size())};
  const bool sound = onSoundSystem();
  const ZoStatus status = Zo_DLMDelWord(word.data(), static_cast<uint16_t>(word.size()));
  if (sound) require(!isSaveFailure(status), "a deletion on a sound system is saved");
  if (status != ZO_OK && !isSaveFailure(status)) return;
  const std::u16string lowered = lowerCase(text);
  caller.taken.insert(lowered);
  std::erase_if(caller.known, [&](const std::u16string& known) { return lowerCase(known) == lowered; });
  if (status != ZO_OK) return;
  acknowledgeSave(caller, sound);
  if (!text.empty() && text.size() <= kMaxWordLength) caller.deleted.emplace(text);
}

// The words that a scan takes are saved before it counts them; one that takes none changes nothing.
void scan(Caller& caller) {
  caller.leave = Leave::Held;
  const Text text{caller.phrase()};
  const SymbView units{text.data(), static_cast<size_t>(text.size())};
  const bool sound = onSoundSystem();
  const int32_t taken = Zo_ScanArticleForCustomWord(text.data(), static_cast<uint16_t>(text.size()));
  require(taken >= 0, "a scan gives a count or a status");
  if (taken == 0) {
    for (const auto& [word, count] : countedWordsOfModel()) {
      require(caller.shown.contains(word), "a scan that takes no word adds none");
    }
    return;
  }
  learnAgain(caller, units);
  if (taken >= ZO_ERR_GENERAL) return require(!sound, "a scan on a sound system saves the words that it takes");
  acknowledgeSave(caller, sound);
}

// Reading the export again leaves the dump's words owed, to come back at the next save.
void reload(Caller& caller) {
  caller.leave = Leave::Held;
  require(Zo_DLMReload() != ZO_ERR_ENGINE || exportTamperedWith(caller), "what was saved can be loaded");
}

// The words of a transfer file as an empty dictionary takes them, or none when it refuses any; `whole` tells whether
// the stream could be read to its end, whatever was refused.
std::optional<Words> wordsOfTransfer(Input stream, bool* whole = nullptr) {
  stream.resize(std::min(stream.size(), sizeof IMEInfo::abRUDBImage));
  test::TestStores stores;
  stores.attachDictionary(sizeof IMEInfo::abRUDBImage);
  uint16_t accepted = 0;
  uint16_t rejected = 0;
  const LUMStatus status = LUMAWTUDBImport(&stores.engine, stream.data(), static_cast<uint32_t>(stream.size()), nullptr,
                                           &accepted, &rejected);
  if (whole) *whole = status == LUMSTATUS_NONE;
  if (status != LUMSTATUS_NONE || rejected > 0) return std::nullopt;
  return stores.userWords();
}

// Whether a file that a failed write left at its name is the whole of what the write wrote: only once the sync of its
// folder failed after the rename, which a power cut may yet take back, so that the failure is right to report.
template <typename Sound>
bool writtenBeforeFolderSyncFailed(size_t folderSyncsRefusedBefore, const std::optional<Input>& now, Sound sound) {
  return world().faults().refusalsOf(platform::Request::SyncFolder) > folderSyncsRefusedBefore && now && sound(*now);
}

// The transfer file changes only when the transfer succeeds, or is whole when only its folder's sync failed; and never
// a "udb" that could not be read.
void exportTransfer(Caller& caller) {
  caller.leave = Leave::Kept;
  const std::optional<Input> transfer = world().bytesAt(kTransferFile);
  const std::optional<Input> dictionary = world().bytesAt(kDictionaryFile);
  const size_t folderSyncsRefused = world().faults().refusalsOf(platform::Request::SyncFolder);
  if (Zo_ExportUDB() == ZO_OK) {
    require(world().isRegularFile(kTransferFile), "a transfer that succeeds writes its file");
  } else {
    const std::optional<Input> now = world().bytesAt(kTransferFile);
    require(now == transfer || writtenBeforeFolderSyncFailed(folderSyncsRefused, now,
                                                             [](const Input& bytes) {
                                                               bool whole = false;
                                                               wordsOfTransfer(bytes, &whole);
                                                               return whole;
                                                             }),
            "a transfer that fails leaves its file as it was, or whole once it took the file's name");
  }
  require(world().bytesAt(kDictionaryFile) == dictionary, "a transfer export leaves udb as it is");
}

// An import that succeeds writes a sound "udb" with every word of the transfer file; any other leaves "udb" as it was,
// and so does every import over a "udb" that could not be read.
void importTransfer(Caller& caller) {
  caller.leave = Leave::Held;
  const std::optional<Input> transfer = world().bytesAt(kTransferFile);
  const std::optional<Input> dictionary = world().bytesAt(kDictionaryFile);
  const size_t folderSyncsRefused = world().faults().refusalsOf(platform::Request::SyncFolder);
  const ZoStatus status = Zo_ImportUDB();
  const std::optional<Input> written = world().bytesAt(kDictionaryFile);
  if (caller.owedDictionary && dictionary) require(written == dictionary, "an import over a udb not read leaves it");
  if (status != ZO_OK) {
    require(written == dictionary ||
                writtenBeforeFolderSyncFailed(folderSyncsRefused, written,
                                              [](const Input& bytes) { return wordsOfSoundDictionary(bytes); }),
            "an import that fails leaves udb as it was, or whole once it took the file's name");
  }
  if (status != ZO_OK || !transfer) return;
  const std::optional<Words> carried = wordsOfTransfer(*transfer);
  if (!carried) return;
  const std::optional<Words> words = written ? wordsOfSoundDictionary(*written) : std::nullopt;
  require(words.has_value(), "an import writes a sound udb");
  for (const std::u16string& word : *carried) {
    require(std::ranges::count(*words, word) > 0, "an import writes every word that it carried");
  }
}

// What may happen to the files while the application is not running: a byte goes bad, which leaves the time of the
// file's last change as it was, a write is cut short, a file is lost, or an older copy comes back. A change that gives
// false loses the file.
template <bool (*kChange)(Caller&, Input&), bool kWrites = true>
void changeFile(Caller& caller) {
  caller.leave = Leave::Kept;
  const std::vector<std::string> names = world().userFiles();
  if (names.empty()) return;
  const std::string& name = names[caller.u8() % names.size()];
  const std::string path = world().pathOf(name);
  Input bytes = *world().bytesAt(name);
  tamper(caller, world().namesOf(name), [&] {
    const auto modified = std::filesystem::last_write_time(path);
    if (kChange(caller, bytes)) {
      writeFile(path, bytes);
      if (!kWrites) std::filesystem::last_write_time(path, modified);
    } else {
      std::filesystem::remove(path);
    }
  });
}

bool damageByte(Caller& caller, Input& bytes) {
  if (!bytes.empty()) bytes[caller.u16() % bytes.size()] ^= static_cast<uint8_t>(1 + caller.u8() % UINT8_MAX);
  return true;
}

// Anywhere in a file of any size.
bool damageAnyByte(Caller& caller, Input& bytes) {
  const uint32_t position = caller.u32();
  const auto change = static_cast<uint8_t>(1 + caller.u8() % UINT8_MAX);
  if (!bytes.empty()) bytes[position % bytes.size()] ^= change;
  return true;
}

bool cutShort(Caller& caller, Input& bytes) {
  bytes.resize(bytes.empty() ? 0 : caller.u16() % bytes.size());
  return true;
}

bool lose(Caller& /*caller*/, Input& /*bytes*/) { return false; }

void keepFile(Caller& caller) {
  caller.leave = Leave::Kept;
  const std::vector<std::string> names = world().userFiles();
  if (!names.empty()) {
    const std::string& name = names[caller.u8() % names.size()];
    caller.keptFiles[name] = *world().bytesAt(name);
  }
}

// Whatever is at the name makes way for the copy.
void putBackFile(Caller& caller) {
  caller.leave = Leave::Kept;
  if (caller.keptFiles.empty()) return;
  const auto kept = std::next(caller.keptFiles.begin(), caller.u8() % caller.keptFiles.size());
  if (kept->first.starts_with("app_db/") &&
      !std::filesystem::is_directory(std::filesystem::symlink_status(world().pathOf("app_db")))) {
    return;  // and never through a link at app_db
  }
  tamper(caller, {kept->first}, [&] {
    world().clearName(kept->first);
    writeFile(world().pathOf(kept->first), kept->second);
  });
}

// Its words may come back through the start-up, deleted or not.
void placeOldDictionary(Caller& caller) {
  const Input& dictionary = world().oldDictionary(caller.flag());
  tamper(caller, {kDictionaryFile}, [&] {
    world().clearName(kDictionaryFile);
    writeFile(world().pathOf(kDictionaryFile), dictionary);
  });
}

// What lay at app_db goes, for something that is not a folder: a start must make it again.
void plantAtAppDb(Caller& caller, World::Oddity oddity) {
  std::vector<std::string> inside;
  for (const std::string& name : world().userFiles()) {
    if (name.starts_with("app_db/")) inside.push_back(name);
  }
  tamper(caller, inside, [&] { world().plant("app_db", oddity); });
}

// Something that is not a regular file at one of the user's names, at a name that the host keeps a copy under or
// writes a draft at, or at app_db itself. What was at the name is lost.
void plantOddity(Caller& caller) {
  constexpr const char* kNames[] = {"udb", "tudb.dat", kExportFile, kDumpFile, "app_db/stm_dump", "lock"};
  constexpr const char* kSuffixes[] = {"", ".bak", ".bak.1", ".owed", ".owed.1", ".tmp"};
  const size_t choice = caller.u8() % (std::size(kNames) * std::size(kSuffixes) + 1);
  const auto oddity = static_cast<World::Oddity>(caller.u8() % 4);
  if (choice == std::size(kNames) * std::size(kSuffixes)) return plantAtAppDb(caller, oddity);
  const std::string name =
      std::string{kNames[choice / std::size(kSuffixes)]} + kSuffixes[choice % std::size(kSuffixes)];
  tamper(caller, {name}, [&] { world().plant(name, oddity); });
}

// Every one of the ten first names for kept copies of a file is taken.
void takeKeptNames(Caller& caller) {
  constexpr const char* kNames[] = {"udb", "tudb.dat", kExportFile, kDumpFile, "app_db/stm_dump", "lock"};
  const std::string stem = pick(kNames, caller.u8());
  const auto oddity = static_cast<World::Oddity>(caller.u8() % 4);
  std::vector<std::string> names{stem + ".bak"};
  for (int number = 1; number < 10; ++number) names.push_back(stem + ".bak." + std::to_string(number));
  tamper(caller, names, [&] {
    for (const std::string& name : names) world().plant(name, oddity);
  });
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

// The old user dictionaries that a start must read: "udb" while the model has no file, and every copy whose words are
// owed. Each goes only with all its words, and a damaged one only under its backup name, whatever the system refused
// meanwhile; a start that was refused nothing takes them all in.
struct OldDictionaries {
  struct Old {
    std::string name;
    Input bytes;
    std::optional<Words> words;  // of a sound dictionary
  };
  std::vector<Old> found;

  OldDictionaries() {
    const bool modelFile = hasModelFile();
    for (const std::string& name : world().userFiles()) {
      if (holderOf(name) != Holder::Dictionary || (name == kDictionaryFile && modelFile)) continue;
      Input bytes = *world().bytesAt(name);
      std::optional<Words> words = wordsOfSoundDictionary(bytes);
      found.push_back({name, std::move(bytes), std::move(words)});
    }
  }

  // Whether a copy with the same bytes is at a name that a start reads, or at a backup name.
  static bool isAt(const Old& old, bool backup) {
    const std::vector<std::string> names = world().userFiles();
    return std::ranges::any_of(names, [&](const std::string& name) {
      const bool named = backup ? name.starts_with("udb.bak") : holderOf(name) == Holder::Dictionary;
      return named && world().bytesAt(name) == old.bytes;
    });
  }

  // Notes the words of a "udb" that is still owed.
  void requireWordsKept(Caller& caller, bool clean) const {
    caller.owedDictionary.reset();
    for (const Old& old : found) {
      const bool stays = isAt(old, /*backup=*/false);
      if (old.name == kDictionaryFile && !clean && world().bytesAt(kDictionaryFile) == old.bytes) {
        caller.owedDictionary =
            old.words ? std::set<std::u16string>{old.words->begin(), old.words->end()} : std::set<std::u16string>{};
      }
      if (!old.words) {
        require(stays || isAt(old, /*backup=*/true), "a damaged user dictionary is kept");
        continue;
      }
      if ((clean || !stays) && !caller.crowded) {
        for (const std::u16string& word : *old.words) {
          require(isInModel(word), "a sound user dictionary goes only with all its words, and a start takes them in");
        }
      }
      caller.known.insert(old.words->begin(), old.words->end());
    }
  }
};

// The lock is a regular file that only the user may read and write, whatever lay at its name.
void requireSoundLock() {
  struct stat status {};
  require(
      lstat(world().pathOf("lock").c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) == 0600,
      "the data folder's lock is a private regular file");
}

// The application's process ends, and a new one starts with the faults that are armed. When that start fails, the
// application is started again once the system has room.
void startAgain(Caller& caller) {
  caller.leave = Leave::Held;
  const OldDictionaries dictionaries;
  const bool starts = world().restart() == ZO_OK;
  const bool faulted = world().faults().refused();
  world().faults().endStart();
  require(starts || faulted, "the engine starts whatever its files hold");
  if (!starts) {
    world().faults().clear();
    require(world().restart() == ZO_OK, "the engine starts again once the system has room");
  }
  const bool clean = !starts || !faulted;
  world().faults().pause(true);
  chooseInputs(caller);
  world().faults().pause(false);
  requireSoundModel(gIMEInfo.engine);
  caller.crowded = caller.crowded || modelIsCrowded();
  // Every word that a save acknowledged is found, unless the user took it back since or the rule let it go, and no
  // word whose deletion a save acknowledged; an old dictionary's words are found once a start took it in.
  caller.shown = countedWordsOfModel();
  dictionaries.requireWordsKept(caller, clean);
  if (!clean) return;
  requireSoundLock();
  if (caller.crowded) return;
  for (const std::u16string& word : caller.known) require(caller.shown.contains(word), "a saved word is kept");
  for (const std::u16string& word : caller.deleted) require(!caller.shown.contains(word), "a deletion is kept");
}

void restart(Caller& caller) {
  world().faults().endRun();
  startAgain(caller);
}

Faults::Fault drawFault(Caller& caller) {
  const platform::Request kind = pick(Faults::kKinds, caller.u8());
  const auto countdown = static_cast<uint32_t>(caller.number(24));
  const int error = pick(Faults::kErrors, caller.u8());
  return {.kind = kind, .countdown = countdown, .error = error, .lasting = caller.flag() != 0};
}

// Of any kind, and refused twice, for the rest of the run, or for that and the next start. An interruption is refused
// twice at most, and only where the system may give it.
Faults::Fault drawLongFault(Caller& caller) {
  constexpr int kErrors[] = {ENOSPC, EIO, EACCES, EROFS, EWOULDBLOCK, Faults::kInterrupted};
  const platform::Request kind = Faults::kAllKinds[caller.u8() % Faults::kAllKinds.size()];
  const auto countdown = static_cast<uint32_t>(caller.number(24));
  int error = pick(kErrors, caller.u8());
  const uint8_t length = caller.u8() % 3;
  if (error == Faults::kInterrupted && !Faults::canBeInterrupted(kind)) error = EIO;
  const bool twice = length == 0 || error == Faults::kInterrupted;
  return {.kind = kind,
          .countdown = countdown,
          .error = error,
          .lasting = !twice,
          .refusals = 2,
          .life = length == 2 && !twice ? Faults::Life::RunAndNextStart : Faults::Life::Run};
}

void armFault(Caller& caller) {
  caller.leave = Leave::Kept;
  world().faults().arm(drawFault(caller));
}

void armLongFault(Caller& caller) {
  caller.leave = Leave::Kept;
  world().faults().arm(drawLongFault(caller));
}

// The faults last for the start alone.
void restartOnFailingSystem(Caller& caller) {
  world().faults().clear();
  for (int count = 1 + caller.u8() % 2; count > 0; --count) {
    Faults::Fault fault = drawFault(caller);
    fault.life = Faults::Life::Start;
    world().faults().arm(fault);
  }
  startAgain(caller);
}

// The faults go on after the start.
void restartOnLongFailingSystem(Caller& caller) {
  world().faults().clear();
  for (int count = 1 + caller.u8() % 2; count > 0; --count) world().faults().arm(drawLongFault(caller));
  startAgain(caller);
}

// Where a save needs more than its files: the lock, and the folder requests of keeping a file aside and of making
// app_db again. These requests are few, so the fault falls on the first or the second of them: once, twice, for the
// run, or for that and the next start. Only the lock and a folder's listing may be interrupted, twice at most.
Faults::Fault drawFolderFault(Caller& caller) {
  constexpr int kErrors[] = {ENOSPC, EIO, EACCES, EROFS, EWOULDBLOCK, Faults::kInterrupted};
  const platform::Request kind = pick(Faults::kFolderKinds, caller.u8());
  const uint8_t shape = caller.u8();
  int error = pick(kErrors, caller.u8());
  if (error == Faults::kInterrupted && !Faults::canBeInterrupted(kind)) error = EIO;
  const uint8_t length = (shape >> 1) % 4;
  const bool lasting = length >= 2 && error != Faults::kInterrupted;
  return {.kind = kind,
          .countdown = shape % 2u,
          .error = error,
          .lasting = lasting,
          .refusals = length == 1 ? 2u : 1u,
          .life = lasting && length == 3 ? Faults::Life::RunAndNextStart : Faults::Life::Run};
}

void armFolderFault(Caller& caller) {
  caller.leave = Leave::Kept;
  world().faults().arm(drawFolderFault(caller));
}

// A start that has to keep a damaged file aside, or to make app_db again, on a system that refuses what that takes.
void restartOnFailingFolders(Caller& caller) {
  const uint8_t setting = caller.u8();
  if (setting & 1) changeFile<damageByte, /*kWrites=*/false>(caller);
  if (setting & 2) plantAtAppDb(caller, setting & 4 ? World::Oddity::Link : World::Oddity::Fifo);
  world().faults().clear();
  for (int count = 1 + (setting >> 3) % 2; count > 0; --count) {
    Faults::Fault fault = drawFolderFault(caller);
    if (fault.life == Faults::Life::Run && (setting & 0x20)) fault.life = Faults::Life::Start;
    world().faults().arm(fault);
  }
  startAgain(caller);
}

// A sync of a file or of a folder that the system itself fails or interrupts, once the gatekeeper let it through; an
// interruption happens twice at most.
void armSyncFault(Caller& caller) {
  caller.leave = Leave::Kept;
  constexpr int kErrors[] = {EIO, ENOSPC, Faults::kInterrupted, Faults::kInterrupted};
  const uint8_t shape = caller.u8();
  const int error = pick(kErrors, caller.u8());
  world().faults().arm({.kind = shape & 1 ? platform::Request::SyncFolder : platform::Request::SyncFile,
                        .countdown = static_cast<uint32_t>(caller.number(8)),
                        .error = error,
                        .lasting = error != Faults::kInterrupted && (shape & 6) == 6,
                        .refusals = 1u + (shape >> 1 & 1),
                        .bySystem = true});
}

// Many long words, learned and not yet saved, so that the model nears its capacity and then has to make room. Each
// call's words differ from another's by their first two letters.
void crowdModel(Caller& caller) {
  caller.leave = Leave::Kept;
  const size_t count = 8 * (1 + caller.u8() % 64);
  const size_t length = 40 + caller.u8() % 24;
  const auto first = static_cast<LUMSYMB>(u'a' + caller.u8() % 26);
  const auto second = static_cast<LUMSYMB>(u'a' + caller.u8() % 26);
  std::u16string word(length, u'a');
  word[0] = first;
  word[1] = second;
  std::set<std::u16string> learned;
  for (size_t number = 0; number < count; ++number) {
    for (size_t rest = number, at = 2; at < length; ++at, rest /= 26) word[at] = static_cast<LUMSYMB>(u'a' + rest % 26);
    LUMAWDLMAddWord(&gIMEInfo.engine, word.data(), static_cast<uint16_t>(word.size()));
    learned.insert(word);
  }
  // A deleted word among them is learned again.
  std::erase_if(caller.deleted,
                [&](const std::u16string& gone) { return learned.contains(lowerCase(gone)) && isInModel(gone); });
}

// Two of the installed languages, one of them with a few bytes changed or cut short, so that both the search with the
// index that the host builds and the one beside it meet a damaged image.
void setDamagedLanguages(Caller& caller) {
  caller.leave = Leave::Held;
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
    scan,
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
    changeFile<damageByte, /*kWrites=*/false>,
    changeFile<cutShort>,
    changeFile<lose>,
    keepFile,
    putBackFile,
    placeOldDictionary,
    save<Zo_DLMFlush>,
    restart,
    armFault,
    [](Caller& caller) {
      caller.leave = Leave::Kept;
      world().faults().clear();
    },
    restartOnFailingSystem,
    exportTransfer,
    importTransfer,
    setDamagedLanguages,
    armLongFault,
    restartOnLongFailingSystem,
    plantOddity,
    takeKeptNames,
    changeFile<damageAnyByte, /*kWrites=*/false>,
    armFolderFault,
    restartOnFailingFolders,
    armSyncFault,
    crowdModel,
};

void setUp(Caller& caller) {
  caller.firstLanguages = caller.u8();
  caller.firstKeyboard = caller.u8();
  chooseInputs(caller);
  caller.shown = countedWordsOfModel();
}

// What a call did to the model's words. A word that left it in a session, as the user's changes and the model's own
// judgement may take it, is no longer owed; a deleted word that such a call brought back or counted was learned again.
// Nothing outside the data folder ever changes.
void observe(Caller& caller) {
  std::map<std::u16string, uint16_t> words = countedWordsOfModel();
  caller.crowded = caller.crowded || modelIsCrowded();
  for (auto word = caller.known.begin(); word != caller.known.end();) {
    if (caller.leave == Leave::Held || !caller.shown.contains(*word) || words.contains(*word)) {
      ++word;
      continue;
    }
    require(caller.leave == Leave::Judged || caller.taken.contains(lowerCase(*word)) || caller.crowded,
            "a save, a look or a change of files keeps the model's words");
    word = caller.known.erase(word);
  }
  if (caller.leave == Leave::Judged) {
    std::erase_if(caller.deleted, [&](const std::u16string& word) {
      const auto now = words.find(word);
      const auto before = caller.shown.find(word);
      return now != words.end() && (before == caller.shown.end() || before->second != now->second);
    });
  }
  require(world().outsideIsIntact(), "nothing outside the data folder changes");
  caller.shown = std::move(words);
  caller.leave = Leave::Judged;
  caller.taken.clear();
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
  // Faults that outlast a start, odd objects in the files' places, and the dump read back from behind a reload.
  constexpr uint8_t kReload = 17, kLongFault = 87, kLongFailingStart = 88, kPlant = 89, kTakeKeptNames = 90;
  constexpr uint8_t kCreateLong = 2, kEACCES = 2, kInterrupted = 5, kTwice = 0, kForTheRun = 1, kIntoNextStart = 2;
  constexpr uint8_t kEmptyFolder = 0, kFifo = 2, kLink = 3, kTransferName = 6, kExportName = 12, kAppDb = 36;
  constexpr uint8_t kZorp = 26, kBlorf = 27, kTeh = 28;
  // Two words; a start whose first two opens are refused; a third word.
  inputs.push_back(
      {0, 0, kAdd, kBlorf, kAdd, kZorp, kLongFailingStart, 0, kOpen, 0, kEIO, kTwice, kAdd, kTeh, kRestart});
  // An old dictionary that cannot be read for a whole run, and for the next start too.
  inputs.push_back(
      {0, 0, kOldDictionary, 0, kLongFailingStart, 0, kOpen, 0, kEACCES, kForTheRun, kAdd, kBlorf, kRestart});
  inputs.push_back(
      {0, 0, kOldDictionary, 1, kLongFault, kOpen, 0, kEACCES, kIntoNextStart, kRestart, kAdd, kBlorf, kRestart});
  // Every open of a new file interrupted twice.
  inputs.push_back({0, 0, kLongFault, kCreateLong, 0, kInterrupted, kTwice, kAdd, kBlorf, kRestart});
  // Typed words in the dump only, then a reload of the export and a save.
  inputs.push_back({0, 0, kExport, kWrite, 0, kWrite, 10, kFlush, kReload, kExport, kRestart});
  // A folder at the transfer file, a FIFO at the export, a link at app_db, the kept names of the export all taken.
  inputs.push_back({0, 0, kPlant, kTransferName, kEmptyFolder, kOldDictionary, 1, kRestart, kAdd, kBlorf, kRestart});
  inputs.push_back({0, 0, kPlant, kExportName, kFifo, kOldDictionary, 0, kRestart, kAdd, kBlorf, kRestart});
  inputs.push_back({0, 0, kAdd, kZorp, kPlant, kAppDb, kLink, kAdd, kBlorf, kRestart});
  inputs.push_back({0, 0, kAdd, kZorp, kTakeKeptNames, 2, kEmptyFolder, kLose, 0, kAdd, kBlorf, kRestart});
  // A dump with one word damaged; a dump whose counter says that it is newer than the export, whose time says that
  // it is older, and which holds the deletion of a word added again since.
  constexpr uint8_t kDelete = 32, kKeep = 76, kPutBack = 77, kDamageAnywhere = 91;
  inputs.push_back(
      {0, 0, kWrite, 0, kWrite, 10, kWrite, 2, kFlush, kDamageAnywhere, 0, 0x00, 0x0F, 0x4A, 0x32, 0x00, kRestart});
  // The same damage to a dump that holds words the export lacks: they are joined, not replaced by the export's.
  inputs.push_back({0, 0, kWrite, 0, kExport, kWrite, 10, kWrite, 2, kFlush, kDamageAnywhere, 0, 0x00, 0x0F, 0x4A, 0x32,
                    0x00, kRestart});
  inputs.push_back({0,        0, kAdd,     kBlorf, kDelete,         kBlorf, kFlush, kKeep, 0, kAdd, kBlorf, kKeep,   0,
                    kPutBack, 0, kPutBack, 1,      kDamageAnywhere, 0,      0,      0,     0, 0x14, 0x7F,   kRestart});
  // An old dictionary whose first two looks fail at a start; typed words in a dump that a start cannot open, then a
  // flush.
  constexpr uint8_t kInspectLong = 7;
  inputs.push_back(
      {0, 0, kOldDictionary, 0, kLongFailingStart, 0, kInspectLong, 2, kEIO, kTwice, kAdd, kBlorf, kRestart});
  // The same with the very first look, at the dictionary itself, failing twice or for the whole run.
  for (const uint8_t length : {kTwice, kForTheRun}) {
    inputs.push_back(
        {0, 0, kOldDictionary, 0, kLongFailingStart, 0, kInspectLong, 0, kEIO, length, kAdd, kBlorf, kRestart});
  }
  inputs.push_back({0, 0, kWrite, 0, kWrite, 10, kFlush, kFailingStart, 0, kOpen, 0, kEIO, kOnce, kFlush, kRestart});
  // An addition whose save could not create its file.
  inputs.push_back({0, 0, kArm, kCreate, 0, kEIO, kOnce, kAdd, kBlorf, kRestart});
  // A deletion whose save could not create its file.
  inputs.push_back({0, 0, kAdd, kBlorf, kArm, kCreate, 0, kEIO, kOnce, kDelete, kBlorf, kRestart});
  // A refused lock at a start; a damaged export kept aside while the listing of app_db fails; app_db made again while
  // making it fails for the run; a damaged export whose second name the save is refused; a lock refused for the start
  // alone.
  constexpr uint8_t kFolderFailingStart = 93, kSyncFault = 94, kCrowd = 95;
  constexpr uint8_t kLockKind = 0, kListKind = 1, kMakeKind = 2, kLinkKind = 3, kFirstOnce = 0, kFirstForTheRun = 4;
  constexpr uint8_t kDamageExport = 1, kFifoAtAppDb = 2, kForTheStart = 0x20;
  inputs.push_back({0, 0, kAdd, kZorp, kFolderFailingStart, 0, kLockKind, kFirstOnce, kEIO, kAdd, kBlorf, kRestart});
  inputs.push_back({0, 0, kAdd, kZorp, kFolderFailingStart, kDamageExport, 0, 0x14, 0x00, 0x01, kListKind, kFirstOnce,
                    kEIO, kAdd, kBlorf, kRestart});
  inputs.push_back(
      {0, 0, kAdd, kZorp, kFolderFailingStart, kFifoAtAppDb, kMakeKind, kFirstForTheRun, kEIO, kAdd, kBlorf, kRestart});
  inputs.push_back({0, 0, kAdd, kZorp, kFolderFailingStart, kDamageExport, 0, 0x14, 0x00, 0x01, kLinkKind, kFirstOnce,
                    kEIO, kAdd, kBlorf, kRestart});
  inputs.push_back({0, 0, kAdd, kZorp, kFolderFailingStart, kForTheStart, kLockKind, kFirstOnce, kEIO, kRestart});
  // Syncs that the system interrupts or fails, of a file and of a folder.
  constexpr uint8_t kOnFile = 0, kOnFolder = 1, kSyncEIO = 0, kSyncEINTR = 2;
  inputs.push_back({0, 0, kSyncFault, kOnFile, kSyncEINTR, 0, kAdd, kZorp, kSyncFault, kOnFolder, kSyncEINTR, 0, kAdd,
                    kBlorf, kRestart});
  inputs.push_back({0, 0, kOldDictionary, 0, kRestart, kSyncFault, kOnFolder, kSyncEIO, 0, kExportTransfer, kRestart});
  // A model filled with words, then saved, changed and read again.
  inputs.push_back({0, 0, kAdd,    kZorp, kCrowd, 0xFF,    23,    0,      0,        kCrowd, 0xFF, 23,
                    1, 1, kExport, kAdd,  kBlorf, kDelete, kZorp, kFlush, kRestart, kAdd,   kTeh, kRestart});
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
// gatekeeper sees every sync of a file or a folder before it gets here, and may refuse it; then the system itself may
// fail or interrupt it, as the input chose.
std::clock_t clock() noexcept { return zo::fuzz::gClock += CLOCKS_PER_SEC / 20; }
int fsync(int descriptor) {
  struct stat status {};
  const bool folder = fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
  const int error = zo::fuzz::world().faults().answerSync(folder);
  if (error == 0) return 0;
  errno = error;
  return -1;
}

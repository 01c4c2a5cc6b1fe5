/*
 * Plays a user who picks actions at random and carries them out through the facade. Taps and
 * traces build up a word, and choose settles on a candidate, which then goes into the text that
 * later supplies context and words to edit. Nearly all steps end in note, which counts an event,
 * checks the list and writes it to the transcript. One generator decides everything, and some
 * rolls depend on the length of the list or the text, so a difference in the engine's answers can
 * change the rest of the stream.
 */
#include "soak/user.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "soak/languages.h"
#include "zo/state.h"

namespace zo::soak {
namespace {

constexpr uint32_t kQwerty = 0x0109;
constexpr int32_t kSampleSpacing = 12;
constexpr size_t kKeptText = 200;

int32_t lengthOf(SymbView text) { return static_cast<int32_t>(text.size()); }

// Empty for an index beyond the list.
std::u16string candidate(int32_t index) {
  std::array<LUMSYMB, kMaxCandidateText> text;
  // A negative result counts as length 0. The string is made only after the call has filled the
  // buffer, whichever argument is evaluated first.
  std::u16string word(text.data(), std::max(Zo_GetWordByIndexNew(index, text.data()), 0));
  std::erase_if(word, [](LUMSYMB unit) { return unit == u'<' || unit == u'>'; });
  return word;
}

// The scores too, since they part long before the order does.
void printList(FILE* file) {
  std::fprintf(file, " default %d:", Zo_GetActiveWordIndex());
  for (int32_t index = 0; index < Zo_GetCandWordCount(); ++index) {
    std::fputc(' ', file);
    for (const LUMSYMB unit : candidate(index)) {
      std::fprintf(file, unit >= u' ' && unit <= u'~' ? "%c" : "\\u%04X", unit);
    }
    // Hexadecimal notation shows the score exactly, where rounded decimals could hide a small
    // difference.
    std::fprintf(file, "=%a", double{gIMEInfo.shared.storage.pSelLst->at(index).fRankScore});
  }
  std::fputc('\n', file);
}

void selectLanguages(std::array<uint32_t, kSlotCount> ids) {
  std::array<int, kSlotCount> descriptors{};
  std::array<int32_t, kSlotCount> offsets{};
  std::array<int32_t, kSlotCount> lengths{};
  // Stops at the first empty slot, so a language after it would be ignored.
  for (size_t slot = 0; slot < kSlotCount && ids[slot] != VEL_LIDNone; ++slot) {
    descriptors[slot] = open(imagePath(ids[slot]).c_str(), O_RDONLY);
    // The distance to the end of the file is its size, and the image begins at offset 0.
    lengths[slot] = static_cast<int32_t>(lseek(descriptors[slot], 0, SEEK_END));
  }
  require(Zo_SetLanguage(ids.data(), descriptors.data(), offsets.data(), lengths.data()) == ZO_OK, "languages load");
  require(Zo_SetKdb(kQwerty, VEL_KIDNone, /*smartTouch=*/1, 0.5f) == ZO_OK, "the keyboard loads");
  Zo_SetMDB(VEL_MDBTYPE_NORMAL);
}

}  // namespace

void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  // Leaving through exit still flushes the open transcript, so it keeps the events noted before
  // the failure.
  std::exit(EXIT_FAILURE);
}

User::User(uint32_t seed, FILE* transcript) : dice_{seed}, transcript_{transcript} {
  selectLanguages({kLanguages[0], VEL_LIDNone});
}

void User::act() {
  struct Habit {
    int32_t perThousand;
    void (User::*action)();
  };
  // Added words are evicted last: many more of them would leave no room for what is learned from writing.
  static constexpr Habit kHabits[] = {
      {399, &User::tapWord},       {200, &User::drawWord},      {100, &User::commit},      {30, &User::tapAnywhere},
      {15, &User::scribble},       {50, &User::addSymbol},      {50, &User::erase},        {30, &User::shift},
      {10, &User::lock},           {25, &User::moveCursor},     {40, &User::reselect},     {10, &User::cutAndPaste},
      {3, &User::proofread},       {5, &User::addWord},         {10, &User::deleteWord},   {1, &User::scanArticle},
      {3, &User::addSubstitution}, {7, &User::changeLanguages}, {10, &User::changeOption}, {2, &User::saveAndReload},
  };
  // The shares add up to 1000, so each roll from 0 to 999 meets a habit. A roll of 620 falls to
  // 221, then 21, then -79, which is commit. A changed share must be made up for in another.
  int32_t roll = dice_.below(1000);
  for (const Habit& habit : kHabits) {
    if ((roll -= habit.perThousand) < 0) return (this->*habit.action)();
  }
}

void User::tapWord() {
  for (const LUMSYMB letter : wordInMind()) {
    // Each letter has its own small chance of being left out, struck again or followed by an
    // erase.
    if (!dice_.oneIn(30)) tap(aimAt(letter));
    if (dice_.oneIn(30)) tap(aimAt(letter));
    if (dice_.oneIn(30)) erase();
  }
  // One word in ten stays open, so the next action works on unfinished input.
  if (!dice_.oneIn(10)) commit();
}

void User::drawWord() {
  std::vector<LUMTracePoint_s> corners;
  // No word in mind is empty, so draw gets the corner it needs.
  for (const LUMSYMB letter : wordInMind()) corners.push_back(aimAt(letter));
  draw(corners);
  if (!dice_.oneIn(10)) commit();
}

void User::tapAnywhere() { tap(anywhere()); }

void User::scribble() {
  std::vector<LUMTracePoint_s> corners(1 + dice_.below(12));
  for (LUMTracePoint_s& corner : corners) corner = anywhere();
  draw(corners);
}

void User::addSymbol() {
  Zo_AddSymbol(dice_.among(SymbView{u"..,,?!'-@/:\"()0129AéßİЖ\u0301\u0E01"}));
  note("symbol");
  if (dice_.oneIn(2)) commit();
}

void User::erase() {
  Zo_ClearOneChar();
  note("erase");
}

void User::shift() {
  // Caps lock one time in eight, otherwise one of two neighbouring modes with equal chance.
  Zo_SetShiftMode(dice_.oneIn(8) ? ZO_CAPS_LOCK : ZO_UNSHIFTED + dice_.below(2));
  note("shift");
}

void User::lock() {
  Zo_LockWord(someIndex());
  note("lock", Zo_BuildCandList());
}

void User::commit() {
  text_ += choose() + u" ";
  // Cuts at the first space from position 100 on, so no word is split. If that space is at 104 in
  // a text of 207, the last 103 characters stay, beginning with the space. The space just added
  // ensures that one is found.
  if (text_.size() > kKeptText) text_.erase(0, text_.find(u' ', kKeptText / 2));
  if (dice_.oneIn(2)) Zo_SetShiftMode(ZO_UNSHIFTED);
}

void User::moveCursor() {
  clear();
  if (dice_.oneIn(3)) return note("new field", Zo_ContextBreak());
  // Only the engine's context ends at the chosen place. The text stays whole, and later words
  // still go at its end.
  Zo_ContextFill(text_.data(), dice_.below(text_.size() + 1));
  note("move", Zo_BuildCandList());
}

void User::reselect() {
  const auto [start, word] = writtenWord();
  clear();
  Zo_ContextFill(text_.data(), start);
  note("reselect", Zo_ReselectWord(word.data(), lengthOf(word)));
  // The old word then stays in the text, while the reselected one is still open for further input.
  if (dice_.oneIn(3)) return;  // and goes on writing from it

  const std::u16string chosen = choose();
  // Must come before the replacement below, because the start and the old length describe the text
  // as it still is.
  note("replace",
       Zo_NoteWordChanged(text_.data(), lengthOf(text_), start, lengthOf(word), chosen.data(), lengthOf(chosen)));
  text_.replace(start, word.size(), chosen);
}

void User::cutAndPaste() {
  const auto [start, word] = writtenWord();
  note("cut", Zo_UnlearnWord(text_.data(), lengthOf(text_), start, lengthOf(word)));
  // Takes the following space along with the word. Cutting "two" from "one two three " leaves "one
  // three " with an end of 10, which is where the pasted word begins.
  const int32_t end = lengthOf(text_.erase(start, word.size() + 1));
  text_ += word + u" ";
  note("paste", Zo_LearnWord(text_.data(), lengthOf(text_), end, lengthOf(word)));
}

void User::proofread() {
  uint32_t start = 0;
  uint16_t length = 0;
  uint8_t count = 0;
  uint8_t changed = 0;
  // Returning here notes no event, so an act may add nothing to the count.
  if (Zo_SMEinit(text_.data(), lengthOf(text_)) != LUMSTATUS_NONE) return;
  while (Zo_SMEfindNextError(&start, &length, &count, &changed) == ZO_OK) note("doubt", start);
  clear();
}

void User::addWord() {
  std::u16string word = wordInMind();
  word += dice_.among(SymbView{u"aeiosy"});
  note("add", Zo_DLMAddWord(word.data(), lengthOf(word)));
}

void User::deleteWord() {
  const std::u16string word = wordInMind();
  note("delete", Zo_DLMDelWord(word.data(), lengthOf(word)));
}

void User::scanArticle() {
  std::u16string article;
  for (int count = dice_.below(40); count > 0; --count) article += dice_.among(vocabulary()) + u" ";
  // The length fits in 16 bits: at most 39 words of up to 23 letters and a space make 936.
  note("scan", Zo_ScanArticleForCustomWord(article.data(), static_cast<uint16_t>(article.size())));
}

void User::addSubstitution() {
  const std::u16string shortcut = wordInMind();
  // May be empty or hold several words; a text shorter than the rolled length is taken whole.
  const std::u16string expansion = text_.substr(0, dice_.below(kMaxWordLength));
  note("substitution", Zo_ASDBAddWord(shortcut.data(), lengthOf(shortcut), expansion.data(), lengthOf(expansion)));
}

void User::changeLanguages() {
  if (gIMEInfo.wordSymb.reselection.bActive) clear();  // it would hold the settings fast
  // The first language is primary two times in three: half the time outright, and in a third of
  // the other half. Both slots may get the same language.
  selectLanguages({kLanguages[dice_.oneIn(2) ? 0 : dice_.below(kLanguages.size())],
                   dice_.oneIn(2) ? VEL_LIDNone : dice_.among(kLanguages)});
  note("languages", Zo_BuildCandList());
}

void User::changeOption() {
  const int32_t mode = dice_.below(4);
  const bool on = mode != 0;
  switch (dice_.below(8)) {
    case 0: Zo_SetExactInList(mode); break;
    case 1: Zo_SetSelLstMode(mode); break;
    case 2: Zo_SetSpellCorrectionMode(mode); break;
    case 3: Zo_SetInputMode(on ? ZO_INPUT_REGIONAL : ZO_INPUT_DISCRETE); break;
    case 4: Zo_EnableWordComplete(on); break;
    case 5: Zo_EnableWordStem(on); break;
    case 6: Zo_EnableAutoAppend(on); break;
    default: Zo_EnableAutoDownshift(on);
  }
  note("option", Zo_BuildCandList());
}

void User::saveAndReload() {
  require(Zo_DLMExport() == ZO_OK && Zo_DLMReload() == ZO_OK, "the learned model survives a save");
  note("reload", Zo_BuildCandList());
}

// Often one that is on offer, which keeps the text close to whatever language the database has.
std::u16string User::wordInMind() {
  // The added 1 keeps the bound above 0 when the list is empty, since below divides by it. It also
  // lets the index fall just past the list, which gives an empty word and leads to the vocabulary.
  const std::u16string offered = dice_.oneIn(3) ? candidate(dice_.below(Zo_GetCandWordCount() + 1)) : u"";
  return offered.empty() ? vocabulary()[dice_.rankBelow(vocabulary().size())] : offered;
}

User::WrittenWord User::writtenWord() {
  // Without a space before the rolled place, rfind gives npos, and adding 1 wraps to 0, the start
  // of the text. In "one two " a roll of 5 finds the space at 3 and starts at 4. A roll of 7 or 8
  // starts at the end and gives an empty word.
  const size_t start = text_.rfind(u' ', dice_.below(text_.size() + 1)) + 1;
  return {static_cast<int32_t>(start), text_.substr(start, text_.find(u' ', start) - start)};
}

int32_t User::someIndex() { return dice_.oneIn(4) ? dice_.below(Zo_GetCandWordCount() + 1) : Zo_GetActiveWordIndex(); }

LUMTracePoint_s User::near(LUMTracePoint_s point, size_t reach) {
  // Coordinates are unsigned, so a point pushed past the left or top edge is held at 0 and cannot
  // wrap.
  const auto moved = [&](int32_t place) { return static_cast<uint32_t>(std::max(place + dice_.scatter(reach), 0)); };
  return {moved(point.x), moved(point.y)};
}

LUMTracePoint_s User::aimAt(LUMSYMB letter) {
  // Setting this bit turns B into b and leaves an apostrophe, a hyphen and digits as they are.
  const LUMSYMB plain = letter == u'é' ? u'e' : letter | (u'a' - u'A');
  for (const LUMKDBKey& key : gIMEInfo.keyboard.pCurrPage->keys()) {
    // A key 30 wide gives a reach of 20, while its edge is 15 from the centre, so some taps land
    // on a neighbour.
    if (key.symbs().front() == plain) return near({key.dwCentreX, key.dwCentreY}, key.sRect.width() * 2 / 3);
  }
  return anywhere();
}

LUMTracePoint_s User::anywhere() {
  const LUMKDBPage& page = *gIMEInfo.keyboard.pCurrPage;
  return {static_cast<uint32_t>(dice_.below(page.wWidth)), static_cast<uint32_t>(dice_.below(page.wHeight))};
}

void User::tap(LUMTracePoint_s point) {
  if (dice_.oneIn(10)) {
    note("trial", Zo_PreRegCorrect(point.x, point.y));
    Zo_PreRegCorrectDone();
  }
  note("tap", Zo_ProcessTap(point.x, point.y));
}

void User::draw(const std::vector<LUMTracePoint_s>& corners) {
  // Needs at least one corner. The first is also the first target, so even a single corner gives
  // two samples.
  std::vector<LUMTracePoint_s> samples{corners.front()};
  for (const LUMTracePoint_s& to : corners) {
    const LUMTracePoint_s from = samples.back();
    // The unsigned difference wraps when the trace goes left, and the cast makes it negative
    // again: from 50 to 20 gives -30.
    const auto across = static_cast<int32_t>(to.x - from.x);
    const auto down = static_cast<int32_t>(to.y - from.y);
    // A distance of 100 takes 1 + 8 steps of about 11 each, and a distance of 0 still takes one.
    const int32_t steps = 1 + std::max(std::abs(across), std::abs(down)) / kSampleSpacing;
    for (int32_t step = 1; step <= steps; ++step) {
      samples.push_back(near({from.x + across * step / steps, from.y + down * step / steps}, 3));
    }
  }
  // A substitution among the candidates would keep the trace from being matched.
  Zo_EnableAutoSubstitute(dice_.oneIn(8), ZO_SUBSTITUTIONS_BOTH);
  note("trace", Zo_ProcessTrace(samples.data(), static_cast<uint32_t>(samples.size())));
}

void User::clear() {
  Zo_ClearAll();
  note("clear");
}

std::u16string User::choose() {
  const int32_t index = someIndex();
  // Has to be read before Zo_ClearAll below drops the input it belongs to.
  const std::u16string word = candidate(index);
  Zo_NoteCandAccept(index);
  const ZoStatus status = Zo_NoteWordCommit(word.data(), lengthOf(word));
  // Undoes the setting that draw may have left behind.
  Zo_EnableAutoSubstitute(1, ZO_SUBSTITUTIONS_BOTH);
  Zo_ClearAll();
  note("commit", status);
  return word;
}

void User::note(const char* event, int32_t result) {
  ++events_;
  const int32_t count = Zo_GetCandWordCount();
  // Checked with or without a transcript; an empty list has no default to check.
  require(count == 0 || Zo_GetActiveWordIndex() < count, "the default is in the list");
  if (!transcript_) return;
  std::fprintf(transcript_, "%u %s %d", events_, event, result);
  printList(transcript_);
}

}  // namespace zo::soak

// The lists hold only what is never a word of its own, since a space wrongly removed is worse than one wrongly kept.
// A language that is not listed has the common words alone.
#include "language/attaching_words.h"

#include <algorithm>
#include <array>

#include "base/hash.h"
#include "base/language_id.h"

namespace zo {
namespace {

using namespace language;

// The hashes of lower-case words of two symbols or more, written with one space between them.
class Words {
 public:
  // Runs at compile time and splits the list at its spaces. From "st nd rd th" it hashes "st",
  // drops three symbols and goes on with "nd rd th". A doubled space would add the hash of an
  // empty word, so words must be parted by exactly one.
  consteval Words(const LUMSYMB* words = u"") {
    for (SymbView rest = words; !rest.empty();) {
      const SymbView word = rest.substr(0, rest.find(u' '));
      hashes_[count_++] = _LUM_HashSymbs(word);
      // The last word has no space after it, so the step is capped at what is left; without the
      // cap it would reach one symbol past the end.
      rest.remove_prefix(std::min(word.size() + 1, rest.size()));
    }
  }

  bool contain(uint32_t hash) const {
    // Only the filled part is searched. The unused slots are zero and would otherwise match a word
    // whose hash is 0.
    const auto end = hashes_.begin() + count_;
    return std::find(hashes_.begin(), end, hash) != end;
  }

 private:
  // Writing past the array is an error in constant evaluation, which is what stops the build. The
  // longest list, the Turkish one for the word before, takes 28 of the 32 slots.
  std::array<uint32_t, 32> hashes_{};  // a longer list does not compile
  uint8_t count_ = 0;
};

// One row of the table. A list that is left out stays empty and matches nothing, so a row names
// only the sides on which its language attaches words.
struct AttachingWords {
  uint8_t language;
  Words toPrevious{};
  Words toNumber{};
  Words toNext{};

  const Words& operator[](Attachment attachment) const {
    if (attachment == Attachment::ToPrevious) return toPrevious;
    return attachment == Attachment::ToNumber ? toNumber : toNext;
  }
};

// Consulted for every language ahead of its own row, so its language field is never compared.
constexpr AttachingWords kCommon{.language = kNone, .toPrevious = u".. ... ?! !? !! ?? !!!", .toNext = u"(\" (' (("};

// Each language may have one row only, as the search stops at the first that fits. Words must be
// spelled as they are after folding, in lower case and with their apostrophe, hyphen or colon,
// because a lookup compares nothing but the hash of the whole word.
constexpr AttachingWords kByLanguage[] = {
    {.language = kAzerbaijani, .toPrevious = u"-ci -cı -cu -cü"},
    {.language = kBasque, .toPrevious = u"-ko -en", .toNumber = u"ko eko an ean ren tik etik ra era garren"},
    {.language = kBelarusian, .toPrevious = u"-небудзь -то", .toNumber = u"-ы -га"},
    {.language = kBulgarian, .toPrevious = u"-ви -ри -ти -ми -та -то", .toNext = u"по- най-"},
    {.language = kCatalan,
     .toPrevious = u"'l 'm 'n 's 't 'ls 'ns -me -te -se -lo -la -los -les -li -ne -nos -vos -hi -ho",
     .toNext = u"l' d' m' n' s' t'"},
    {.language = kCzech, .toPrevious = u"-li"},
    {.language = kDanish, .toPrevious = u"'s 'en 'et 'er 'ens 'erne"},
    {.language = kDutch, .toPrevious = u"'tje 'tjes", .toNumber = u"ste"},
    {.language = kEnglish,
     .toPrevious = u"'s 't 're 've 'll 'd 'm n't",
     .toNumber = u"st nd rd th",
     .toNext = u"o' ex- non-"},
    {.language = kFinnish, .toPrevious = u":n :a :ä :na :nä :ksi :ssa :ssä :sta :stä :lla :llä :lta :ltä :lle"},
    {.language = kFrench,
     .toPrevious = u"-je -tu -il -elle -on -nous -vous -ils -elles -moi -toi -lui -leur -le -la -les -en -y -ce -ci "
                   u"-là -même -t-il -t-elle -t-on",
     .toNumber = u"er re ère ème èmes",
     .toNext = u"c' d' j' l' m' n' s' t' qu' jusqu' lorsqu' puisqu' quoiqu' quelqu' presqu'"},
    {.language = kGerman, .toPrevious = u"'s"},
    {.language = kGreek, .toNumber = u"ος"},
    {.language = kHebrew, .toNext = u"\u05D1- \u05D4- \u05D5- \u05DB- \u05DC- \u05DE- \u05E9-"},
    {.language = kHungarian, .toPrevious = u"-e -as -es -os -ban -ben -nak -nek -val -vel"},
    {.language = kIndonesian, .toPrevious = u"-an -nya -mu -ku", .toNext = u"ke-"},
    {.language = kItalian,
     .toNext = u"c' d' l' m' n' s' t' v' un' all' dall' dell' nell' sull' coll' quest' quell' senz' dov' com' cos'"},
    {.language = kMalay, .toPrevious = u"-an -nya -mu -ku", .toNext = u"ke-"},
    {.language = kNorwegian, .toPrevious = u"-en -et -er -ene"},
    {.language = kPolish, .toNumber = u"-go -ty"},
    {.language = kRomanian,
     .toPrevious = u"-i -l -o -mi -ți -și -le -ne -vă -mă -te -se -ul",
     .toNext = u"c- i- l- m- n- s- v- într- dintr- printr-"},
    {.language = kRussian, .toPrevious = u"-то -либо -нибудь -ка -таки", .toNumber = u"-й -го"},
    {.language = kSwedish, .toPrevious = u":s :n :t :en :et", .toNumber = u":a :e"},
    {.language = kTagalog, .toPrevious = u"'y 't", .toNext = u"ika-"},
    {.language = kTurkish,
     .toPrevious = u"'a 'e 'ya 'ye 'ı 'i 'u 'ü 'yı 'yi 'da 'de 'ta 'te 'dan 'den 'tan 'ten 'ın 'in 'un 'ün 'nın 'nin "
                   u"'nun 'nün 'la 'le"},
    {.language = kUkrainian, .toPrevious = u"-небудь -но -то -таки"},
};

}  // namespace

// The hash must come from the same function as those in the lists. For English, "th" is found
// under ToNumber but not under ToPrevious, so it attaches to a number and to no other word.
bool isAttachingWord(LdbNum language, Attachment attachment, uint32_t foldedHash) {
  if (kCommon[attachment].contain(foldedHash)) return true;
  for (const AttachingWords& words : kByLanguage) {
    // The row is chosen by languageId and not by the whole LdbNum, and its answer is final, even
    // when it is no.
    if (words.language == languageId(language)) return words[attachment].contain(foldedHash);
  }
  return false;
}

}  // namespace zo

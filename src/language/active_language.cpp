/*
 * Remembers the languages of the last two chosen words and derives from them the word's flag for
 * the second language. Where switching is off or there is no secondary language, asking for the
 * active language or noting a word clears that flag.
 */
#include "language/active_language.h"

#include "language/traits.h"

namespace zo {
namespace {

bool canSwitchLanguage(const LUMAWSharedInfo& shared) {
  return shared.settings.bActiveLanguageSwitch && shared.languages.hasSecondary();
}

}  // namespace

LdbNum activeLanguage(LUMAWSharedInfo& shared) {
  if (!canSwitchLanguage(shared)) shared.pWordSymbInfo->bSecondLanguageActive = false;
  return preferredLanguage(shared);
}

void noteSelectedWordLanguage(LUMAWSharedInfo& shared, uint8_t languageSlot) {
  Languages& languages = shared.languages;
  if (languageSlot == kSlotPrimary || languageSlot == kSlotSecondary) {
    languages.dwPrevSelectedLdbNum = languages.dwSelectedLdbNum;
    languages.dwSelectedLdbNum = languageOfSlot(shared, languageSlot);
  } else if (languages.dwSelectedLdbNum == 0) {
    // A word from neither slot leaves the record alone, except that an empty record starts with
    // the primary language.
    languages.dwSelectedLdbNum = languages.dwPrimaryLdbNum;
  }

  bool& secondActive = shared.pWordSymbInfo->bSecondLanguageActive;
  if (!canSwitchLanguage(shared)) {
    secondActive = false;
  } else if (languages.dwSelectedLdbNum == languages.dwPrevSelectedLdbNum) {
    // With primary 9, one word of 12 leaves 9 and 12 on record and the flag as it was; a second
    // leaves 12 and 12 and sets it. Two words of 9 clear it again.
    secondActive = languages.dwSelectedLdbNum != languages.dwPrimaryLdbNum;
  }
}

void resetActiveLanguage(LUMAWSharedInfo& shared) {
  Languages& languages = shared.languages;
  languages.dwSelectedLdbNum = languages.dwPrevSelectedLdbNum = languages.dwPrimaryLdbNum;
  shared.pWordSymbInfo->bSecondLanguageActive = false;
}

}  // namespace zo

#include "learning/model/trust.h"

namespace zo::dlm {
namespace {

// So many scanned texts make a word as good as one from the user's own writing.
constexpr uint16_t kScansForTentative = 5;

Level tentativeFor(uint8_t uses) { return static_cast<Level>(-uses); }

// A word that a host category holds is not the user's own, and must not show as one.
Level settle(Level level, const WordFacts& facts) {
  return level == kLevelTrusted && facts.isInHostCategory ? kLevelListed : level;
}

Level levelByOrigin(const WordFacts& facts, LearnOrigin origin, TrustDelays delays) {
  if (origin == LearnOrigin::Explicit) return kLevelExplicit;
  if (facts.isExplicit || origin >= LearnOrigin::Chosen) return kLevelTrusted;
  if (origin == LearnOrigin::ScannedText && delays.scanned != 0) return kLevelScanned;
  return tentativeFor(isScan(origin) ? delays.scanned : delays.typed);
}

Level promote(Level level, uint16_t count, LearnOrigin origin, TrustDelays delays) {
  if (level == kLevelDeleted) return origin > LearnOrigin::ScannedText ? kLevelTentative : level;
  if (level >= kLevelTrusted || level == kLevelSentenceStart) return level;

  const bool typed = !isScan(origin);
  if (origin >= LearnOrigin::Chosen || (typed ? delays.typed : delays.scanned) == 0) return kLevelTrusted;
  if (level == kLevelScanned) return typed || count >= kScansForTentative ? tentativeFor(delays.scanned) : level;
  return typed ? static_cast<Level>(level + 1) : level;
}

}  // namespace

Level _LUMAW_DLM_InitialLevel(const WordFacts& facts, LearnOrigin origin, TrustDelays delays) {
  return settle(std::max(levelByOrigin(facts, origin, delays), facts.level), facts);
}

Level levelAfterSighting(Level level, const WordFacts& facts) {
  const bool mayRise = level > kLevelDeleted && level != kLevelSentenceStart;
  return settle(mayRise ? std::max(level, facts.level) : level, facts);
}

Level levelAfterUse(Level level, uint16_t count, const WordFacts& facts, LearnOrigin origin, bool atSentenceStart,
                    TrustDelays delays) {
  Level known = facts.level;
  // Within a sentence the capital is meant, so the word goes on like any that was seen before.
  if (level == kLevelSentenceStart && !atSentenceStart) {
    level = kLevelScanned;
    if (known == kLevelSentenceStart) known = kLevelScanned;
  }
  level = promote(level, count, origin, delays);
  return settle(level > kLevelDeleted ? std::max(level, known) : level, facts);
}

}  // namespace zo::dlm

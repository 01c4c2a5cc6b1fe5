/*
 * Fills a window in a fixed order: the keys first, then the fits of three consecutive IPs, which
 * are measured against those keys. Places beyond the word or the trace end up as zeros, so a rule
 * can read an entry without checking that it exists. Last, some entries of the current IP are
 * cleared because the alignment may not use them.
 */
#include "trace/match/key_window.h"

#include <algorithm>

namespace zo {
namespace {

// A sample's number as a mark, for which 0 is taken.
int orderMark(int sample) { return sample == kNoApproachSample ? 0 : std::max(sample, 1); }

IPFit measureFit(const RKCSearchDB& searchDB, const KeyWindow& window, int position) {
  IPFit fit{};
  fit.ip = searchDB.findIP(position);
  if (!fit.ip) return fit;
  for (int ahead = 0; ahead < kWindowKeys; ++ahead) {
    const uint8_t key = window.key[ahead];
    // Only a doubled letter can lie on a loop.
    if (!fit.is(IPType::LoopKey) || window.repeated[ahead]) {
      fit.at[ahead] = _RKCSearchDB_GetIPKeyValueA(searchDB, fit.ip, key);
    }
    // No stretch leads into the first IP. A mark is set only beside a nonzero stretch, and sample
    // 0 becomes mark 1, so that 0 can mean "not passed".
    if (position > 0) fit.stretch[ahead] = _RKCSearchDB_GetIPKeyValueD(searchDB, fit.ip, key);
    if (fit.stretch[ahead]) fit.mark[ahead] = orderMark(fit.ip->m_ApproachIndex[key]);
  }
  return fit;
}

}  // namespace

int _RKCSearchDB_GetIPKeyValueA(const RKCSearchDB& searchDB, const RKCIPData* ip, uint8_t key) {
  // The range test must precede the lookup, because the window asks with `noKey()` for places
  // beyond the word.
  if (!ip || key >= searchDB.noKey() || ip->m_KeyCost[key] == kKeyNotAllowed) return 0;
  return ip->m_KeyCost[key];
}

int _RKCSearchDB_GetIPKeyValueD(const RKCSearchDB& searchDB, const RKCIPData* ip, uint8_t key) {
  if (!ip || key >= searchDB.noKey() || ip->m_ApproachCost[key] == kNoApproachCost) return 0;
  const int lastSample = searchDB.z1().last();
  // With last sample 120, an approach at 125 gives 0 and one at 120 still counts. A last sample of
  // 0 turns this test off.
  return lastSample != 0 && ip->m_ApproachIndex[key] > lastSample ? 0 : ip->m_ApproachCost[key];
}

KeyWindow openWindow(const RKCSearchDB& searchDB, std::span<const uint8_t> keys, std::span<const uint8_t> repeats,
                     int keyIndex, int ipIndex) {
  KeyWindow window{};
  // For 5 keys and `keyIndex` 3 this is 2, so the last two entries of the window hold no key.
  window.keysRemaining = static_cast<int>(keys.size()) - keyIndex;
  window.ipsLeft = searchDB.ipCount() - ipIndex;
  window.isFirstKey = keyIndex == 0;
  for (int ahead = 0; ahead < kWindowKeys; ++ahead) {
    const bool inWord = ahead < window.keysRemaining;
    window.key[ahead] = inWord ? keys[keyIndex + ahead] : searchDB.noKey();
    window.repeated[ahead] = inWord && repeats[keyIndex + ahead] != 0;
  }
  window.cur = measureFit(searchDB, window, ipIndex);
  window.next = measureFit(searchDB, window, ipIndex + 1);
  window.next2 = measureFit(searchDB, window, ipIndex + 2);

  // The current key cannot lie at a Crossing, but it may still lie on the stretch into it.
  if (window.cur.is(IPType::Crossing)) window.cur.at[0] = 0;
  if (ipIndex == 0) {
    // The pen-down belongs to the first key, unless the finger lingered there.
    if (!window.repeated[0] && !window.cur.ip->isMerged()) window.cur.at[1] = 0;
    window.cur.at[2] = 0;
  }
  return window;
}

}  // namespace zo

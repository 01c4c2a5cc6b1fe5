// What one step of a match looks at: the current key and the three after it, against the current IP and the two after
// it. A key can lie at an IP, or on the stretch of trace that leads into one. All rules of the alignment read this
// table, and mostly ask whether an entry is there at all:
//
//   w.cur.at[0]        the current key fits at the current IP
//   w.next.stretch[1]  the next key fits on the stretch from the current IP into the next
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "trace/match/search_db.h"

namespace zo {

inline constexpr int kWindowKeys = 4;

// Indexed by how far ahead in the word a key is: 0 is the current key, 1 the next.
template <typename T>
using KeysAhead = std::array<T, kWindowKeys>;

// Lower values fit better, but 0 does not fit at all.
struct IPFit {
  const RKCIPData* ip;  // null beyond the trace's end
  KeysAhead<int> at;
  KeysAhead<int> stretch;
  KeysAhead<int> mark;  // the sample at which the stretch passes the key; 0 where it does not

  bool is(IPType type) const { return ip && ip->is(type); }
  bool isEnd() const { return ip && ip->isEnd(); }
  // Such an IP says little about the keys, so passing it is not held against a word.
  bool isKeyless() const { return !ip || ip->is(IPType::LoopKey) || ip->is(IPType::Crossing); }
  int runLength() const { return ip ? ip->m_ForwardMultipleCount : 0; }

  // At the IP or on its stretch.
  bool fits(int key) const { return at[key] || stretch[key]; }
  // The stretch passes this key and then the one after it.
  bool passesInOrder(int key) const { return stretch[key] && mark[key] < mark[key + 1]; }
  // The stretch passes the next key, and no sooner than the current one.
  bool passesNextKeyNoSooner() const { return stretch[1] && mark[1] >= mark[0]; }
};

struct KeyWindow {
  KeysAhead<uint8_t> key;  // "no key" beyond the word's end
  KeysAhead<bool> repeated;
  IPFit cur;
  IPFit next;
  IPFit next2;
  int keysRemaining;  // these two count the current key and the current IP
  int ipsLeft;
  bool isFirstKey;

  bool endNear() const { return cur.isEnd() || next.is(IPType::PenUpMerged); }
};

// The cost of a key at an IP; 0 where it is not allowed, and for no IP or no key.
int _RKCSearchDB_GetIPKeyValueA(const RKCSearchDB& searchDB, const RKCIPData* ip, uint8_t key);

// The same for the stretch into the IP.
int _RKCSearchDB_GetIPKeyValueD(const RKCSearchDB& searchDB, const RKCIPData* ip, uint8_t key);

// The window on a word's keys from `keyIndex` and on the IPs from `ipIndex`. Both must exist.
KeyWindow openWindow(const RKCSearchDB& searchDB, std::span<const uint8_t> keys, std::span<const uint8_t> repeats,
                     int keyIndex, int ipIndex);

}  // namespace zo

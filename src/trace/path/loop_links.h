// Ties the ordinary IPs on a loop to its DoubleLetter IP, so that a word can treat them as one doubled key.
// An IP is first linked (it carries minus the loop's number) and then collected (the loop's range takes it in).
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// How far outside a loop's own samples an IP may lie and still belong to it.
inline constexpr int kSamplesBeforeLoop = 2;
inline constexpr int kSamplesAfterLoop = 3;

// Numbers the loop and lists it. Refused when the list is full, or when the loop left the keyboard and came back.
bool _RKCIPTable_AddDoubleLetterIP(RKCIPTable& table, RKCIPData& loop);

// Takes a loop off the list, frees its IPs and renumbers the later loops.
void _RKCIPTable_RemoveDoubleLetterIP(RKCIPTable& table, int position);

// Whether the IP is still free and lies on the loop.
bool canLink(const RKCIPData& loop, const RKCIPData& ip);
bool _RKCIPTable_LinkCloseIP(const RKCIPData& loop, RKCIPData& ip);

// The IP must be in the table.
void _RKCIPTable_CollectIPs(RKCIPTable& table, RKCIPData& loop, RKCIPData& ip);

// Walks the table from `index` in steps of `direction`, collecting IPs for as long as they lie on the loop.
void collectAlong(RKCIPTable& table, RKCIPData& loop, int index, int direction);

// Mends the loops' ranges for an IP that is about to be deleted.
void releaseFromLoops(RKCIPTable& table, const RKCIPData& ip);

// Deletes the Crossing IPs inside loops: a loop crosses itself anyway.
void _RKCIPTable_RemoveIP(RKCIPTable& table);

}  // namespace zo

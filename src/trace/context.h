// The record that ties the gesture matcher's objects together, and its lazy configuration.
//
// A trace travels: stored points -> trace path (even samples) -> IP table (inflection points, each with its distance
// to every key) -> search DB (one word after another is matched against them).
//
// The words that this folder uses:
//   trace unit  a length on the keyboard once that is scaled to be 240 wide; y grows downward from its top edge
//   sample      a point of the resampled path, named by its index; they lie 5 units apart
//   bend        how sharply the path turns at a sample
//   IP          an inflection point: an end, turn or pause of the trace, at which a key of the word is likely
//   counted IP  a firm one, which a word is blamed for passing without a key
//   stretch     the piece of the trace that leads from one IP into the next
//   approach    the place at which a stretch comes nearest to a key
//   loop        a small circle, drawn to double a letter
//   run         several IPs in a row that stay on one key, with or without a loop
//   excursion   a visit above the keyboard, from an Exit to a Reentry, which asks for a capital
//   value       a key's distance from its place on the trace, times the weight of that place; lower is better
#pragma once

#include <cstdint>

#include "lum/keyboard_page.h"
#include "lum/trace.h"
#include "trace/layout/key_layout.h"

struct LUMAWEngineInfo;
struct LUMAWSharedInfo;

namespace zo {

struct RKCIPTable;
struct RKCTracePath;

struct RKCTraceRoot {
  RKCTraceContext* context;
  bool freeDoubleLetters;  // repeated letters need no loop; read from the setting at each configuration only
};

// What a configuration was made for. The page counts by its numbers alone.
struct TraceConfiguration {
  uint32_t ldbRequested;
  uint32_t ldbFirst;
  uint32_t ldbSecond;
  PageId page;

  friend bool operator==(const TraceConfiguration&, const TraceConfiguration&) = default;
};

struct RKCTraceContext {
  LUMAWEngineInfo* engine;

  // Null until the first layout that can be used.
  LUMAWSharedInfo* arenaOwner;
  RKCTraceRoot* root;
  RKCIPTable* ipTable;
  RKCTracePath* tracePath;
  RKCSearchDB* searchDB;

  TraceConfiguration cached;
  RKCKeyLayout layout;
  RKCScaleParams scale;
  int refY;           // a trace that rises above this line has left the keyboard
  uint32_t language;  // of the words being matched

  bool engineOff;       // the arena ran out; holds until the next initialisation
  bool traceAbandoned;  // the current trace overflowed a table
  bool layoutUnusable;  // holds until the page or the languages change
  bool layoutStale;     // the cached numbers may stand for other keys by now
};

// Brings the layout and the objects up to date with the page and the languages. The context must exist.
bool _RKCTraceContext_EnsureReady(LUMAWSharedInfo& shared);

// How rescoring and selection begin: the context, ready for a new trace, or null when the matcher cannot work.
RKCTraceContext* openTraceContext(LUMAWSharedInfo& shared);

}  // namespace zo

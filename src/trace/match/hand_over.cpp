/*
 * Moves a trace into the search DB in two calls. The first fills the search DB's lists from the IP
 * table and has the table's search limits worked out. The second counts over the same table and
 * then empties it, so it has to come second. From then on the IPs are reached through `ipList` and
 * `exitList`, which hold pointers to them.
 */
#include "trace/match/hand_over.h"

#include <algorithm>

#include "lum/shared.h"
#include "lum/word_symb.h"
#include "trace/match/search_limits.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr int kMaxRowDistInRows = 4;

// The cap on the row distance is also the result when there are no rows. A side of 0 counts as 1
// for the area only: a box 0 wide and 12 high gets area 12 but keeps width 0.
EndBox measureEndBox(const RKCSearchDB& searchDB, const RKBox& box) {
  const int midY = (box.minY + box.maxY) / 2;
  int rowDist = kMaxRowDistInRows * searchDB.context->scale.rowPitch;
  for (const int rowY : searchDB.rowMidY) rowDist = std::min(rowDist, std::abs(midY - rowY));
  const float area = static_cast<float>(std::max(box.width(), 1)) * static_cast<float>(std::max(box.height(), 1));
  return {box.width(), box.height(), midY, rowDist, area};
}

void takeLists(RKCSearchDB& searchDB, const RKCIPTable& table) {
  searchDB.ipList.clear();
  searchDB.exitList.clear();
  searchDB.endIP = nullptr;
  for (RKCIPData* ip : table.pIPTable) {
    // A Reentry stays out of `ipList` but may still enter `exitList`. The first IP is never taken
    // as end or exit, so a table of one IP leaves `endIP` null, and the path's box is measured
    // instead.
    if (!ip->is(IPType::Reentry)) _RKCIPTable_ListAppend(*searchDB.context, searchDB.ipList, ip);
    if (ip == table.pIPTable.front()) continue;
    if (ip->isEnd()) searchDB.endIP = ip;
    if (ip->isAtTopEdge()) _RKCIPTable_ListAppend(*searchDB.context, searchDB.exitList, ip);
  }

  searchDB.doubleLetterList = table.m_DoubleLetterList;
  int number = 0;
  // Numbers start at 1 because 0 stands for no loop, and they run on without gaps so that a run
  // can step from loop 1 to loop 2.
  for (RKCIPData* loop : searchDB.doubleLetterList) loop->m_DoubleLetterLink = ++number;
}

}  // namespace

void _RKCSearchDB_TakeIPTable(RKCSearchDB& searchDB) {
  RKCTraceContext& context = *searchDB.context;
  if (context.traceAbandoned) return;
  RKCIPTable& table = *context.ipTable;
  const RKBox pathBox = context.tracePath->box;

  _RKCTracePath_HandOverZ1(*context.tracePath);
  searchDB.exits = table.m_Exits;
  searchDB.doubleGestureCaps = table.m_DoubleGestureFlag && context.arenaOwner->pWordSymbInfo->bCapsGesture;
  searchDB.straightExit = table.m_StraightExitFlag;
  takeLists(searchDB, table);
  searchDB.endBox = measureEndBox(searchDB, searchDB.endIP ? searchDB.endIP->m_Box : pathBox);

  _RKCIPTable_CalcSearchLimits(table);
  table.m_DoubleLetterList.clear();
}

void _RKCSearchDB_PrepareTrace(RKCSearchDB& searchDB) {
  if (searchDB.context->traceAbandoned) return;
  RKCIPTable& table = *searchDB.context->ipTable;
  searchDB.flaggedIPCount = 0;
  searchDB.flaggedPathCentre = 0;
  for (const RKCIPData* ip : table.pIPTable) {
    if (!ip->isCounted()) continue;
    ++searchDB.flaggedIPCount;
    // Ends up as the centre of the last counted IP, or stays 0 when there is none.
    searchDB.flaggedPathCentre = ip->m_PathCentre;
  }
  searchDB.doubleLetterList.clear();
  table.pIPTable.clear();
}

RKCIPData* _RKCSearchDB_FindExitIP(const RKCSearchDB& searchDB, int exitIndex, IPType type) {
  for (RKCIPData* ip : searchDB.exitList) {
    // For index 4, an Exit must itself be number 4, while a Reentry must link to number 4.
    if (ip->is(type) && (type == IPType::Exit ? ip->m_IPIndex : ip->m_ExitLink) == exitIndex) return ip;
  }
  return nullptr;
}

}  // namespace zo

// An engine that is typed on key by key, and ways to look at its list.
#pragma once

#include <string>

#include "support/engine_fixture.h"

namespace zo::test {

class ListFixture : public EngineFixture {
 protected:
  // Builds after every key, as a host does.
  Words enter(SymbView text) {
    Words words;
    for (const LUMSYMB& symb : text) {
      tap({&symb, 1});
      words = build();
    }
    return words;
  }

  std::u16string defaultFor(SymbView text) {
    clearInput();
    return enter(text).at(defaultIndex);
  }

  // Makes the keys that are held a trace.
  void markAsTrace() {
    for (LUMSymbInfo& position : wordSymb.positions()) {
      position.bTraceId = 1;
      position.bAnchor = kFullAnchor;
    }
  }

  LUMAWWordSrcType typeOf(SymbView word) {
    return findListed(word) ? findListed(word)->bWordSrcType : LUMAW_SRC_TYPE_NONE;
  }

  // The list in one line, with the default starred: "teh *the".
  std::string shown() {
    std::string line;
    for (size_t position = 0; position < list().dwCount; ++position) {
      const SymbView word = list().at(position).word();
      if (position != 0) line += ' ';
      if (position == shared.list.dwDefaultIndex) line += '*';
      for (const LUMSYMB symb : word) line += symb < 0x80 ? static_cast<char>(symb) : '?';
    }
    return line;
  }
};

}  // namespace zo::test

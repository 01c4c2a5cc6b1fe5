// The manufacturer's word lists (MDB): one for each kind of text field, of which one is loaded at a time.
#pragma once

#include <array>
#include <cstdint>

#include "lum/engine.h"
#include "zo/facade.h"

namespace zo::host {

struct VEL_MDBInfo {
  const char* fileName;
  uint32_t dwSources;  // LUMAWDBMask
};

// By VEL_MDBType.
inline constexpr std::array<VEL_MDBInfo, 6> gMDBInfo{{
    {"mdb_none", 0},
    {"mdb_normal", LUMAW_DB_ALL},
    {"mdb_url", LUMAW_DB_MDB},
    {"mdb_email", LUMAW_DB_MDB},
    {"mdb_contact_name", LUMAW_DB_MDB},
    {"mdb_top_website", LUMAW_DB_MDB},
}};

// Hands out every word of the loaded list in turn; the engine does the filtering.
LUM_API LUMStatus MDBCallback(LUMAWEngineInfo* engine, uint32_t request, uint16_t inputLength, uint16_t maxLength,
                              LUMSYMB* word, uint16_t* wordLength, uint32_t* cursor);

// Loads a list and offers it to the engine.
LUM_API ZoStatus RegisterKYRMDB(const char* name);

}  // namespace zo::host

// Exported for a debugger or a service tool to call. Nothing in the library does.
#pragma once

#include <jni.h>

#include <cstdint>

#include "zo/facade.h"

namespace zo::host {

// Reports to the log.
LUM_API void checkAlignment();  // the size of each record, in 32-bit words
LUM_API void dumpInfo();
LUM_API void dumpMDBInfo();
LUM_API void dumpKDBInfo();  // the current page, as a configuration text
LUM_API void printStrASCII(const LUMSYMB* word, int32_t length);
LUM_API void printJstring(JNIEnv* env, jstring text);

// Drops the units from U+0800 on, and terminates what it wrote. `out` has two bytes for each unit, and one more.
LUM_API int32_t UTF16toUTF8(const LUMSYMB* text, int32_t length, uint8_t* out);

// These select what they check, and log the verdict.
LUM_API void validateLDB(const uint32_t* ids, const int* descriptors, const int32_t* offsets, const int32_t* lengths);
LUM_API void validateKDB(uint32_t kdbNum);

// Switch every word source on for a while, and back.
LUM_API void addUDBWord_workaroundBegin();
LUM_API void addUDBWord_workaroundEnd();

// Loads a packaged substitution store over the user's. Gives its size, or ZO_FAILED.
inline constexpr int32_t DB_TYPE_ASDB_USR = 3;
LUM_API int32_t loadDBFile(uint32_t id, int32_t type);

// Deletes the version mark that an early release left among the user's words.
LUM_API LUMStatus rmRUDBOldInfo();

// These do nothing.
LUM_API void verify_OD_mechanism();
LUM_API void verify_DLM_import();
LUM_API void verify_DLM_export();
LUM_API void printUnicode();
LUM_API void printTracePoints();
LUM_API void DumpStrNew();
LUM_API void DumpStrAdd();

}  // namespace zo::host

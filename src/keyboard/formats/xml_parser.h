// Parses an XML keyboard (docs/formats.md) into the rows and keys of one page, with their sizes as they were given.
#pragma once

#include "base/byte_view.h"
#include "lum/keyboard.h"

namespace zo::kdbfile {

struct XmlRequest {
  uint16_t width;  // both 0: those of the document
  uint16_t height;
  uint32_t pageNum;
  uint32_t locale;
};

struct XmlParse {
  LUMStatus status;
  uint32_t line;  // where parsing stopped
  uint32_t unknownAttributes;
};

// The layout must be cleared. The rows of other pages are checked too.
XmlParse parseXmlPage(ByteView text, const XmlRequest& request, LUMKDBXmlLayout& layout);

inline XmlKeyKind xmlKindOf(KeyType type) { return static_cast<XmlKeyKind>(static_cast<uint32_t>(type) + 1); }
inline KeyType keyTypeOf(XmlKeyKind kind) { return static_cast<KeyType>(static_cast<uint32_t>(kind) - 1); }

}  // namespace zo::kdbfile

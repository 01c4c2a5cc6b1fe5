// The symbol lists of the keys of an XML keyboard, which are made from their attributes in the layout's pool.
#pragma once

#include "keyboard/formats/xml_attributes.h"

namespace zo::kdbfile {

LUMStatus buildSymbLists(LUMKDBXmlLayout& layout, LUMKDBXmlKey& key, const Attributes& attributes, uint32_t locale);

// With diacritics expanded, a letter that has a key of its own is taken off the other letter keys.
void pruneDiacritics(LUMKDBXmlLayout& layout);

}  // namespace zo::kdbfile

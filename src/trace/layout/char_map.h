// Gives every character of the page exactly one key, so that a word has one way over the keyboard.
#pragma once

#include "trace/layout/key_layout.h"

namespace zo {

// Maps the symbols of the listed keys and their upper-case forms. False when two keys have an equal claim to a
// character, or when there are too many characters.
bool _RKCKeyLayout_BuildCharMap(RKCKeyLayout& layout, uint32_t language);

}  // namespace zo

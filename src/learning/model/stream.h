// The export stream: the model's records in use, big-endian and independent of the block's layout.
//
//   stream:    | version:1 | update counter:4 | count:2 | categories | count:2 | words | count:1 | tables |
//              | count:2 | next:2 | scanned hashes:4 each | checksum:4 |
//   category:  | id:2 | weight:5 | no smoothing:4 | back-off:5 | flags:4 | state:1 |
//              | length:1 | name | length:1 | text |
//   word:      | count:2 | category:2 | language:2 | length:1 | level:1 | initial capital:1 | units |
//   table:     | count:2 | entries |
//   entry:     | context hash:4 | count:1 | (word index:2, count:2) each |
//
// A block is written as the stream version of its own number.
#pragma once

#include <cstdint>

namespace zo::dlm {

// The section, and each word's category.
constexpr bool streamHasCategories(uint8_t version) { return version >= 2; }
constexpr bool streamHasScannedHashes(uint8_t version) { return version >= 3; }

}  // namespace zo::dlm

// Entry points whose owners are still to come: one line each, with the includes they need.
// clang-format off
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

#include "lum/types.h"

// Write each as `PENDING Result zo::name(Args) { return {}; }`, below the header that declares it.


#include "trace/entries.h"
#include "trace/entries.h"




#include "lum/engine.h"

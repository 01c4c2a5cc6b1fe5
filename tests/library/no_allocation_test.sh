#!/usr/bin/env bash
# The engine works in its caller's memory: only the host and the platform layer may refer to an allocator.
# The arguments are the target's nm and the library's object files. These must be optimised, if only a little: at -O0
# the standard library keeps an allocation that serves constant evaluation alone.
set -euo pipefail
nm=$1
references=$("$nm" --undefined-only --demangle --print-file-name "${@:2}" | grep -vE '/src/(host|platform)/[^:]*:')

allocators='operator (new|delete).*|.*std::allocator.*|malloc|calloc|realloc|free|aligned_alloc|posix_memalign|strdup|mmap'
! grep -E " U ($allocators)$" <<<"$references"

// The library has one engine in a process, so whatever needs a new one runs in a process of its own.
#pragma once

#include <functional>

namespace zo::bench {

// Waits for it, and throws if it fails.
void inOwnProcess(const std::function<void()>& action);

}  // namespace zo::bench

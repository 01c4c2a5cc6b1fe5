// The host's log. A message starts with the name of the function that reports it, in square brackets.
#pragma once

namespace zo::host {

struct Log {
  const char* tag;

  [[gnu::format(printf, 2, 3)]] void debug(const char* format, ...) const;
  [[gnu::format(printf, 2, 3)]] void info(const char* format, ...) const;
  [[gnu::format(printf, 2, 3)]] void warning(const char* format, ...) const;
  [[gnu::format(printf, 2, 3)]] void error(const char* format, ...) const;
};

inline constexpr Log kLog{"KYR_C"};          // the facade and the user's data
inline constexpr Log kBridgeLog{"KYR_JNI"};  // natives, assets and descriptors
inline constexpr Log kKeyboardLog{"KYR_KDB"};
inline constexpr Log kLanguageLog{"KYR_LDB"};

}  // namespace zo::host

#include "host/log.h"

#include "platform/platform.h"

namespace zo::host {

// Only a variadic function itself can start its argument list.
#define ZO_DEFINE_LOG_METHOD(name, priority)                                     \
  void Log::name(const char* format, ...) const {                                \
    va_list arguments;                                                           \
    va_start(arguments, format);                                                 \
    platform::writeLog(platform::LogPriority::priority, tag, format, arguments); \
    va_end(arguments);                                                           \
  }

ZO_DEFINE_LOG_METHOD(debug, Debug)
ZO_DEFINE_LOG_METHOD(info, Info)
ZO_DEFINE_LOG_METHOD(warning, Warning)
ZO_DEFINE_LOG_METHOD(error, Error)

}  // namespace zo::host

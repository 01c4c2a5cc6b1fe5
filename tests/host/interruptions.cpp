// The calls are defined here, in the test program, so that they stand before the C library's (and before the
// sanitizers' own interceptors, which come next and are reached through RTLD_NEXT). The 64-bit names are those that a
// 32-bit build with 64-bit offsets calls.
#include "host/interruptions.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace zo::test {
namespace {

bool gActive = false;
uint32_t gInterrupted = 0;
// Of each call, whether its last answer was EINTR: then the next one goes through.
std::array<bool, static_cast<size_t>(Call::Count)> gJustInterrupted{};

// The C library's own, or the next interceptor's.
template <typename Function>
Function next(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (!found) std::abort();
  return reinterpret_cast<Function>(found);
}

// Whether the code that made the call is part of this program, not of a shared library.
bool ourOwn(const void* caller) {
  static const void* ourBase = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&ourOwn), &info);
    return info.dli_fbase;
  }();
  Dl_info info{};
  return dladdr(caller, &info) != 0 && info.dli_fbase == ourBase;
}

// Gives whether this call answers EINTR in place of being made.
bool interrupts(Call call, const void* caller) {
  if (!gActive || !ourOwn(caller)) return false;
  bool& just = gJustInterrupted[static_cast<size_t>(call)];
  just = !just;
  if (!just) return false;
  gInterrupted |= Interruptions::bit(call);
  errno = EINTR;
  return true;
}

// Reads and writes are interrupted on files alone: those on a pipe are the test's own.
bool onFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

mode_t modeOf(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

Interruptions::Interruptions() {
  gActive = true;
  gInterrupted = 0;
  gJustInterrupted = {};
}

Interruptions::~Interruptions() { gActive = false; }

uint32_t Interruptions::interrupted() { return gInterrupted; }

const char* nameOf(Call call) {
  constexpr std::array<const char*, static_cast<size_t>(Call::Count)> kNames{
      "open", "read", "write", "fsync", "renameat", "linkat", "unlinkat", "mkdirat", "fstatat", "flock"};
  return kNames.at(static_cast<size_t>(call));
}

}  // namespace zo::test

using zo::test::Call;
using zo::test::interrupts;
using zo::test::modeOf;
using zo::test::next;
using zo::test::onFile;

#define CALLER __builtin_return_address(0)

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (interrupts(Call::Open, CALLER)) return -1;
  static const auto call = next<int (*)(const char*, int, ...)>("open");
  return call(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (interrupts(Call::Open, CALLER)) return -1;
  static const auto call = next<int (*)(const char*, int, ...)>("open64");
  return call(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (interrupts(Call::Open, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, int, ...)>("openat");
  return call(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  if (interrupts(Call::Open, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, int, ...)>("openat64");
  return call(folder, path, flags, mode);
}

ssize_t read(int descriptor, void* buffer, size_t count) {
  if (onFile(descriptor) && interrupts(Call::Read, CALLER)) return -1;
  static const auto call = next<ssize_t (*)(int, void*, size_t)>("read");
  return call(descriptor, buffer, count);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
  if (onFile(descriptor) && interrupts(Call::Write, CALLER)) return -1;
  static const auto call = next<ssize_t (*)(int, const void*, size_t)>("write");
  return call(descriptor, bytes, count);
}

int fsync(int descriptor) {
  if (interrupts(Call::Sync, CALLER)) return -1;
  static const auto call = next<int (*)(int)>("fsync");
  return call(descriptor);
}

int renameat(int from, const char* name, int to, const char* target) noexcept {
  if (interrupts(Call::Rename, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, int, const char*)>("renameat");
  return call(from, name, to, target);
}

int linkat(int from, const char* name, int to, const char* target, int flags) noexcept {
  if (interrupts(Call::Link, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return call(from, name, to, target, flags);
}

int unlinkat(int folder, const char* name, int flags) noexcept {
  if (interrupts(Call::Unlink, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, int)>("unlinkat");
  return call(folder, name, flags);
}

int mkdirat(int folder, const char* name, mode_t mode) noexcept {
  if (interrupts(Call::MakeFolder, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, mode_t)>("mkdirat");
  return call(folder, name, mode);
}

int fstatat(int folder, const char* name, struct stat* status, int flags) noexcept {
  if (interrupts(Call::Inspect, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return call(folder, name, status, flags);
}

int fstatat64(int folder, const char* name, struct stat64* status, int flags) noexcept {
  if (interrupts(Call::Inspect, CALLER)) return -1;
  static const auto call = next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  return call(folder, name, status, flags);
}

int flock(int descriptor, int operation) noexcept {
  if (interrupts(Call::Lock, CALLER)) return -1;
  static const auto call = next<int (*)(int, int)>("flock");
  return call(descriptor, operation);
}

}  // extern "C"

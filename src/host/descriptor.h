// An open file descriptor that is closed on every way out, unless it is handed on.
#pragma once

#include <unistd.h>

#include <utility>

namespace zo::host {

inline constexpr int kNoDescriptor = -1;

class Descriptor {
 public:
  explicit Descriptor(int number = kNoDescriptor) : number_{number} {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(kNoDescriptor); }

  explicit operator bool() const { return number_ >= 0; }

  void reset(int number) {
    if (*this) close(number_);
    number_ = number;
  }
  [[nodiscard]] int release() { return std::exchange(number_, kNoDescriptor); }

 private:
  int number_;
};

}  // namespace zo::host

// Guards that put things back on every way out of a scope.
#pragma once

#include <type_traits>

namespace zo {

// Restores a variable to the value it has now, optionally giving it another in the meantime.
template <typename T>
class [[nodiscard]] ScopedValue {
 public:
  explicit ScopedValue(T& variable) : variable_{variable}, saved_{variable} {}
  ScopedValue(T& variable, std::type_identity_t<T> meanwhile) : ScopedValue{variable} { variable = meanwhile; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = saved_; }

  const T& saved() const { return saved_; }

 private:
  T& variable_;
  T saved_;
};

template <typename Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_{action} {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

 private:
  Action action_;
};

}  // namespace zo

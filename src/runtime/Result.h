#pragma once
// The result of an operation that can fail: a value, or the reason it failed as a
// short text for the log. Errors are values; nothing is thrown across the loop.
// A result must be looked at: dropping one is a compile warning.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace rt {

struct Failure {
  std::string reason;
};

template <class T = std::monostate>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Failure f) : v_(std::move(f)) {}
  static Result ok() requires std::is_same_v<T, std::monostate> { return Result(std::monostate{}); }

  explicit operator bool() const { return std::holds_alternative<T>(v_); }
  const T& value() const { return std::get<T>(v_); }
  T& value() { return std::get<T>(v_); }
  const std::string& reason() const { return std::get<Failure>(v_).reason; }

 private:
  std::variant<T, Failure> v_;
};

}  // namespace rt

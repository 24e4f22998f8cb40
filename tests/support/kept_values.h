// Globals that a test may change, put back as they were when the scope ends, however it ends, so that the next
// test of the process finds them as the program's start left them.
#pragma once

#include <tuple>

template <typename... T>
class KeptValues {
 public:
  explicit KeptValues(T&... places) : places_(places...), saved_(places...) {}
  ~KeptValues() { places_ = saved_; }
  KeptValues(const KeptValues&) = delete;
  KeptValues& operator=(const KeptValues&) = delete;

 private:
  std::tuple<T&...> places_;
  std::tuple<T...> saved_;
};

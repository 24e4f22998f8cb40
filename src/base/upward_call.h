// Calls from a lower part of the program into a higher one. The lower part declares the slot in its header and
// calls through it; the part above sets it, at start-up or before the program starts. A slot is empty before
// any file's own initialisation runs, so another file may set it from its initialisation.
#pragma once

// What a call through an empty slot does.
enum class when_unset {
  skip,  // nothing; a call with an answer answers zero. The lower part works without the call.
  fail,  // reports the slot and aborts: a program that calls through it must have set it.
};

// Reports a call through the empty slot `name` on the standard error and aborts.
[[noreturn]] void fail_unset_call(const char* name);

template <typename Signature, when_unset if_unset = when_unset::skip>
class upward_call;

template <typename Result, typename... Args, when_unset if_unset>
class upward_call<Result(Args...), if_unset> {
 public:
  using function = Result (*)(Args...);

  constexpr upward_call() requires(if_unset == when_unset::skip) = default;
  // `name` is the slot's, for the report of a call that nobody set.
  constexpr explicit upward_call(const char* name) requires(if_unset == when_unset::fail) : name_(name) {}

  void set(function call) { call_ = call; }  // nullptr empties the slot
  bool is_set() const { return call_ != nullptr; }

  Result operator()(Args... args) const {
    if (call_ != nullptr) return call_(args...);
    if constexpr (if_unset == when_unset::fail) fail_unset_call(name_);
    return Result();
  }

 private:
  function call_ = nullptr;
  const char* name_ = nullptr;
};

// A record of calls that the part above sets at once, every one of them. A call through it while it is empty
// reports the slot and aborts.
template <typename Calls>
class upward_calls {
 public:
  constexpr explicit upward_calls(const char* name) : name_(name) {}

  void set(const Calls& calls) {
    calls_ = calls;
    set_ = true;
  }

  const Calls* operator->() const {
    if (!set_) fail_unset_call(name_);
    return &calls_;
  }

 private:
  Calls calls_{};
  bool set_ = false;
  const char* name_;
};

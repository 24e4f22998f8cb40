// A call upwards set for one scope: the slot takes the call when the scope begins and gets back what it held when
// the scope ends, however it ends, so that no failed assertion leaves a test's call behind for the next test.
#pragma once

template <typename Slot>
class ScopedCall {
 public:
  // `call` is what the slot's `set` takes: a function, a lambda without captures, or nullptr for a slot kept
  // empty while the scope lasts.
  template <typename Call>
  ScopedCall(Slot& slot, Call call) : slot_(slot), previous_(slot) {
    slot_.set(call);
  }
  ~ScopedCall() { slot_ = previous_; }
  ScopedCall(const ScopedCall&) = delete;
  ScopedCall& operator=(const ScopedCall&) = delete;

  // What the slot held before the scope, for a call that passes on to it.
  const Slot& previous() const { return previous_; }

 private:
  Slot& slot_;
  Slot previous_;
};

template <typename Slot, typename Call>
ScopedCall(Slot&, Call) -> ScopedCall<Slot>;

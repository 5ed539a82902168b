#pragma once
// Handler records: the one form in which the game passes callbacks (tasks, message
// listeners, tween callbacks, dialog close callbacks). A record holds a function and,
// optionally, a target; wherever a record is accepted a plain callable is accepted too.
#include <functional>
#include <memory>

#include "core/value.h"

namespace bw {

class Handler {
 public:
  using Func = std::function<void(const Value&)>;

  Handler() = default;  // a record without func: running it prints a stack trace
  // A plain callable taking the argument (or nothing).
  template <class F>
    requires std::invocable<F, const Value&>
  Handler(F f) : func_(std::move(f)) {}  // NOLINT: implicit on purpose
  template <class F>
    requires(std::invocable<F> && !std::invocable<F, const Value&>)
  Handler(F f) : func_([f = std::move(f)](const Value&) { f(); }) {}  // NOLINT

  bool hasFunc() const { return static_cast<bool>(func_); }
  bool hasTarget() const { return hasTarget_; }
  // Identity of the target, for callers that need to tell records apart.
  const void* target() const { return target_; }

 private:
  friend Handler handlerWithTarget(const void*, Func);
  friend void execute_handler(const Handler&, const Value&);
  Func func_;
  bool hasTarget_ = false;
  const void* target_ = nullptr;
};

Handler handlerWithTarget(const void* target, Handler::Func f);

// handler(f): a record with func and no target.
inline Handler handler(Handler::Func f) { return Handler(std::move(f)); }

// handler(target, f): f is called with the target first and the argument second.
template <class T, class F>
  requires std::invocable<F, T*, const Value&>
Handler handler(T* target, F f) {
  return handlerWithTarget(target, [target, f = std::move(f)](const Value& arg) { f(target, arg); });
}

// handler(target, &T::method): the member function gets the argument.
template <class T>
Handler handler(T* target, void (T::*method)(const Value&)) {
  return handlerWithTarget(target, [target, method](const Value& arg) { (target->*method)(arg); });
}

// Runs the record with one argument; a record without func prints a stack trace and runs
// nothing.
void execute_handler(const Handler& h, const Value& argument = {});

}  // namespace bw

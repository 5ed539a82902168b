/*
 * Attaches targets to handler records and runs them, reporting a record without a function instead
 * of letting the empty std::function throw.
 */
#include "core/handler.h"

#include "core/console.h"

namespace bw {

Handler handlerWithTarget(const void* target, Handler::Func f) {
  Handler h(std::move(f));
  h.hasTarget_ = true;
  h.target_ = target;
  return h;
}

void execute_handler(const Handler& h, const Value& argument) {
  if (!h.func_) {
    console::log("execute_handler: handler has no func");
    console::traceback();
    return;
  }
  h.func_(argument);
}

}  // namespace bw

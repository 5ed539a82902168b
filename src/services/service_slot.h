#pragma once
// A process-wide service of the host (store, audio, clock, random generator) with a
// built-in default that the program and tests may replace by one of their own.
namespace bw {

template <class Interface, class BuiltIn>
class ServiceSlot {
 public:
  // The replacement when one is set, else the built-in service.
  Interface& get() { return replacement_ ? *replacement_ : builtIn_; }
  // nullptr goes back to the built-in service. The caller keeps the replacement alive
  // while it is set.
  void set(Interface* replacement) { replacement_ = replacement; }

 private:
  BuiltIn builtIn_;
  Interface* replacement_ = nullptr;
};

}  // namespace bw

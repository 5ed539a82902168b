/*
 * Sends each line to one process-wide sink, or to standard output when that sink is empty.
 * setSink() swaps the sink and hands back the old one, which Capture keeps so that it can put it
 * back. Stack traces pass through log() too, so a capture collects them as well.
 */
#include "core/console.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bw::console {
namespace {

// A function-local static is built on first use, so logging works even from another static's
// constructor.
Sink& currentSink() {
  static Sink sink;
  return sink;
}

// "binary(mangled+0x1f) [0x...]" -> "demangled+0x1f"
std::string readableFrame(const char* raw) {
  std::string text(raw);
  auto open = text.find('(');
  auto plus = text.find('+', open == std::string::npos ? 0 : open);
  // With no name before the offset, as in "app(+0x1f)", there is nothing to demangle and the raw
  // text stays.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !demangled) return text;
  auto close = text.find(')', plus);
  std::string offset = text.substr(plus, close == std::string::npos ? std::string::npos : close - plus);
  return std::string(demangled.get()) + offset;
}

}  // namespace

void log(std::string_view line) {
  if (auto& sink = currentSink()) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

Sink setSink(Sink sink) {
  Sink old = std::move(currentSink());
  currentSink() = std::move(sink);
  return old;
}

void traceback() {
  constexpr int kMaxFrames = 48;
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  // The array and its strings are one allocation, so a single free releases both.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  log("stack traceback:");
  // Frame 0 is traceback itself.
  for (int i = 1; i < count; ++i) {
    std::string frame = symbols ? readableFrame(symbols.get()[i]) : std::string("?");
    log("\t" + frame);
  }
}

Capture::Capture() {
  previous_ = setSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Nested captures must end in reverse order, or this would reinstall the sink of one already
// destroyed.
Capture::~Capture() { setSink(std::move(previous_)); }

bool Capture::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Capture::containsSubstring(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace bw::console

#pragma once
// Reading a whole file that comes from outside (a script, a layout, an input-event list)
// with a bound on its size, so a device such as /dev/zero or a huge file cannot exhaust
// the memory, and a folder is refused instead of read as nothing.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace bw {

// The file's content, or nullopt with `why` saying what was wrong (missing, a folder,
// unreadable, longer than maxBytes).
std::optional<std::string> readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* why);

}  // namespace bw

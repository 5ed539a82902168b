/*
 * Reads a file block by block into one string, turning a failed open or read into nullopt and a
 * reason.
 */
#include "services/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace bw {

std::optional<std::string> readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* why) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return std::nullopt;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return fail("it is a folder, not a file");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return fail(std::strerror(errno));
  std::string text;
  char buffer[65536];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, in.get())) {
    // Checked before appending, so text never exceeds maxBytes: with a limit of 10, ten bytes pass
    // and eleven fail.
    if (text.size() + n > maxBytes) return fail("it is longer than " + std::to_string(maxBytes) + " bytes");
    text.append(buffer, n);
  }
  // fread returns 0 at the end and on an error alike.
  if (std::ferror(in.get())) return fail(std::strerror(errno));
  return text;
}

}  // namespace bw

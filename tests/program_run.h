#pragma once
// Runs the brindlewick program (BW_BINARY) with arguments and collects what it prints, for
// end-to-end tests of the real binary.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bw::test_support {

struct ProgramRun {
  int status = -1;     // exit status, -1 when the program did not exit normally
  std::string output;  // standard output and standard error together

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < output.size()) {
      std::size_t end = output.find('\n', from);
      if (end == std::string::npos) end = output.size();
      out.push_back(output.substr(from, end - from));
      from = end + 1;
    }
    return out;
  }
};

// A shell command line as it stands (the program on a display of its own, say). Each run gets a
// fresh, empty data folder (XDG_DATA_HOME) and cache (XDG_CACHE_HOME, inside it), so the
// program never reads or writes the user's saved game or kept images and every run starts
// like a first start.
inline ProgramRun runShell(const std::string& command) {
  ProgramRun run;
  char dataHome[] = "/tmp/bw-run-XXXXXX";
  if (!mkdtemp(dataHome)) return run;
  const std::string folders = "XDG_DATA_HOME=" + std::string(dataHome) + " XDG_CACHE_HOME=" + dataHome + "/cache ";
  FILE* pipe = popen((folders + command + " 2>&1").c_str(), "r");
  if (!pipe) {
    std::filesystem::remove_all(dataHome);
    return run;
  }
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) run.output.append(buf.data(), n);
  const int raw = pclose(pipe);
  std::filesystem::remove_all(dataHome);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The program with `args` passed through the shell as they stand; pass --store to choose
// the saved-game file.
inline ProgramRun runProgram(const std::string& args) { return runShell(std::string(BW_BINARY) + " " + args); }

}  // namespace bw::test_support

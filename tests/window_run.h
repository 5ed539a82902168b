#pragma once
// Runs the program in a real window on a virtual X display of its own. Xvfb picks a free
// display and says its number (-displayfd), so runs side by side never share a display
// and need not take turns. The X and GL libraries a window loads keep a few allocations
// to the end of the process, which the leak checker would blame on the program (the
// drawing code is leak-checked in-process by the renderer tests).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"

namespace bw::test_support {

inline bool haveXvfb() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }

// The lines of a shell script that start a virtual X server on a screen of `screen`
// ("WxHxDEPTH"), wait until it says its display number into the file `display`, and leave
// its process id in $x; a server that did not start ends the script with status 97.
inline std::string startXvfb(const std::string& display, const std::string& screen) {
  return "Xvfb -displayfd 3 -nolisten tcp -screen 0 " + screen + " 3>" + display + " >/dev/null 2>&1 &\n" +
         "x=$!\n" + "until [ -s " + display + " ] || ! kill -0 $x 2>/dev/null; do sleep 0.05; done\n" + "[ -s " +
         display + " ] || { echo 'Xvfb did not start'; exit 97; }\n";
}

// A shell command line as it stands, with DISPLAY naming a virtual X display of its own
// (screen `screen`), ended after the command; the exit status is the command's.
inline ProgramRun runOnOwnDisplay(const std::string& command, const std::string& screen = "1920x1080x24") {
  char dir[] = "/tmp/bw-xvfb-XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::filesystem::path folder(dir);
  const std::string display = (folder / "display").string();
  const std::string script = (folder / "run.sh").string();
  std::ofstream(script) << startXvfb(display, screen) << "export DISPLAY=:$(cat " << display << ")\n"
                        << command << "\nstatus=$?\n"
                        << "kill $x; wait $x 2>/dev/null\n"
                        << "exit $status\n";
  ProgramRun run = runShell("sh " + script);
  std::filesystem::remove_all(folder);
  return run;
}

// The program with `args` (passed through the shell as they stand) on a screen of
// `screen` ("WxHxDEPTH"); the exit status is the program's. With `signal`, the program
// runs in the background until it prints a line containing `whenPrinted`, and is then
// sent that signal ("TERM").
inline ProgramRun runInWindow(const std::string& args, const std::string& screen = "1920x1080x24",
                              const std::string& signal = "", const std::string& whenPrinted = "") {
  char dir[] = "/tmp/bw-xvfb-XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::filesystem::path folder(dir);
  const std::string display = (folder / "display").string();
  const std::string log = (folder / "program.log").string();
  const std::string script = (folder / "run.sh").string();
  std::ofstream out(script);
  out << startXvfb(display, screen) << "DISPLAY=:$(cat " << display << ") SDL_AUDIODRIVER=dummy "
      << "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " << BW_BINARY << " " << args;
  if (signal.empty()) {
    out << "\nstatus=$?\n";
  } else {
    // Waits for the line, not for a time: a loaded machine only makes it come later.
    out << " > " << log << " 2>&1 &\n"
        << "p=$!\n"
        << "until grep -q '" << whenPrinted << "' " << log << " || ! kill -0 $p 2>/dev/null; do sleep 0.05; done\n"
        << "kill -" << signal << " $p 2>/dev/null\n"
        << "wait $p\nstatus=$?\ncat " << log << "\n";
  }
  out << "kill $x; wait $x 2>/dev/null\n"
      << "exit $status\n";
  out.close();
  ProgramRun run = runShell("sh " + script);
  std::filesystem::remove_all(folder);
  return run;
}

}  // namespace bw::test_support

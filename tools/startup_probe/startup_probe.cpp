// startup_probe: one start-up of a desktop program measured from outside, on the X display
// of $DISPLAY (a virtual one in scripts/bench_startup.sh).
//   startup_probe [--ready TEXT] [--settle S] [--idle S] [--count TEXT] -- COMMAND [ARG...]
// Prints one line of figures:
//   window_ms   exec to the mapping of the first top-level window still up at `settle`
//               (the X server's MapNotify)
//   drawn_ms    exec to the first output line holding TEXT (the program's own "drawn")
//   peak_kib    peak resident memory at `settle` seconds after exec (VmHWM)
//   threads     threads at that moment
//   cpu_pct     CPU used over the `idle` seconds that follow
//   wakeups     context switches per second of all its threads over the same span
//   left        processes the program started that still run after it has exited
//   counted     with --count TEXT: output lines holding TEXT per second over the same
//               span as cpu_pct (frames drawn, with the game's --trace-draws)
// Figures that could not be taken print as "-". The program is then asked to quit with
// SIGTERM (SIGKILL after 3 s). The probe is the subreaper of everything the program
// starts, so a daemon that detaches from it is still found, counted and stopped.
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A whole file under /proc; empty when it cannot be read (the process may be gone).
std::string readProc(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

std::optional<long> statusField(pid_t pid, const std::string& task, const char* key) {
  std::istringstream in(readProc("/proc/" + std::to_string(pid) + task + "/status"));
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return std::nullopt;
}

// User plus system clock ticks of the whole process (all its threads).
std::optional<long> cpuTicks(pid_t pid) {
  const std::string text = readProc("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos || end + 2 > text.size()) return std::nullopt;
  std::istringstream rest(text.substr(end + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Fields after the name start at 3 (state); utime and stime are 14 and 15.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

// Voluntary and involuntary context switches summed over the process's threads.
std::optional<long> contextSwitches(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  long total = 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string task = std::string("/task/") + e->d_name;
    total += statusField(pid, task, "voluntary_ctxt_switches").value_or(0);
    total += statusField(pid, task, "nonvoluntary_ctxt_switches").value_or(0);
  }
  closedir(d);
  return total;
}

// The probe's children other than `except` (after the program exits: what it left).
std::vector<pid_t> childrenOfProbe(pid_t except) {
  std::vector<pid_t> out;
  DIR* d = opendir("/proc");
  if (!d) return out;
  const pid_t self = getpid();
  while (dirent* e = readdir(d)) {
    const pid_t pid = std::atoi(e->d_name);
    if (pid <= 0 || pid == except) continue;
    const std::string text = readProc(std::string("/proc/") + e->d_name + "/stat");
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos || end + 2 > text.size()) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(text.c_str() + end + 2, "%c %d", &state, &ppid) == 2 && ppid == self && state != 'Z') {
      out.push_back(pid);
    }
  }
  closedir(d);
  return out;
}

std::string orDash(std::optional<double> v, int digits) {
  if (!v) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, *v);
  return buf;
}

int usage() {
  std::fprintf(stderr, "usage: startup_probe [--ready TEXT] [--settle S] [--idle S] [--count TEXT] -- COMMAND [ARG...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string ready, count;
  double settle = 2.0, idle = 5.0;
  int at = 1;
  for (; at < argc; ++at) {
    const std::string a = argv[at];
    if (a == "--") {
      ++at;
      break;
    }
    if (at + 1 >= argc) return usage();
    if (a == "--ready") {
      ready = argv[++at];
    } else if (a == "--settle") {
      settle = std::atof(argv[++at]);
    } else if (a == "--count") {
      count = argv[++at];
    } else if (a == "--idle") {
      idle = std::atof(argv[++at]);
    } else {
      return usage();
    }
  }
  if (at >= argc) return usage();

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_probe: cannot open the display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  int out[2];
  if (pipe(out) != 0) return 1;
  const double started = nowMs();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execvp(argv[at], argv + at);
    _exit(127);
  }
  close(out[1]);

  // Top-level windows mapped and still up, with when they were mapped: a window that is
  // built, destroyed and built again counts from its second mapping.
  std::map<Window, double> mapped;
  std::optional<double> drawnMs;
  std::string pending;
  bool outputOpen = true;
  bool counting = false;
  long countedLines = 0;
  std::string line;
  auto readOutput = [&]() {
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) {
      outputOpen = false;
      return;
    }
    pending.append(buf, static_cast<std::size_t>(n));
    if (!count.empty()) {
      for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] != '\n') {
          if (line.size() < 4096) line.push_back(buf[i]);
          continue;
        }
        if (counting && line.find(count) != std::string::npos) ++countedLines;
        line.clear();
      }
    }
    if (!drawnMs && !ready.empty() && pending.find(ready) != std::string::npos) drawnMs = nowMs() - started;
    if (pending.size() > 65536) pending.erase(0, pending.size() - ready.size());
  };
  auto readX = [&]() {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect) mapped.emplace(e.xmap.window, nowMs() - started);
      if (e.type == UnmapNotify) mapped.erase(e.xunmap.window);
      if (e.type == DestroyNotify) mapped.erase(e.xdestroywindow.window);
    }
  };

  // Until the settle point: watch for the window and the ready line.
  const double settleAt = started + settle * 1000.0;
  bool exited = false;
  int status = 0;
  while (nowMs() < settleAt && !exited) {
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {outputOpen ? out[0] : -1, POLLIN, 0}};
    poll(fds, 2, std::max(1, static_cast<int>(settleAt - nowMs())));
    if (fds[0].revents) readX();
    if (fds[1].revents) readOutput();
    readX();
    exited = waitpid(child, &status, WNOHANG) == child;
  }
  std::optional<double> windowMs, peak, threads, cpu, wakeups, counted;
  for (const auto& [window, ms] : mapped) windowMs = std::min(windowMs.value_or(ms), ms);
  if (!exited) {
    peak = statusField(child, "", "VmHWM");
    threads = statusField(child, "", "Threads");
    const auto c0 = cpuTicks(child);
    const auto s0 = contextSwitches(child);
    const double t0 = nowMs();
    counting = true;
    // Keep reading its output so that it never blocks on a full pipe.
    const double idleEnd = t0 + idle * 1000.0;
    while (nowMs() < idleEnd) {
      pollfd fds[1] = {{outputOpen ? out[0] : -1, POLLIN, 0}};
      poll(fds, 1, std::max(1, static_cast<int>(idleEnd - nowMs())));
      if (fds[0].revents) readOutput();
    }
    const auto c1 = cpuTicks(child);
    const auto s1 = contextSwitches(child);
    counting = false;
    const double span = (nowMs() - t0) / 1000.0;
    if (!count.empty()) counted = countedLines / span;
    if (c0 && c1) cpu = (*c1 - *c0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / span * 100.0;
    if (s0 && s1) wakeups = (*s1 - *s0) / span;
    kill(child, SIGTERM);
    for (int i = 0; i < 300 && !exited; ++i) {
      if (waitpid(child, &status, WNOHANG) == child) {
        exited = true;
      } else {
        pollfd fd{out[0], POLLIN, 0};
        while (outputOpen && poll(&fd, 1, 0) > 0) readOutput();
        usleep(10000);
      }
    }
    if (!exited) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  // Whatever it started and left behind was handed to the probe: count it, then stop it.
  usleep(100000);
  const std::vector<pid_t> left = childrenOfProbe(child);
  for (pid_t p : left) kill(p, SIGTERM);
  for (int i = 0; i < 100 && !childrenOfProbe(child).empty(); ++i) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    usleep(10000);
  }
  for (pid_t p : childrenOfProbe(child)) kill(p, SIGKILL);
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::printf("window_ms=%s drawn_ms=%s peak_kib=%s threads=%s cpu_pct=%s wakeups=%s left=%zu counted=%s\n",
              orDash(windowMs, 1).c_str(), orDash(drawnMs, 1).c_str(), orDash(peak, 0).c_str(),
              orDash(threads, 0).c_str(), orDash(cpu, 1).c_str(), orDash(wakeups, 1).c_str(), left.size(),
              orDash(counted, 1).c_str());
  XCloseDisplay(display);
  return 0;
}

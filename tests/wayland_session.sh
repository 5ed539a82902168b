#!/usr/bin/env bash
# Runs a command as a client of a Wayland compositor of its own: Debian's weston, on a
# virtual X server of its own (Xvfb -displayfd picks a free display), with its socket in a
# private XDG_RUNTIME_DIR, so it meets no other display on the machine. The command sees
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR, and no DISPLAY: it can only use Wayland. Its
# process id is printed first ("wayland_session: program PID"); its exit status is this
# script's.
#   tests/wayland_session.sh [--no-seat] COMMAND...
# --no-seat starts weston's headless backend instead, which offers no seat (no input).
# Everything waits for what the servers write (their display number, their socket), each
# within a generous bound; both are stopped by their process ids at the end.
set -uo pipefail
backend=x11
if [ "${1:-}" = "--no-seat" ]; then backend=headless; shift; fi
runtime="$(mktemp -d /tmp/bw-wayland-XXXXXX)"
chmod 700 "$runtime"
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$runtime"
}
trap finish EXIT
wait_for() {  # wait_for TEST...: up to 60 s, in tenths
  local i
  for i in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}
socket="bw-$$"
if [ "$backend" = x11 ]; then
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$runtime/display" 2>"$runtime/xvfb.log" &
  pids+=($!)
  wait_for test -s "$runtime/display" || { echo "wayland_session: Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 125; }
  DISPLAY=":$(head -1 "$runtime/display")" XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --use-pixman \
    --socket="$socket" --idle-time=0 --width=1024 --height=768 --no-config >"$runtime/weston.log" 2>&1 &
else
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --width=1024 --height=768 --no-config >"$runtime/weston.log" 2>&1 &
fi
pids+=($!)
wait_for test -S "$runtime/$socket" || { echo "wayland_session: weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 125; }
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" "$@" &
program=$!
echo "wayland_session: program $program"  # for a caller that signals it
wait "$program"

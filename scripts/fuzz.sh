#!/usr/bin/env bash
# Runs the libFuzzer harnesses of fuzz/ (built by scripts/build.sh fuzz), side by side.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]    each harness for SECONDS (default 30)
# Each harness works in build/fuzz/corpus/NAME, seeded from fuzz/corpus/NAME and from the
# project's own files; what it finds there is kept between runs. A crash, a leak, a hang
# (an input over 10 s) or an input needing over 2 GB makes the script fail; the input is
# left as build/fuzz/crash-NAME-* for `build/fuzz/fuzz/fuzz_NAME FILE` to replay.
# FUZZ_FORK=N runs N worker processes per harness that go on past a crash (each one found
# is kept as an artifact and fails the script at the end): the long run before a
# release is FUZZ_FORK=1 scripts/fuzz.sh 3600 (see docs/fuzzing.md).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
case "$seconds" in ''|*[!0-9]*|0) echo "usage: scripts/fuzz.sh [SECONDS] [HARNESS...]" >&2; exit 2 ;; esac
shift || true
out=build/fuzz
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do harnesses+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi

# Seeds: the hand-written ones, plus the project's own files of each kind.
seed() {
  local name="$1" corpus="$out/corpus/$1"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true; fi
  case "$name" in
    levels) cp -n assets/data/Levels.json "$corpus/shipped-Levels.json" ;;
    strings) for f in assets/locales/*/*.json; do cp -n "$f" "$corpus/shipped-$(basename "$(dirname "$f")")-$(basename "$f")"; done ;;
    bitmap_font) for f in "$out"/assets/fonts/*.fnt; do cp -n "$f" "$corpus/shipped-$(basename "$f")"; done ;;
    png) for f in "$out"/assets/images/btn_buy.png "$out"/assets/images/cards/card_1_1.png; do
           if [ -f "$f" ]; then cp -n "$f" "$corpus/shipped-$(basename "$f")"; fi
         done ;;
    store)
      # A saved game as the program writes it; the first byte says "the data folder's file".
      if [ ! -e "$corpus/shipped-store" ]; then
        local tmp
        tmp="$(mktemp -d)"
        "$out/brindlewick" --headless --frames 2 --store "$tmp/store.db" >/dev/null 2>&1 || true
        if [ -s "$tmp/store.db" ]; then { printf '\0'; cat "$tmp/store.db"; } >"$corpus/shipped-store"; fi
        rm -rf "$tmp"
      fi ;;
  esac
}

fork=()
if [ -n "${FUZZ_FORK:-}" ]; then fork=(-fork="$FUZZ_FORK" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1); fi

pids=()
for name in "${harnesses[@]}"; do
  binary="$out/fuzz/fuzz_$name"
  if [ ! -x "$binary" ]; then echo "fuzz.sh: no $binary (scripts/build.sh fuzz)" >&2; exit 2; fi
  seed "$name"
  (
    cd "$out"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "fuzz/fuzz_$name" "corpus/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="crash-$name-" "${fork[@]}" \
      >"fuzz-$name.log" 2>&1
  ) &
  pids+=("$!")
done
failed=0
for i in "${!pids[@]}"; do
  name="${harnesses[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  # The last status line counts every run (of all workers, in fork mode): "#123456: cov: ..."
  runs="$( (grep -oE '^#[0-9]+' "$out/fuzz-$name.log" || true) | tail -n 1 | tr -d '#')"
  crashes="$(find "$out" -maxdepth 1 -name "crash-$name-*" | wc -l)"
  if [ "$status" -eq 0 ] && [ "$crashes" -eq 0 ]; then
    echo "fuzz.sh: $name: ${runs:-?} runs, no failure"
  else
    failed=1
    echo "fuzz.sh: $name FAILED after ${runs:-?} runs ($crashes inputs kept as $out/crash-$name-*); its log ends:"
    tail -n 40 "$out/fuzz-$name.log"
  fi
done
exit "$failed"

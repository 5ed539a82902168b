#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh release   -> build/release   (the game)
#   scripts/build.sh asan      -> build/asan      (sanitizers, used by the tests)
#   scripts/build.sh bench     -> build/bench     (optimised, with the benchmarks)
#   scripts/build.sh clang     -> build/clang     (clang 16, tests and benchmarks: its warnings)
#   scripts/build.sh fuzz      -> build/fuzz      (clang 16, the libFuzzer harnesses of fuzz/)
#   scripts/build.sh tsan      -> build/tsan      (ThreadSanitizer; the tests that start threads)
#   scripts/build.sh deb       -> build/release/packages/brindlewick_VERSION_ARCH.deb
#                                 (the release build, packaged; docs/packaging.md)
# The clang flavours need scripts/setup.sh --clang.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
compilers=()
case "$flavour" in
  release|deb) args=(-DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DBW_SANITIZE=ON) ;;
  bench)   args=(-DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=ON) ;;
  clang)   args=(-DCMAKE_BUILD_TYPE=Debug); compilers=(clang-16 clang++-16) ;;
  tsan)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_TSAN=ON -DBW_BUILD_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW_FUZZ=ON -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF)
           compilers=(clang-16 clang++-16) ;;
  *) echo "usage: scripts/build.sh [release|asan|bench|clang|fuzz|tsan|deb]" >&2; exit 2 ;;
esac
if [ ${#compilers[@]} -gt 0 ]; then
  if ! command -v "${compilers[1]}" >/dev/null; then
    echo "build.sh: ${compilers[1]} is missing; run scripts/setup.sh --clang" >&2
    exit 2
  fi
  args+=(-DCMAKE_C_COMPILER="${compilers[0]}" -DCMAKE_CXX_COMPILER="${compilers[1]}")
fi
dir="build/$flavour"
[ "$flavour" = deb ] && dir=build/release  # the package is made of the release build
cmake -S . -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
if [ "$flavour" = deb ]; then
  rm -rf "$dir/packages"
  (cd "$dir" && cpack -G DEB -B "$PWD/packages" >/dev/null)
  rm -rf "$dir/packages/_CPack_Packages"
  ls "$dir"/packages/*.deb
fi

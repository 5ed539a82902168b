#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh release   -> build/release   (the game)
#   scripts/build.sh asan      -> build/asan      (sanitizers, used by the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DBW_SANITIZE=ON) ;;
  bench)   args=(-DCMAKE_BUILD_TYPE=Release -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=ON) ;;
  *) echo "usage: scripts/build.sh [release|asan|bench]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$flavour" "${args[@]}" >/dev/null
cmake --build "build/$flavour" -j "$jobs"

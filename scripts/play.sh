#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/brindlewick "$@"

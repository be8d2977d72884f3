#!/usr/bin/env bash
# Applies .clang-format to every source file; with --check, changes nothing
# and fails when a file does not follow it.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = --check ] && mode=(--dry-run --Werror)
git ls-files -z '*.cpp' '*.h' '*.inc' | xargs -0 clang-format "${mode[@]}"

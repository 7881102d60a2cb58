#!/usr/bin/env bash
# The kill tests with many kills per unit of work (default 100; the normal
# test run makes a few).   scripts/kill-test.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ORVAKS_KILLS=${1:-100} build/bin/orvaks_kill_tests

#!/usr/bin/env bash
# Builds the libFuzzer programs with clang in build-fuzz/ and runs each for
# SECONDS (default 60), starting from its stored corpus. Inputs that crash or
# hang are left in build-fuzz/findings/<target>/; copy each into
# tests/fuzz/corpus/<target>/ with its fix so the normal test run replays it.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(IniFile Xlsx Xls Biff Uvoz ReportTemplate)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVAKS_FUZZ=ON -DORVAKS_BENCH=OFF >/dev/null
cmake --build build-fuzz --target $(printf 'fuzz_%s ' "${targets[@]}")
export QT_QPA_PLATFORM=offscreen
total=0
for t in "${targets[@]}"; do
  corpus=$(echo "$t" | tr '[:upper:]' '[:lower:]')
  work=build-fuzz/corpus/$corpus
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  cp -n tests/fuzz/corpus/"$corpus"/* "$work"/ 2>/dev/null || true
  # The shipped templates seed the template reader as they ship.
  [ "$t" = ReportTemplate ] && cp templates/*.lrf "$work"/
  log=build-fuzz/fuzz-$t.log
  # -timeout: a single input taking this long counts as a hang.
  if build-fuzz/bin/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 "$work" >"$log" 2>&1; then
    # The XLS reader runs libfreexl in a child process; a fault there ends
    # the child (which leaves its input here) and the reader says "damaged".
    contained=$(find "$findings" -type f | wc -l)
    if [ "$contained" -gt 0 ]; then
      echo "fuzz_$t: $contained inputs upset the library inside the reading child (contained)"
      find "$findings" -type f -delete
    fi
  else
    echo "fuzz_$t: found a problem, see $log and $findings"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz_$t: $runs inputs"
  total=$((total + runs))
done
echo "total: $total inputs"

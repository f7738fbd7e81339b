#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS seconds (default 60), from a corpus
# seeded with the inputs of tests/cases and examples. Findings are written to fuzz/ as
# crash-*, leak-*, timeout-* or oom-* files; the run then stops with a non-zero status.
#
#   fuzz/run.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRELALG_FUZZ=ON -DRELALG_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

seed_inputs() {
  mkdir -p "$1"
  for file in tests/cases/*/input.txt examples/*.txt; do
    [ -f "$file" ] && cp "$file" "$1/$(echo "$file" | tr '/' '_')"
  done
}
# Pairs for fuzz_check: an answer's query on line 1 (the reference's own, once with LT made LTE),
# then the reference file.
seed_pairs() {
  mkdir -p "$1"
  for file in tests/cases/*/input.txt examples/*.txt; do
    [ -f "$file" ] || continue
    local name
    name=$(echo "$file" | tr '/' '_')
    { head -n 1 "$file"; cat "$file"; } > "$1/$name"
    { head -n 1 "$file" | sed 's/LT(/LTE(/'; cat "$file"; } > "$1/$name.lte"
  done
}
# Sheets for fuzz_sheet: the example course's and those of the case folders that grade a course.
seed_sheets() {
  mkdir -p "$1"
  for file in examples/course/*.sheet tests/cases/sheet_*/input.txt tests/cases/course_*/input.txt; do
    [ -f "$file" ] && cp "$file" "$1/$(echo "$file" | tr '/' '_')"
  done
}
seed_queries() {
  mkdir -p "$1"
  for file in tests/cases/*/input.txt examples/*.txt; do
    [ -f "$file" ] && head -n 1 "$file" > "$1/$(echo "$file" | tr '/' '_')"
  done
}

# Runs TARGET once more on each finding and prints the sanitizer's report (the error and its
# stack), which the progress filter above leaves out; returns non-zero when there was a finding.
report_findings() {
  local found=0
  for finding in fuzz/crash-* fuzz/leak-* fuzz/timeout-* fuzz/oom-*; do
    [ -f "$finding" ] || continue
    found=1
    echo "== $finding ($(wc -c <"$finding") bytes), base64: $(base64 -w0 "$finding")"
    "build-fuzz/fuzz/$1" "$finding" 2>&1 | grep -E "runtime error|ERROR|^ +#[0-9]" | head -40 || true
  done
  [ "$found" = 0 ] || exit 1
}

for target in fuzz_input fuzz_query fuzz_terminal_safe fuzz_check fuzz_sheet; do
  corpus=fuzz/corpus-$target
  case "$target" in
    fuzz_query) seed_queries "$corpus" ;;
    fuzz_check) seed_pairs "$corpus" ;;
    fuzz_sheet) seed_sheets "$corpus" ;;
    *) seed_inputs "$corpus" ;;
  esac
  echo "== $target: $seconds s"
  # libFuzzer writes the logs of -jobs (fuzz-N.log) into the working folder: keep them in the
  # build folder.
  (cd build-fuzz && "./fuzz/$target" "../$corpus" -dict=../fuzz/relalg.dict \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -jobs="$jobs" \
    -workers="$jobs" -print_final_stats=1 -artifact_prefix=../fuzz/ 2>&1) |
    grep -E "^(#|stat::|==|ERROR|SUMMARY|artifact)" | tail -15
  report_findings "$target"
done
exit 0

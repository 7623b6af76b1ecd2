#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each for a while on its seed
# corpus and regressions, several at a time. Exits non-zero when any target finds a crash,
# a leak, a sanitizer report or a time-out; the reproducer is left in build/fuzz/findings/.
# Without clang (scripts/setup.sh installs it) it says so and does nothing.
#   FUZZ_SECONDS  seconds per target (default 30)
#   FUZZ_JOBS     targets run at once (default: one core spare, and 1.25 GiB of memory each)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ not found; the fuzz targets are skipped"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
  echo "fuzz.sh: clang++ cannot link libFuzzer (Debian package libclang-rt-dev):"
  cat "$probe/log"
  exit 1
fi

seconds=${FUZZ_SECONDS:-30}
rss_mb=1024
if [ -z "${FUZZ_JOBS:-}" ]; then
  cores=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
  memory=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1024 / (rss_mb + 256) ))
  FUZZ_JOBS=$(( cores < memory ? cores : memory ))
  [ "$FUZZ_JOBS" -ge 1 ] || FUZZ_JOBS=1
fi
jobs=$FUZZ_JOBS
export CCACHE_DIR=${CCACHE_DIR:-/work/ccache}
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz/findings
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local name=$1 seconds=$2 out=$3 rss=$4
  local dir=fuzz/$name work=$out/$name
  mkdir -p "$work/corpus"
  # git keeps no empty folders, so a target may have no regressions folder in a fresh clone.
  local seeds=("$dir/corpus")
  [ -d "$dir/regressions" ] && seeds+=("$dir/regressions")
  # The generated corpus stays in the build folder; the seeds in the tree are only read.
  if build/fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -rss_limit_mb="$rss" -malloc_limit_mb="$rss" -timeout=10 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/" \
       "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1; then
    echo "fuzz $name: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz $name: FAILED; see $work/log"
    tail -n 40 "$work/log"
    return 1
  fi
}
export -f run_one

targets=()
for f in fuzz/*/target.cmake; do targets+=("$(basename "$(dirname "$f")")"); done
start=$(date +%s)
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$out" "$rss_mb" || status=1
echo "fuzz.sh: ${#targets[@]} targets in $(( $(date +%s) - start )) s"
exit $status

#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it: first every input kept under
# fuzz/regressions/ once, then about two minutes of fuzzing from the seed corpus with a fixed
# seed. Any crash, sanitizer report, leak, out-of-memory or input that takes more than a second
# fails the script; the input that did it is copied to fuzz/regressions/ and shown. Then the
# benchmarks' smoke runs (small generated sources, once, nothing asserted about time): vxas
# alone, and vxas against 64tass and dasm (installed by the script when missing), whose every
# output is checked against the image the generator expects.
#
# Environment: FUZZ_BUILD, BENCH_BUILD (build directories, default build-fuzz and build-bench
# beside the sources), FUZZ_TIME (seconds of fuzzing, default 120), VXAS_BIN (an assembler
# already built for the benchmark; otherwise one is built in BENCH_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
fuzz_build="$(realpath -m "${FUZZ_BUILD:-$root/build-fuzz}")"
bench_build="$(realpath -m "${BENCH_BUILD:-$root/build-bench}")"
fuzz_time="${FUZZ_TIME:-120}"

fuzzer_runtime() {
  command -v clang++ >/dev/null &&
    [ -f "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ]
}
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v python3 >/dev/null || need+=(python3)
command -v clang++ >/dev/null || need+=(clang)
fuzzer_runtime || need+=(libclang-rt-dev)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi

echo "== fuzz build =="
cmake -S . -B "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVXAS_FUZZ=ON -DVXAS_TESTS=OFF
cmake --build "$fuzz_build" -j"$(nproc)" --target vxas_fuzz
fuzzer="$fuzz_build/fuzz/vxas_fuzz"

# The target works in a scratch directory of its own during each run, so every path handed to
# libFuzzer is absolute.
artifacts="$fuzz_build/artifacts"
work_corpus="$fuzz_build/corpus"
rm -rf "$artifacts" "$work_corpus"
mkdir -p "$artifacts" "$work_corpus" fuzz/regressions
limits=(-timeout=1 -rss_limit_mb=2048 -detect_leaks=1)
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

keep_failures() {
  local found=0
  for input in "$artifacts"/*; do
    [ -e "$input" ] || continue
    found=1
    cp "$input" "$root/fuzz/regressions/"
    echo "failing input kept as fuzz/regressions/$(basename "$input"):"
    od -A d -c "$input" | head -n 40
  done
  [ "$found" = 1 ] || echo "(no failing input was written)"
}

shopt -s nullglob
regressions=("$root"/fuzz/regressions/*)
shopt -u nullglob
if [ ${#regressions[@]} -gt 0 ]; then
  echo "== fuzz regressions: ${#regressions[@]} inputs =="
  "$fuzzer" "${limits[@]}" "${regressions[@]}"
fi

echo "== fuzzing for ${fuzz_time} s =="
log="$fuzz_build/fuzz.log"
status=0
"$fuzzer" -seed=1 -max_total_time="$fuzz_time" "${limits[@]}" -print_final_stats=1 \
  -dict="$root/fuzz/vxas.dict" -artifact_prefix="$artifacts/" \
  "$work_corpus" "$root/fuzz/corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "fuzzing failed with status $status"
  keep_failures
  exit 1
fi
grep -E "^(#[0-9]+[[:space:]]+(INITED|DONE)|Done |stat::number_of_executed_units|stat::peak_rss_mb)" \
  "$log" || tail -n 5 "$log"

echo "== benchmark smoke run =="
vxas="${VXAS_BIN:-}"
if [ -z "$vxas" ]; then
  cmake -S . -B "$bench_build" -DCMAKE_BUILD_TYPE=Release -DVXAS_TESTS=OFF
  cmake --build "$bench_build" -j"$(nproc)" --target vxas
  vxas="$bench_build/vxas"
fi
python3 bench/run_bench.py --vxas "$vxas" --smoke
python3 bench/compare_peers.py --vxas "$vxas" --smoke

#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it: first every input kept under
# fuzz/regressions/ once (the folder's README says what goes there), then about two minutes of fuzzing from the seed corpus with a fixed
# seed. Any crash, sanitizer report, leak, out-of-memory or input that takes more than a second
# fails the script; the input that did it is copied to fuzz/regressions/ and shown. Then the
# benchmarks' smoke runs (small generated sources, once, nothing asserted about time): vxas
# alone, and vxas against 64tass and dasm (bench/compare_peers.py installs them when missing,
# and runs vxas alone where it cannot), whose every output is checked against the image the
# generator expects.
#
# What the fuzz build needs (CMake, make, Python 3, clang with its fuzzer runtime, GNU time) is
# installed with apt-get when missing, quietly: apt-get's output is shown only when it fails.
# When it cannot be installed (not root, no apt-get, no package source that offers it), the
# script says so in one line and fails, since fuzzing that did not run must not pass for fuzzing
# that found nothing.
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
quietly() {  # runs a command, showing what it printed only when it fails
  local output status=0
  output=$("$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || printf '%s\n' "$output" >&2
  return "$status"
}
cannot_install() {
  echo "fuzz_and_bench.sh: cannot install ${need[*]}: $1" >&2
  exit 1
}
install_needed() {
  [ "$(id -u)" -eq 0 ] || cannot_install "not root; run as root or install them by hand"
  command -v apt-get >/dev/null || cannot_install "there is no apt-get; install them by hand"
  echo "fuzz_and_bench.sh: installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  quietly apt-get update -qq || cannot_install "apt-get update failed"
  local package unoffered=()
  for package in "${need[@]}"; do
    [ -n "$(apt-cache madison "$package" 2>/dev/null)" ] || unoffered+=("$package")
  done
  [ ${#unoffered[@]} -eq 0 ] || cannot_install "no package source offers ${unoffered[*]}"
  quietly apt-get install -y -q --no-install-recommends "${need[@]}" ||
    cannot_install "apt-get install failed"
}
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v make >/dev/null || need+=(make)
command -v python3 >/dev/null || need+=(python3)
command -v clang++ >/dev/null || need+=(clang)
fuzzer_runtime || need+=(libclang-rt-dev)
[ -x /usr/bin/time ] || need+=(time)
[ ${#need[@]} -eq 0 ] || install_needed
fuzzer_runtime || {
  echo "fuzz_and_bench.sh: clang++ has no libFuzzer runtime under $(clang++ -print-resource-dir)" >&2
  exit 1
}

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

# Every file of fuzz/regressions/ but its README is an input that once failed.
regressions=()
for input in "$root"/fuzz/regressions/*; do
  if [ -f "$input" ] && [ "$(basename "$input")" != README.md ]; then regressions+=("$input"); fi
done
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

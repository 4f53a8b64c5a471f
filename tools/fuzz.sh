#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-
# behaviour sanitizers) in build-fuzz/ and runs each for SECONDS (default
# 30) on its seed corpus and dictionary. New inputs collect in
# build-fuzz/corpus/, failures in build-fuzz/findings/; the script fails
# if any target finds one, or fails on an input kept in fuzz/regressions/
# (each target runs those first). TNM_FUZZ_TARGETS limits the targets run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${TNM_FUZZ_BUILD:-$top/build-fuzz}
jobs=${TNM_JOBS:-2}
targets=${TNM_FUZZ_TARGETS:-"workbook_file workbook_stream rtf textcodec snmpvalue tftppacket"}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$top/fuzz" -B "$build" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$jobs"

failed=()
for target in $targets; do
    dict=()
    max_len=65536
    case $target in
        workbook_*) dict=(-dict="$top/fuzz/dict/workbook.dict"); max_len=262144 ;;
        rtf|textcodec) dict=(-dict="$top/fuzz/dict/$target.dict") ;;
        snmpvalue) max_len=4096 ;;
        tftppacket) dict=(-dict="$top/fuzz/dict/tftp.dict"); max_len=65536 ;;
    esac
    mkdir -p "$build/corpus/$target" "$build/findings"
    if [ -d "$top/fuzz/regressions/$target" ]; then
        if ! "$build/fuzz_$target" "$top/fuzz/regressions/$target"/* >"$build/fuzz_$target.log" 2>&1; then
            failed+=("$target")
            tail -n 40 "$build/fuzz_$target.log"
            continue
        fi
    fi
    echo "== fuzz_$target for ${seconds}s"
    # One input may take at most 10 s and the process 2 GB; an input of
    # at most max_len bytes that needed more would be a finding.
    if ! UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz_$target" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
            -print_final_stats=1 "${dict[@]}" \
            -artifact_prefix="$build/findings/$target-" \
            "$build/corpus/$target" "$top/fuzz/corpus/$target" 2>"$build/fuzz_$target.log"; then
        failed+=("$target")
        tail -n 40 "$build/fuzz_$target.log"
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|cov: ' "$build/fuzz_$target.log" | tail -n 3
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found failures in: ${failed[*]} (inputs in $build/findings)" >&2
    exit 1
fi

#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build (`make fuzz` builds it) for a bounded time each:
#   fuzz/run.sh BUILD-FOLDER [TARGET...]      FUZZ_SECONDS sets the time per target (default 60)
# The inputs found worth keeping grow in BUILD-FOLDER/fuzz-corpus/<target>/ from run to run. An input that
# crashes, hangs, leaks, trips a sanitizer or breaks a check is kept in fuzz/regressions/<target>/, where
# the replay tests of `make test` pick it up; commit it with the fix.
set -uo pipefail

build=${1:?usage: fuzz/run.sh BUILD-FOLDER [TARGET...]}
shift
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)

# Each target with the longest input worth trying: a database or import file of 64 KiB holds thousands
# of records; the other inputs are single texts.
declare -A max_len=([base64]=4096 [decrypt]=8192 [dbfile]=65536 [database]=65536 [records]=65536 [import]=65536 [settings]=4096)
# The settings store caches every file it has read for the life of the process, which the check for leaks
# after each input takes for a leak and then slows to a crawl; its leaks are still checked when the run ends.
declare -A extra=([settings]=-detect_leaks=0)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(base64 decrypt dbfile database records import settings)

failed=()
for name in "${targets[@]}"; do
    work="$build/fuzz-corpus/$name"
    kept="$here/regressions/$name"
    log="$build/fuzz-$name.log"
    mkdir -p "$work" "$kept"
    options=(-max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=10 -rss_limit_mb=2048
             -artifact_prefix="$kept/" -print_final_stats=1)
    [ -n "${extra[$name]:-}" ] && options+=(${extra[$name]})
    [ -f "$here/dict/$name.dict" ] && options+=(-dict="$here/dict/$name.dict")
    echo "== fuzz $name for ${seconds}s"
    if ! "$build/fuzz/fuzz_$name" "${options[@]}" "$work" "$here/corpus/$name" >"$log" 2>&1; then
        failed+=("$name")
        tail -n 60 "$log"
    fi
    grep -E '^(#[0-9]+\s+DONE|Done [0-9]+ runs|stat::number_of_executed_units)' "$log"
    echo "   $(find "$work" -type f | wc -l) inputs kept in $work, log: $log"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (inputs kept in fuzz/regressions/)"
    exit 1
fi
echo "fuzzing found nothing in: ${targets[*]}"

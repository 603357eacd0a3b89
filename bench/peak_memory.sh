#!/bin/sh
# Peak memory of the whole program with a 10000-entry database open, as /usr/bin/time -v reports it
# (maximum resident set size), on the X11 platform of a private Xvfb server: the platform users run, with
# its connection, fonts and backing stores, not the offscreen one. Prints the figure and writes it as
# benchmark JSON for results.json.
# Usage: peak_memory.sh PEAK_MEMORY_PROGRAM OUTPUT_JSON
set -eu
program=$1
output=$2
work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
"$program" --write "$work/peak.tvx"
# Xvfb picks a free display and writes its number to descriptor 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
server=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start" >&2
        cat "$work/xvfb.txt" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display") QT_QPA_PLATFORM=xcb /usr/bin/time -v "$program" --open "$work/peak.tvx" \
    2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
kilobytes=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
megabytes=$(awk -v kb="$kilobytes" 'BEGIN { printf "%.1f", kb / 1024 }')
echo "Peak memory of the program with a 10000-entry database open on Xvfb (/usr/bin/time -v): $megabytes MB"
name=PeakMemory_OpenDb/10000
printf '{"context": {}, "benchmarks": [{"name": "%s", "run_name": "%s", "run_type": "iteration", "repetitions": 1, "repetition_index": 0, "threads": 1, "iterations": 1, "real_time": 0, "cpu_time": 0, "time_unit": "ms", "peak_MB": %s}]}\n' \
    "$name" "$name" "$megabytes" >"$output"

#!/bin/sh
# Peak memory of the whole program with a 10000-entry database open, as /usr/bin/time -v reports it
# (maximum resident set size). Prints the figure and writes it as benchmark JSON for bench/results.json.
# Usage: peak_memory.sh PEAK_MEMORY_PROGRAM OUTPUT_JSON
set -eu
program=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --write "$work/peak.tvx"
/usr/bin/time -v "$program" --open "$work/peak.tvx" 2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
kilobytes=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time.txt")
megabytes=$(awk -v kb="$kilobytes" 'BEGIN { printf "%.1f", kb / 1024 }')
echo "Peak memory of the program with a 10000-entry database open (/usr/bin/time -v): $megabytes MB"
name=PeakMemory_OpenDb/10000
printf '{"context": {}, "benchmarks": [{"name": "%s", "run_name": "%s", "run_type": "iteration", "repetitions": 1, "repetition_index": 0, "threads": 1, "iterations": 1, "real_time": 0, "cpu_time": 0, "time_unit": "ms", "peak_MB": %s}]}\n' \
    "$name" "$name" "$megabytes" >"$output"

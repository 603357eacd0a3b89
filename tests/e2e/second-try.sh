#!/bin/sh
# Runs the end-to-end tests (label e2e) of the build folder $1 once, then the ones that failed once more: a
# test fails the run only when it fails both times. The real desktop's focus hand-over can lag on a loaded
# machine; a fault that shows only now and then must still be seen, so every first-try failure is named at
# the end and appended, with the time, to e2e-first-try-failures.log in the build folder. Further arguments
# go to both ctest runs.
set -u
build=$1
shift
cd "$build" || exit 1
log=e2e-first-try-failures.log
failed=Testing/Temporary/LastTestsFailed.log
now() { date -u +%Y-%m-%dT%H:%M:%SZ; }

rm -f "$failed"
ctest --output-on-failure -L e2e "$@"
first=$?
if [ "$first" -eq 0 ]; then
    echo "$(now) run: 0 first-try failures" >>"$log"
    echo "End-to-end tests: no first-try failures."
    exit 0
fi
if [ ! -s "$failed" ]; then
    exit "$first" # ctest itself failed: nothing to try again
fi
names=$(sed 's/^[0-9]*://' "$failed")
count=$(printf '%s\n' "$names" | wc -l)

echo "=== Second try of the end-to-end tests that failed the first"
ctest --output-on-failure -L e2e --rerun-failed "$@"
second=$?

echo "$(now) run: $count first-try failures" >>"$log"
printf '%s\n' "$names" | while read -r name; do
    again="passed the second try"
    sed 's/^[0-9]*://' "$failed" 2>/dev/null | grep -qxF "$name" && [ "$second" -ne 0 ] && again="failed again"
    echo "$(now) first-try failure: $name ($again)" >>"$log"
done
echo
echo "End-to-end tests that failed the first try ($count, logged in $build/$log):"
printf '    %s\n' $names
[ "$second" -eq 0 ] && echo "All of them passed the second try." || echo "Some failed the second try too."
exit "$second"

#!/usr/bin/env bash
# The summary adds up every run's counts; a run without a count line is a failure.
set -u
summary="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fails=0
expect() {  # WANTED_LINE WANTED_STATUS LOG...
  local want="$1" want_status="$2"; shift 2
  local got status
  got="$("$summary" "$@")"; status=$?
  if [ "$got" != "$want" ] || [ "$status" -ne "$want_status" ]; then
    echo "for $*: got '$got' (exit $status), wanted '$want' (exit $want_status)"; fails=1
  fi
}
cat > "$dir/green.log" <<'LOG'
 97/98 Test #12: scene_io.reader ....   Passed    0.30 sec
100% tests passed, 0 tests failed out of 98

Total Test time (real) =  41.20 sec
LOG
cat > "$dir/red.log" <<'LOG'
 1/60 Test #3: window.render ....***Failed    2.10 sec
95% tests passed, 3 tests failed out of 60

The following tests FAILED:
LOG
cat > "$dir/one.log" <<'LOG'
0% tests passed, 1 test failed out of 1
LOG
printf 'No tests were found!!!\n' > "$dir/none.log"

expect "98 passed, 0 failed" 0 "$dir/green.log"
expect "155 passed, 3 failed" 1 "$dir/green.log" "$dir/red.log"
expect "0 passed, 1 failed" 1 "$dir/one.log"
expect "98 passed, 1 failed" 1 "$dir/green.log" "$dir/none.log"
expect "98 passed, 1 failed" 1 "$dir/green.log" "$dir/missing.log"
expect "0 passed, 1 failed" 1
exit $fails

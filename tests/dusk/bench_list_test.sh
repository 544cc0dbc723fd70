#!/usr/bin/env bash
# `./dusk bench` finds the benchmark programs where the build puts them, narrows them by a
# program name or a benchmark name, and fails when nothing is left to run.
set -u
dusk="$1" benchdir="$2"
fails=0
check() {  # WHAT CONDITION
  if ! eval "$2"; then echo "FAILED: $1"; fails=1; fi
}
all="$(DUSK_BENCH_DIR="$benchdir" "$dusk" bench --list)"; status=$?
check "lists with exit 0" '[ "$status" -eq 0 ]'
for p in bench_core bench_physics bench_scene_io; do
  check "finds $p" 'grep -q "/$p\$" <<< "$all"'
done
one="$(DUSK_BENCH_DIR="$benchdir" "$dusk" bench --list core)"
check "a program name picks that program only" '[ "$(wc -l <<< "$one")" -eq 1 ] && grep -q "/bench_core$" <<< "$one"'
some="$(DUSK_BENCH_DIR="$benchdir" "$dusk" bench --list BM_LoadLevel)"
check "a benchmark name picks the programs that have it, with the filter" \
  '[ "$(wc -l <<< "$some")" -eq 1 ] && grep -q "bench_scene_io --benchmark_filter=BM_LoadLevel$" <<< "$some"'
DUSK_BENCH_DIR="$benchdir" "$dusk" bench --list No_such_benchmark >/dev/null 2>&1; status=$?
check "a filter that matches nothing fails" '[ "$status" -ne 0 ]'
empty="$(mktemp -d)"
DUSK_BENCH_DIR="$empty" "$dusk" bench --list >/dev/null 2>&1; status=$?
check "no programs fails" '[ "$status" -ne 0 ]'
rmdir "$empty"
exit $fails

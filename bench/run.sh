#!/usr/bin/env bash
# make bench: builds the benchmark programs beside the Windows build and runs
# them against their peers under the project's Wine environment.
#   bench/run.sh REPO_ROOT [--only FIGURE] [--soak-minutes N]
# FIGURE: start-to-window (with the memory after the start, each with and
# without the skin, and the floor: bare controls as many as the program's),
# cpu-per-audio-second, cell-click-to-sound (with the
# other times to sound), cell-click-block-p99, scaling-10000-clicks,
# scaling-soak or delete-refill (lists of 2,000 and 20,000 entries). --soak-minutes N adds
# the long-playback figure (N minutes of sound through a cell; 30 for the usual figure, the default of
# --only scaling-soak); without it that figure is left out.
# SOUNDBOARD_BENCH_BUILD names another Windows build folder (default build/win).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
shift || true
cd "$root"
build=${SOUNDBOARD_BENCH_BUILD:-build/win}
[ -f "$build/build.ninja" ] || { echo "bench: no Windows build in $build; run make build-win" >&2; exit 1; }

only= soak_minutes=0
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=${2:?--only needs a figure}; shift 2 ;;
    --soak-minutes) soak_minutes=${2:?--soak-minutes needs a number}; shift 2 ;;
    *) echo "bench: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$only" = scaling-soak ] && [ "$soak_minutes" = 0 ] && soak_minutes=30

# The build may predate bench/: configure again so that it knows the targets.
cmake "$build" >/dev/null
cmake --build "$build" --target soundboard bench_click_window bench_play_block bench_play_for bench_cell_clicks \
  bench_plain_skin_library bench_delete_refill bench_bare_controls

export SOUNDBOARD_ISOLATED=1
bench() { scripts/winenv.sh run "$build" python3 "$root/bench/$1" "${@:2}"; }
places=(--bin "$root/$build/bench" --files "$root/$build/bench-files" --dist "$root/$build/dist")
start=(--dist "$root/$build/dist" --plain-library "$root/$build/bench/SkinH_EL.dll"
  --bare-controls "$root/$build/bench/bench_bare_controls.exe")
case $only in
  "")
    bench start_bench.py "${start[@]}"
    bench sound_bench.py "${places[@]}"
    bench cell_bench.py "${places[@]}" --soak-minutes "$soak_minutes"
    bench list_bench.py --bin "$root/$build/bench" --dist "$root/$build/dist"
    ;;
  start-to-window) bench start_bench.py "${start[@]}" ;;
  delete-refill) bench list_bench.py --bin "$root/$build/bench" --dist "$root/$build/dist" ;;
  cpu-per-audio-second | cell-click-to-sound) bench sound_bench.py "${places[@]}" --only "$only" ;;
  *) bench cell_bench.py "${places[@]}" --only "$only" --soak-minutes "$soak_minutes" ;;
esac

#!/bin/sh
# The game's window at rest on level 1 (the tutorial hand pulsing) under Xvfb: the process's
# CPU (user + system ticks in /proc over a span), its wake-ups (context switches) and the
# frames it presented, for the accelerated renderer and the software one; then the start-up
# line "window: first frame N ms after opening" of a few starts on one data folder.
#   bench/window_bench.sh [BUILD_DIR] [SECONDS]
set -eu
build=${1:-build/release}
span=${2:-10}
brimly="$build/src/app/brimly"
[ -x "$brimly" ] || { echo "window_bench: no $brimly (build the release preset)" >&2; exit 2; }
# A display no other X server holds (on a shared machine a taken one would put the game on
# someone else's screen).
n=$((200 + $$ % 500))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=":$n"
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
kill -0 $xvfb 2>/dev/null || { echo "window_bench: Xvfb did not start on $display" >&2; exit 2; }
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$1/status"; }

for driver in opengl software; do
    rm -rf "$work/data" && mkdir -p "$work/data"
    DISPLAY=$display SDL_RENDER_DRIVER=$driver "$brimly" --data-dir "$work/data" \
        >"$work/$driver.log" 2>&1 &
    pid=$!
    sleep 4  # loading screen, then level 1 and its hand
    t0=$(ticks $pid); s0=$(switches $pid)
    sleep "$span"
    t1=$(ticks $pid); s1=$(switches $pid)
    kill $pid; wait $pid 2>/dev/null || true
    echo "$driver: $(awk -v t=$((t1 - t0)) -v hz=$hz -v s=$span 'BEGIN {printf "%.1f %% of a core", 100 * t / hz / s}'), \
$(( (s1 - s0) / span )) wake-ups/s; $(grep -o 'first frame [0-9]* ms' "$work/$driver.log" | head -1)"
done

# The first start paints the pictures into the data folder's cache; the later ones read them.
printf 'first frame, software, one data folder (the first start cold):'
rm -rf "$work/data" && mkdir -p "$work/data"
for i in 1 2 3 4 5 6; do
    DISPLAY=$display SDL_RENDER_DRIVER=software "$brimly" --data-dir "$work/data" >"$work/start.log" 2>&1 &
    pid=$!
    sleep 3
    kill $pid; wait $pid 2>/dev/null || true
    printf ' %s' "$(grep -o 'first frame [0-9]*' "$work/start.log" | grep -o '[0-9]*$' | head -1)"
done
echo ' ms'

#!/bin/sh
# The game's window at rest on screens other than the tutorial's: level 3's board, the quit
# prompt (Escape), the settings popup (a click on the gear), its three switches flipped, the
# board after the window was resized, and the extra-tube hint pulsing on a stuck board, each with the software renderer under Xvfb, after its
# animations have ended. Per screen: the process's CPU (user + system ticks
# in /proc over a span) and its wake-ups (context switches).
#   bench/rest_bench.sh [BUILD_DIR] [SECONDS] [SHOTS_DIR]
# SHOTS_DIR, if given, gets a picture of the display in each state, to see that it was reached.
# Runs itself under `xvfb-run -a` (a display no other server holds) unless DISPLAY is set.
set -eu
build=${1:-build/release}
span=${2:-10}
shots=${3:-}
brimly="$build/src/app/brimly"
[ -x "$brimly" ] || { echo "rest_bench: no $brimly (build the release preset)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$build" "$span" "$shots"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$1/status"; }

measure() {
    [ -z "$shots" ] || import -window root "$shots/$2.png"
    t0=$(ticks $pid); s0=$(switches $pid)
    sleep "$span"
    t1=$(ticks $pid); s1=$(switches $pid)
    echo "$1: $(awk -v t=$((t1 - t0)) -v hz=$hz -v s=$span 'BEGIN {printf "%.1f %% of a core", 100 * t / hz / s}'), \
$(( (s1 - s0) / span )) wake-ups/s"
}

# Level 3 (index 2), the tutorial over: nothing on it moves for ever.
mkdir -p "$work/data"
printf '{\n  "UserDataKey": "{\\"CurrentLevel\\":2,\\"TutorialsIndex\\":2}"\n}\n' >"$work/data/prefs.json"
SDL_RENDER_DRIVER=software "$brimly" --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!
sleep 6  # the loading screen's 3 s, the level's set-up, the pictures painted
window=$(xdotool search --sync --pid $pid | head -1)
measure "level 3 at rest" board
xdotool key --window "$window" Escape
sleep 2
measure "the quit prompt open" quit
xdotool key --window "$window" Escape
sleep 2
# A click at (X, Y) of the 1080 x 1920 layout, from its top left.
click() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH * $1 / 1080)) $((HEIGHT * $2 / 1920)) click 1
    sleep 1
}
click 1010 120  # the gear
sleep 1
measure "the settings popup open" settings
click 280 920   # sound
click 540 920   # vibration
click 800 920   # symbols
sleep 1
measure "its three switches flipped" switches
click 540 1230  # close
xdotool windowsize "$window" 600 1000
sleep 2
measure "the board after a resize to 600 x 1000" resized
kill $pid; wait $pid 2>/dev/null || true

# A board with no pour on offer: the extra-tube hint pulses for ever, at the window's pace for
# endless tweens, as the tutorial's hand does.
printf '[{"Level":1,"total_pipe":2,"pipe_1_1":1,"pipe_1_2":2,"pipe_1_3":1,"pipe_1_4":2,' >"$work/stuck.json"
printf '"pipe_2_1":2,"pipe_2_2":1,"pipe_2_3":2,"pipe_2_4":1}]\n' >>"$work/stuck.json"
printf '{\n  "UserDataKey": "{\\"CurrentLevel\\":0,\\"TutorialsIndex\\":2}"\n}\n' >"$work/data/prefs.json"
SDL_RENDER_DRIVER=software "$brimly" --data-dir "$work/data" --levels "$work/stuck.json" >"$work/log" 2>&1 &
pid=$!
sleep 6
measure "the extra-tube hint pulsing on a board with no pour" hint
kill $pid; wait $pid 2>/dev/null || true

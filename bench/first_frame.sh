#!/bin/sh
# The window's first frame, software renderer, under Xvfb: ROUNDS rounds of a cold start (a
# fresh data folder: no paint cache, no player record) then two warm ones on the same folder,
# each ended at its first present by bench/first_frame_probe.c. One line per start: from the
# window's opening, from exec, processor time, page faults.
#   bench/first_frame.sh [BUILD_DIR] [ROUNDS]
set -eu
build=${1:-build/release}
rounds=${2:-5}
brimly="$build/src/app/brimly"
[ -x "$brimly" ] || { echo "first_frame: no $brimly (build the release preset)" >&2; exit 2; }
work=$(mktemp -d)
n=$((200 + $$ % 500))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/probe.so" "$(dirname "$0")/first_frame_probe.c" -ldl
sleep 1
one() {
    FIRST_FRAME_T0=$(date +%s%N) DISPLAY=":$n" SDL_RENDER_DRIVER=software LD_PRELOAD="$work/probe.so" \
        "$brimly" --data-dir "$work/data" 2>&1 | grep '^first-frame:' | sed "s/^first-frame:/$1/"
}
for i in $(seq "$rounds"); do
    rm -rf "$work/data" && mkdir -p "$work/data"
    one cold
    one warm
    one warm
done

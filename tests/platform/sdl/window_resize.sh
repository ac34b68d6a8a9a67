#!/bin/sh
# The game's window resized again and again under Xvfb, on the GL renderer and the software one:
# it must live through it (X ends a process whose GLX copy runs past its buffer) and then show
# the whole screen at the new size, bottom bar included (not a corner of an older frame).
#   tests/platform/sdl/window_resize.sh BRIMLY
# Exit 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u
brimly=$1
for tool in Xvfb xdotool import convert; do
    command -v $tool >/dev/null || { echo "window resize: skipped: no $tool"; exit 77; }
done
# A display no other X server holds.
n=$((300 + $$ % 600))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
work=$(mktemp -d)
Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$n"
i=0
while ! xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 50 ] && { echo "window resize: FAILED: Xvfb did not start on $DISPLAY"; exit 1; }
    sleep 0.1
done
failed=0
for driver in opengl software; do
    rm -rf "$work/data" && mkdir -p "$work/data"
    ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=$driver "$brimly" --data-dir "$work/data" >"$work/$driver.log" 2>&1 &
    pid=$!
    i=0
    until grep -q 'first frame' "$work/$driver.log"; do
        i=$((i + 1))
        if [ $i -gt 300 ] || ! kill -0 $pid 2>/dev/null; then
            echo "window resize: FAILED ($driver): no first frame"; tail -5 "$work/$driver.log"; exit 1
        fi
        sleep 0.1
    done
    sleep 1
    wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
    [ -n "$wid" ] || { echo "window resize: FAILED ($driver): no window"; exit 1; }
    for size in "400 700" "800 1100" "300 500" "900 600" "500 900" "1000 1150" "350 650"; do
        xdotool windowsize "$wid" $size 2>/dev/null
        sleep 0.05
    done
    sleep 2
    if ! kill -0 $pid 2>/dev/null; then
        echo "window resize: FAILED ($driver): the game ended while its window was resized"
        grep -A3 'X Error' "$work/$driver.log" | head -4
        failed=1; pid=; continue
    fi
    import -window "$wid" "$work/$driver.png" 2>/dev/null
    size=$(convert "$work/$driver.png" -format '%wx%h' info: 2>/dev/null)
    # The add-tube button's green, in the bottom bar (greyed by the tutorial, still green).
    green=$(convert "$work/$driver.png" -gravity south -crop 100%x15%+0+0 +repage \
        -fx '(g>0.3 && g>1.6*r && g>1.25*b) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:)
    green=${green:-0}  # no count (a picture not taken) is no bar
    if [ "$size" != "350x650" ] || [ "$green" -lt 200 ]; then
        echo "window resize: FAILED ($driver): after the resizes the window shows $size with $green green pixels in its bottom bar (want 350x650 and the bar)"
        failed=1
    else
        echo "window resize: ok ($driver): $size, bottom bar shown"
    fi
    kill $pid; wait $pid 2>/dev/null; pid=
done
exit $failed

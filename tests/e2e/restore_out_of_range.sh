#!/usr/bin/env bash
# In an X server without a window manager (nothing corrects a window there):
# a stored frame off every screen opens in view with its size, and stored
# sizes of 0 or below or far beyond the screen open as a visible window of a
# size the screen can show; closing then stores what was shown.
source "$(dirname "$0")/lib.sh" "$@"

start_x # one 1024x768 screen
install_binary

# name | Top Left Height Width stored | check
cases=(
    "off-screen|5000 -4000 170 260|in_view 260 170"
    "zero-size|150 200 0 -5|usable"
    "huge-size|150 200 100000 2147483647|fits_screen"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name stored check <<<"$entry"
    read -r top left height width <<<"$stored"
    printf '[Window]\nTop=%s\nLeft=%s\nHeight=%s\nWidth=%s\n' "$top" "$left" "$height" "$width" \
        >"$E2E_DIR/Vespera.ini"
    start_clock
    eval "$(xdotool getwindowgeometry --shell "$CLOCK_WID")"
    echo "$name: stored $stored, shown at $X,$Y size ${WIDTH}x$HEIGHT"
    set -- $check
    case "$1" in
    in_view)
        [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ] || fail "$name: size ${WIDTH}x$HEIGHT, expected $2x$3"
        [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] \
            || fail "$name: shown at $X,$Y, not on the screen"
        ;;
    usable)
        [ "$WIDTH" -ge 88 ] && [ "$HEIGHT" -ge 72 ] || fail "$name: size ${WIDTH}x$HEIGHT is too small to use"
        ;;
    fits_screen)
        [ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] || fail "$name: size ${WIDTH}x$HEIGHT exceeds the screen"
        ;;
    esac
    screenshot "e2e-restore-$name.png"
    kill -TERM "$CLOCK_PID"
    wait_clock_exit
    saved="$(ini_value Window Top) $(ini_value Window Left) $(ini_value Window Height) $(ini_value Window Width)"
    [ "$saved" = "$Y $X $HEIGHT $WIDTH" ] || fail "$name: saved '$saved', shown '$Y $X $HEIGHT $WIDTH'"
done
echo "PASS"

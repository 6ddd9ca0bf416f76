#!/usr/bin/env bash
# Under a real window manager, five starts and closes without touching the
# window store the same outer position and size every time (no drift).
source "$(dirname "$0")/lib.sh" "$@"

start_x
start_window_manager
install_binary

first=""
for run in 1 2 3 4 5; do
    start_clock
    [ "$run" -eq 1 ] && screenshot e2e-geometry-openbox.png
    wmctrl -i -c "$CLOCK_WID"
    wait_clock_exit
    geometry="$(ini_value Window Top) $(ini_value Window Left) $(ini_value Window Height) $(ini_value Window Width)"
    echo "run $run: Top Left Height Width = $geometry"
    [ -n "$first" ] || first="$geometry"
    [ "$geometry" = "$first" ] || fail "run $run stored '$geometry', the first run stored '$first'"
done
echo "PASS"

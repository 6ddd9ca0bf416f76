#!/usr/bin/env bash
# Under a real Wayland compositor (weston, headless), where a client can
# neither learn nor choose its window's position: closing keeps the stored
# Top and Left as they are and saves the rest as usual.
source "$(dirname "$0")/lib.sh" "$@"

start_weston
install_binary
put_settings 300 400 1 1

start_clock_wayland
kill -TERM "$CLOCK_PID" # closes the window the normal way, which saves
wait_clock_exit

expect_settings_kept

# Without a stored position nothing made up is written either.
rm "$E2E_DIR/Vespera.ini"
start_clock_wayland
kill -TERM "$CLOCK_PID"
wait_clock_exit
[ -z "$(ini_value Window Top)" ] || fail "Top was written: $(ini_value Window Top)"
[ -z "$(ini_value Window Left)" ] || fail "Left was written: $(ini_value Window Left)"
expect_value Window Width 210
expect_value Window Height 150
echo "PASS"

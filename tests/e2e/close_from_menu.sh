#!/usr/bin/env bash
# The real clock in a real X server, closed through its menu with the
# keyboard (Alt+F, then X): the file afterwards holds the eight keys.
source "$(dirname "$0")/lib.sh" "$@"

start_x
install_binary
put_settings 120 90 0 2

start_clock
focus_clock
screenshot e2e-close-from-menu.png
xdotool key --delay 150 alt+f
sleep 0.3
xdotool key x
wait_clock_exit

expect_settings_kept
expect_value Target2 Comment 試験
keys="$(grep -c '=' "$E2E_DIR/Vespera.ini")"
[ "$keys" -eq 10 ] || fail "expected 10 keys, found $keys"
echo "PASS"

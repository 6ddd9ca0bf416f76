#!/usr/bin/env bash
# The real clock in a real X server, closed through its menu with the
# keyboard (Alt+F, then X): the file afterwards holds the eight keys.
source "$(dirname "$0")/lib.sh" "$@"

start_x
install_binary
cat >"$E2E_DIR/Vespera.ini" <<'INI'
[Window]
Top=120
Left=90
Height=170
Width=260
MenuHide=0
[Common]
ActiveTarget=2
TargetMode=2
RemainderMode=13
[Target2]
Comment=試験
Date=2099/1/2 9:0:0
INI

start_clock
focus_clock
screenshot e2e-close-from-menu.png
xdotool key --delay 150 alt+f
sleep 0.3
xdotool key x
wait_clock_exit

expect_value Window Top 120
expect_value Window Left 90
expect_value Window Height 170
expect_value Window Width 260
expect_value Window MenuHide 0
expect_value Common ActiveTarget 2
expect_value Common TargetMode 2
expect_value Common RemainderMode 13
expect_value Target2 Comment 試験
keys="$(grep -c '=' "$E2E_DIR/Vespera.ini")"
[ "$keys" -eq 10 ] || fail "expected 10 keys, found $keys"
echo "PASS"

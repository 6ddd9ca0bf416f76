#!/usr/bin/env bash
# Under a real Wayland compositor (weston, headless), where a client can
# neither learn nor choose its window's position: closing keeps the stored
# Top and Left as they are and saves the rest as usual.
source "$(dirname "$0")/lib.sh" "$@"

start_weston
install_binary
cat >"$E2E_DIR/Vespera.ini" <<'INI'
[Window]
Top=300
Left=400
Height=170
Width=260
MenuHide=1
[Common]
ActiveTarget=2
TargetMode=1
RemainderMode=13
[Target2]
Comment=試験
Date=2099/1/2 9:0:0
INI

start_clock_wayland
kill -TERM "$CLOCK_PID" # closes the window the normal way, which saves
wait_clock_exit

expect_value Window Top 300
expect_value Window Left 400
expect_value Window Height 170
expect_value Window Width 260
expect_value Window MenuHide 1
expect_value Common ActiveTarget 2
expect_value Common TargetMode 1
expect_value Common RemainderMode 13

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

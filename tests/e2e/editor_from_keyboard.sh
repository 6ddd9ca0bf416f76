#!/usr/bin/env bash
# A person registers slot 1 with the keyboard alone: Settings menu, the
# register submenu, Button 1; types a comment and a date; OK. The slot is in
# the file at once.
source "$(dirname "$0")/lib.sh" "$@"

start_x
install_binary
start_clock
focus_clock

# Settings > register > Button 1. On a busy machine a menu may open after its
# key was sent: then close whatever opened and try again.
editor=""
for _ in 1 2 3; do
    focus_clock
    for key in alt+s s Return; do
        xdotool key "$key"
        sleep 0.4
    done
    editor="$(find_window 指定日の設定 50)" && break
    xdotool key Escape Escape Escape
    sleep 0.5
done
[ -n "$editor" ] || fail "the editor did not open"
xdotool windowfocus --sync "$editor"
sleep 0.3

# The focus starts in the comment field with its text ("???") selected, so
# typing replaces it; Tab selects each next field's text.
xdotool type --delay 100 "Exam 試験"
for part in 2031 5 6 7 8 9; do
    xdotool key Tab
    xdotool type --delay 100 "$part"
done
xdotool key Tab
screenshot e2e-editor.png
xdotool key Return # the focused OK button takes the default role

for _ in $(seq 50); do
    [ -f "$E2E_DIR/Vespera.ini" ] && grep -q '^Date=' "$E2E_DIR/Vespera.ini" && break
    sleep 0.1
done
expect_value Target1 Comment "Exam 試験"
expect_value Target1 Date "2031/5/6 7:8:9"
echo "PASS"

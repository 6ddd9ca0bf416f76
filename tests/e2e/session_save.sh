#!/usr/bin/env bash
# The clock in a desktop session: a session manager speaking the real session
# protocol asks it to save (a checkpoint, then a logout that is cancelled).
# Each time the clock writes its eight closing keys and keeps running.
# Arguments: BINARY ARTIFACTS SESSION_MANAGER_PROGRAM
source "$(dirname "$0")/lib.sh" "$1" "$2"
manager_program="$3"

start_x
install_binary
printf '[Target2]\nComment=試験\nDate=2099/1/2 9:0:0\n[Common]\nActiveTarget=2\nRemainderMode=13\n' \
    >"$E2E_DIR/Vespera.ini"

coproc MANAGER { exec "$manager_program"; }
manager_pid="$MANAGER_PID" # bash forgets it once the manager has ended
E2E_PIDS+=("$manager_pid")
read -r -t 10 line <&"${MANAGER[0]}" || fail "the session manager did not start"
export SESSION_MANAGER="${line#SESSION_MANAGER=}"

# manager COMMAND: sends a command to the session manager, prints its answer.
manager() {
    local reply
    echo "$1" >&"${MANAGER[1]}"
    read -r -t 30 reply <&"${MANAGER[0]}" || fail "the session manager did not answer '$1'"
    echo "$reply"
}

start_clock
[ "$(manager wait-client)" = registered ] || fail "the clock did not join the session"
# The first save every new client gets is of its session state only.
grep -q '^\[Window\]' "$E2E_DIR/Vespera.ini" && fail "joining the session wrote the settings"

expect_saved_and_running() {
    [ "$(manager "$1")" = "saved 1" ] || fail "$1: the clock did not report a successful save"
    for key in Top Left Height Width MenuHide; do
        [ -n "$(ini_value Window "$key")" ] || fail "$1: [Window] $key was not written"
    done
    expect_value Common ActiveTarget 2
    expect_value Common TargetMode 0
    expect_value Common RemainderMode 13
    sleep 0.5
    kill -0 "$CLOCK_PID" 2>/dev/null || fail "$1: the clock ended"
    find_window Tallyra 10 >/dev/null || fail "$1: the clock's window closed"
}

expect_saved_and_running checkpoint
rm "$E2E_DIR/Vespera.ini"
expect_saved_and_running logout-cancelled
screenshot e2e-session-save.png

kill -TERM "$CLOCK_PID"
wait_clock_exit
# The end of its input ends the session manager, which removes its socket.
manager_input="${MANAGER[1]}"
exec {manager_input}>&-
wait "$manager_pid" || fail "the session manager failed"
echo "PASS"

#!/usr/bin/env bash
# With a Vespera.ini the clock cannot write, a first SIGTERM shows why in an
# error box and keeps the window; a second SIGTERM, sent while that box is
# still open, ends the program without saving. Run as an unprivileged user,
# since root may write any file.
source "$(dirname "$0")/lib.sh" "$@"

start_x
install_binary
printf '[Window]\nTop=120\nLeft=90\n' >"$E2E_DIR/Vespera.ini"
chmod 755 "$E2E_DIR"
chmod 444 "$E2E_DIR/Vespera.ini"
cp "$E2E_DIR/Vespera.ini" "$E2E_DIR/before.ini"
E2E_RUNNER=(setpriv --reuid=65534 --regid=65534 --clear-groups)

start_clock
kill -TERM "$CLOCK_PID"
box="$(wait_window Vespera)" # the error display, captioned with the title
screenshot e2e-second-signal-box.png
kill -0 "$CLOCK_PID" 2>/dev/null || fail "the first signal ended the program"
find_window Tallyra 10 >/dev/null || fail "the main window closed though it could not save"

kill -TERM "$CLOCK_PID"
wait_clock_exit
cmp -s "$E2E_DIR/Vespera.ini" "$E2E_DIR/before.ini" || fail "the settings file changed"
echo "PASS"

# Shared by the end-to-end tests: a real X server (Xvfb), optionally a window
# manager, and the real binary copied into a scratch directory so that its
# Vespera.ini lies beside it. Source it with: source lib.sh BINARY ARTIFACTS

set -euo pipefail

E2E_BINARY="$1"
E2E_ARTIFACTS="$2"
mkdir -p "$E2E_ARTIFACTS"
E2E_DIR="$(mktemp -d)"
E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$E2E_DIR/Vespera.ini" ] && { echo "--- Vespera.ini:" >&2; cat "$E2E_DIR/Vespera.ini" >&2; }
    exit 1
}

# Starts Xvfb on a display it picks itself (no race with other servers) and
# exports DISPLAY.
start_x() {
    local number=""
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_DIR/display" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do
        number="$(head -n1 "$E2E_DIR/display" 2>/dev/null || true)"
        [ -n "$number" ] && break
        sleep 0.1
    done
    [ -n "$number" ] || fail "Xvfb did not start"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb did not answer"
}

start_window_manager() {
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.1; done
    cat "$E2E_DIR/openbox.log" >&2; echo "DISPLAY=$DISPLAY" >&2
    fail "openbox did not start"
}

install_binary() {
    cp "$E2E_BINARY" "$E2E_DIR/Vespera"
}

# wait_window CAPTION: prints the id of the visible window with that caption.
wait_window() {
    local wid
    for _ in $(seq 100); do
        wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.1
    done
    fail "the window '$1' did not appear"
}

# Starts the clock and waits for its main window; sets CLOCK_PID and CLOCK_WID.
start_clock() {
    "$E2E_DIR/Vespera" >"$E2E_DIR/clock.log" 2>&1 &
    CLOCK_PID=$!
    E2E_PIDS+=("$CLOCK_PID")
    CLOCK_WID="$(wait_window Tallyra)"
    sleep 0.5 # let the first ticks paint
}

focus_clock() {
    xdotool windowfocus --sync "$CLOCK_WID"
}

# Waits until the clock's process has ended.
wait_clock_exit() {
    for _ in $(seq 100); do
        kill -0 "$CLOCK_PID" 2>/dev/null || { wait "$CLOCK_PID" 2>/dev/null || true; return 0; }
        sleep 0.1
    done
    fail "the clock did not end"
}

screenshot() {
    import -window root "$E2E_ARTIFACTS/$1"
}

# ini_value SECTION KEY: prints the value of KEY in [SECTION] of the clock's file.
ini_value() {
    awk -v section="[$1]" -v key="$2" '
        { sub(/\r$/, "") }
        /^\[/ { in_section = ($0 == section); next }
        in_section && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$E2E_DIR/Vespera.ini"
}

expect_value() {
    local actual
    actual="$(ini_value "$1" "$2")"
    [ "$actual" = "$3" ] || fail "[$1] $2 is '$actual', expected '$3'"
}

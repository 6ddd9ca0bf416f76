# Shared by the end-to-end tests: a real X server (Xvfb), optionally a window
# manager, and the real binary copied into a scratch directory so that its
# Vespera.ini lies beside it. Source it with: source lib.sh BINARY ARTIFACTS

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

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
    [ -s "$E2E_DIR/clock.log" ] && { echo "--- clock output:" >&2; cat "$E2E_DIR/clock.log" >&2; }
    exit 1
}

# Starts Xvfb (scripts/xvfb.sh) and points Qt at it instead of Wayland.
start_x() {
    start_xvfb 1024x768x24 || fail "Xvfb did not start"
    E2E_PIDS+=("$XVFB_PID")
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# Starts a headless Wayland compositor (weston) on a socket of its own, in a
# private runtime directory, and points Qt at it instead of X.
start_weston() {
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    local socket="vespera-e2e-$$"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
        >"$E2E_DIR/weston.log" 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 100); do
        if [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
            export WAYLAND_DISPLAY="$socket"
            export QT_QPA_PLATFORM=wayland
            unset DISPLAY
            return 0
        fi
        sleep 0.1
    done
    cat "$E2E_DIR/weston.log" >&2
    fail "weston did not start"
}

# Starts the clock under Wayland and waits until the compositor has
# configured its window (Wayland windows cannot be looked up from outside).
start_clock_wayland() {
    WAYLAND_DEBUG=client "$E2E_DIR/Vespera" >"$E2E_DIR/clock.log" 2>&1 &
    CLOCK_PID=$!
    E2E_PIDS+=("$CLOCK_PID")
    for _ in $(seq 100); do
        grep -q 'xdg_surface@[0-9]*\.ack_configure' "$E2E_DIR/clock.log" && { sleep 0.5; return 0; }
        kill -0 "$CLOCK_PID" 2>/dev/null || fail "the clock ended at start-up"
        sleep 0.1
    done
    fail "the clock's window was not configured by the compositor"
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

# find_window CAPTION [TENTHS]: prints the id of the visible window with that
# caption, waiting up to TENTHS tenths of a second; fails quietly.
find_window() {
    local wid
    for _ in $(seq "${2:-100}"); do
        wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_window CAPTION: like find_window, but the test fails without it.
wait_window() {
    find_window "$1" || fail "the window '$1' did not appear"
}

# Starts the clock and waits for its main window; sets CLOCK_PID and CLOCK_WID.
# E2E_RUNNER, when set, is a command line the clock runs under (it must exec
# the clock, so that CLOCK_PID is the clock's).
E2E_RUNNER=()
start_clock() {
    "${E2E_RUNNER[@]}" "$E2E_DIR/Vespera" >"$E2E_DIR/clock.log" 2>&1 &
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

# put_settings TOP LEFT MENUHIDE TARGETMODE: the settings file of a clock in
# use: its window at TOP,LEFT in 260x170 with the menu bar hidden or not,
# target 2 "試験" active and shown in TARGETMODE, the time left in mode 13.
# expect_settings_kept: the file still holds all of that.
put_settings() {
    E2E_SETTINGS=("$@")
    cat >"$E2E_DIR/Vespera.ini" <<INI
[Window]
Top=$1
Left=$2
Height=170
Width=260
MenuHide=$3
[Common]
ActiveTarget=2
TargetMode=$4
RemainderMode=13
[Target2]
Comment=試験
Date=2099/1/2 9:0:0
INI
}

expect_settings_kept() {
    expect_value Window Top "${E2E_SETTINGS[0]}"
    expect_value Window Left "${E2E_SETTINGS[1]}"
    expect_value Window Height 170
    expect_value Window Width 260
    expect_value Window MenuHide "${E2E_SETTINGS[2]}"
    expect_value Common ActiveTarget 2
    expect_value Common TargetMode "${E2E_SETTINGS[3]}"
    expect_value Common RemainderMode 13
}

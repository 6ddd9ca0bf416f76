# Starts a virtual X server, for scripts/run and the end-to-end tests. Source
# it; it defines one function.

# start_xvfb [SCREEN]: starts Xvfb, waits until it answers, exports DISPLAY and
# sets XVFB_PID; fails when the server does not come up. The server picks a
# free display itself and reports it (-displayfd), so that no other server,
# nor one still shutting down, is ever taken for ours; -noreset keeps it from
# restarting (and refusing connections) when its last client leaves.
start_xvfb() {
    local screen="${1:-1024x768x24}" number_file number
    number_file="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    number="$(head -n1 "$number_file")"
    rm -f "$number_file"
    if [ -n "$number" ]; then
        for _ in $(seq 50); do
            if xdpyinfo -display ":$number" >/dev/null 2>&1; then
                export DISPLAY=":$number"
                return 0
            fi
            sleep 0.1
        done
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    return 1
}

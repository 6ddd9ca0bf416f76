#!/usr/bin/env bash
# The real clock, on a private session bus with the tests' notification
# service, under a real window manager: when its target (a few seconds
# ahead on the real clock) arrives, the service receives one Notify with the
# slot's comment and the target, and the window, which is not the active
# one, asks for attention.
# Run it as: dbus-run-session -- arrival_notice.sh BINARY ARTIFACTS RECORDER
source "$(dirname "$0")/lib.sh" "$@"
RECORDER="$3"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no private session bus: run under dbus-run-session"

coproc SERVICE { exec "$RECORDER" >"$E2E_DIR/notices.log" 2>"$E2E_DIR/service.log"; }
E2E_PIDS+=("$SERVICE_PID")
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications | grep -q 'boolean true' || fail "the notification service did not start"

start_x
start_window_manager
install_binary
target=$(( $(date +%s) + 8 ))
cat >"$E2E_DIR/Vespera.ini" <<INI
[Common]
ActiveTarget=1
RemainderMode=13
[Target1]
Comment=試験|明日の午後
Date=$(date -d "@$target" '+%Y/%-m/%-d %-H:%-M:%-S')
INI
start_clock
[ "$(date +%s)" -lt "$target" ] || fail "the clock started too late to see its target arrive"

# Another window takes the focus, as when the user works elsewhere.
xmessage -title elsewhere -geometry +500+300 "elsewhere" &
E2E_PIDS+=($!)
for _ in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" != "$CLOCK_WID" ] && [ -n "$(find_window elsewhere 1)" ] && break
    sleep 0.1
done

# The count reaches zero one second after the target.
for _ in $(seq 300); do
    [ -s "$E2E_DIR/notices.log" ] && break
    sleep 0.1
done
[ -s "$E2E_DIR/notices.log" ] || fail "no notification reached the service ($(cat "$E2E_DIR/service.log"))"
for _ in $(seq 50); do
    xprop -id "$CLOCK_WID" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION && break
    sleep 0.1
done
screenshot e2e-arrival-notice.png
xprop -id "$CLOCK_WID" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION \
    || fail "the clock's window does not ask for attention: $(xprop -id "$CLOCK_WID" _NET_WM_STATE)"

wmctrl -i -c "$CLOCK_WID"
wait_clock_exit
notice="$(cat "$E2E_DIR/notices.log")"
echo "received: $notice"
[ "$(wc -l <"$E2E_DIR/notices.log")" -eq 1 ] || fail "expected one notification, received: $notice"
for part in '"appName":"Vespera"' '"appIcon":"vespera"' '"summary":"試験"' \
    "\"body\":\"$(date -d "@$target" '+%Y/%m/%d %H:%M:%S') になりました\""; do
    grep -qF "$part" <<<"$notice" || fail "the notification lacks $part"
done
echo "PASS"

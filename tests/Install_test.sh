#!/usr/bin/env bash
# Installs the clock into a temporary prefix, checks the layout, starts it
# through the launcher symlink from another directory and ends it with SIGTERM:
# the settings file must appear beside the installed executable. Then builds a
# project outside the source tree against the installed controls package and
# runs it.
# Usage: Install_test.sh <cmake> <build-dir>
set -euo pipefail

cmake="$1"
build="$2"
work="$(mktemp -d)"
clock=""
cleanup() {
    [ -n "$clock" ] && kill -KILL "$clock" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix with blank"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

# Layout: the executable in a directory of its own, a relative launcher link,
# the menu entry naming the launcher, the icon, and the Designer plugin when built.
executable="$prefix/lib/vespera/Vespera"
[ -x "$executable" ] && [ ! -L "$executable" ] || fail "no executable at $executable"
[ -L "$prefix/bin/vespera" ] || fail "no launcher symlink"
[ "$(readlink "$prefix/bin/vespera")" = "../lib/vespera/Vespera" ] || fail "launcher points to $(readlink "$prefix/bin/vespera")"
desktop="$prefix/share/applications/vespera.desktop"
grep -qx "Exec=\"$prefix/bin/vespera\"" "$desktop" || fail "menu entry: $(grep '^Exec=' "$desktop")"
grep -qx "TryExec=$prefix/bin/vespera" "$desktop" || fail "menu entry: $(grep '^TryExec=' "$desktop")"
grep -qx "Icon=vespera" "$desktop" || fail "menu entry names no icon"
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/vespera.svg" || fail "no icon"
if [ -n "$(find "$build/controls" -name '*vespera_designer*.so' 2>/dev/null)" ]; then
    ls "$prefix"/lib/qt6/plugins/designer/*vespera_designer* >/dev/null 2>&1 || fail "no Designer plugin"
fi
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

# Start from elsewhere through the PATH: the settings file must go beside
# the real executable, not beside the link and not into the current directory.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen HOME="$work" vespera >"$work/clock.log" 2>&1 &
clock=$!
# The clock is up once it catches SIGTERM (bit 15 of SigCgt, installed after
# the main window is built); a slow build (sanitizers) may need a while.
catches_sigterm() {
    local mask
    mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)" || return 1
    [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}
for _ in $(seq 300); do
    catches_sigterm "$clock" || ! kill -0 "$clock" 2>/dev/null && break
    sleep 0.1
done
sleep 1
kill -0 "$clock" 2>/dev/null || { cat "$work/clock.log"; fail "the clock ended by itself"; }
kill -TERM "$clock"
status=0
wait "$clock" || status=$?
clock=""
[ "$status" -eq 0 ] || { cat "$work/clock.log"; fail "the clock ended with status $status after SIGTERM"; }

settings="$prefix/lib/vespera/Vespera.ini"
[ -f "$settings" ] || fail "no settings file beside the executable; found: $(find "$work" -name Vespera.ini)"
grep -q '^\[Window\]' "$settings" && grep -q '^\[Common\]' "$settings" || fail "settings file lacks the window state"
[ ! -e "$prefix/bin/Vespera.ini" ] && [ ! -e "$work/elsewhere/Vespera.ini" ] || fail "settings file written elsewhere"

# The controls for other projects: a consumer outside the source tree finds
# the package, builds against it (with the sanitizers when the controls were
# built with them) and creates each control.
cp -r "$(dirname "$0")/install-consumer" "$work/consumer"
flags=""
if grep -q '^VESPERA_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined,float-cast-overflow"
fi
"$cmake" -S "$work/consumer" -B "$work/consumer-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/consumer.log" 2>&1 \
    || { cat "$work/consumer.log"; fail "the consumer project does not configure against the package"; }
"$cmake" --build "$work/consumer-build" >>"$work/consumer.log" 2>&1 \
    || { cat "$work/consumer.log"; fail "the consumer project does not build against the package"; }
(cd "$work" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$work/consumer-build/VesperaControlsConsumer") \
    >"$work/consumer-run.log" 2>&1 || { cat "$work/consumer-run.log"; fail "the consumer did not run"; }
cat "$work/consumer-run.log"

echo "PASS: installed into $prefix; settings saved in $settings; a consumer built and ran against the controls package"

# Shared by scripts/run and scripts/test: installs what is missing, builds.
# Source it; it defines functions only.

VESPERA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build, the tests and the screenshots need.
VESPERA_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools libgl-dev libqt6opengl6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool openbox wmctrl x11-utils imagemagick
    fonts-ipafont-gothic
    dbus-daemon
    weston qt6-wayland libsm-dev
)

ensure_packages() {
    local missing=() package
    for package in "${VESPERA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure <build-dir> [extra cmake arguments...]
configure() {
    local dir="$1"
    shift
    cmake -S "$VESPERA_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build <build-dir> [extra cmake arguments...]: configures and builds everything.
build() {
    configure "$@"
    cmake --build "$1" -j "$(nproc)"
}

# --- Sanitizer and fuzz runs -------------------------------------------------

# Sanitizer reports end the process at the first finding and print its stack;
# leaks inside system libraries are suppressed in tests/sanitizer/lsan.supp.
sanitizer_environment() {
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:print_stacktrace=1:strict_string_checks=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$VESPERA_ROOT/tests/sanitizer/lsan.supp:print_suppressions=0"
}

# sanitizer_tests <build-dir>: builds the program and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer (no benchmarks) and runs every
# test but the end-to-end ones (label e2e), which need a real X server.
sanitizer_tests() {
    local dir="$1"
    sanitizer_environment
    build "$dir" -DCMAKE_BUILD_TYPE=Debug -DVESPERA_SANITIZE=ON -DVESPERA_BUILD_BENCHMARKS=OFF
    (cd "$dir" && ctest --output-on-failure -j "$(nproc)" -LE e2e)
}

VESPERA_FUZZ_TARGETS=(IniFile_fuzz:ini IniDocument_fuzz:document StrToDateTime_fuzz:date)

# build_fuzzers <build-dir>: the libFuzzer targets and their libraries only.
build_fuzzers() {
    local dir="$1" entry targets=()
    for entry in "${VESPERA_FUZZ_TARGETS[@]}"; do targets+=("${entry%%:*}"); done
    configure "$dir" -DCMAKE_CXX_COMPILER=clang++ -DVESPERA_FUZZ=ON \
        -DVESPERA_BUILD_TESTS=OFF -DVESPERA_BUILD_BENCHMARKS=OFF
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
}

# run_fuzzers <build-dir> <seconds>: runs each target for the given time on
# its seeds (checked-in and generated) and on a corpus kept in the build dir.
# A finding is saved under artifacts/fuzz/ and fails the run.
run_fuzzers() {
    local dir="$1" seconds="$2" entry name corpus
    local artifacts="$VESPERA_ROOT/artifacts/fuzz"
    mkdir -p "$artifacts"
    sanitizer_environment
    for entry in "${VESPERA_FUZZ_TARGETS[@]}"; do
        name="${entry%%:*}"
        corpus="${entry##*:}"
        mkdir -p "$dir/fuzz-corpus/$corpus"
        echo "Fuzzing $name for ${seconds}s"
        "$dir/tests/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
            "$dir/fuzz-corpus/$corpus" "$VESPERA_ROOT/tests/fuzz/corpus/$corpus" \
            "$dir/tests/fuzz/generated-corpus/$corpus" 2>"$dir/$name.log" \
            || { tail -n 60 "$dir/$name.log"; echo "$name found a fault; input saved in $artifacts"; return 1; }
        grep -E '^(Done|stat::number_of_executed_units)' "$dir/$name.log" || true
    done
}

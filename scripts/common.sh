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

# The builds are the presets of CMakePresets.json: dev (build/), asan
# (build-asan/) and fuzz (build-fuzz/); the sanitizer options live there too.

# configure <preset> [extra cmake arguments...]
configure() {
    local preset="$1"
    shift
    (cd "$VESPERA_ROOT" && cmake --preset "$preset" "$@" >/dev/null)
}

# build <preset> [extra cmake arguments...]: configures and builds it.
build() {
    configure "$@"
    (cd "$VESPERA_ROOT" && cmake --build --preset "$1" -j "$(nproc)")
}

# run_tests <preset> [extra ctest arguments...]
run_tests() {
    local preset="$1"
    shift
    (cd "$VESPERA_ROOT" && ctest --preset "$preset" -j "$(nproc)" "$@")
}

# sanitizer_tests: builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test but the end-to-end ones.
sanitizer_tests() {
    build asan
    run_tests asan
}

# fuzz <seconds>: builds the libFuzzer targets and runs each for that long.
fuzz() {
    build fuzz -DVESPERA_FUZZ_SECONDS="$1"
    # One at a time: each target takes a core and up to 2 GiB.
    (cd "$VESPERA_ROOT" && ctest --preset fuzz)
}

# shellcheck shell=bash
# Shared by the scripts, .ci/run and the benchmarks that install what they need: the
# packages a fresh Debian 12 machine lacks, and the build. Sourced, not run.

QUILLMOSS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly QUILLMOSS_ROOT
readonly QUILLMOSS_PACKAGES=(g++ cmake ninja-build libgtest-dev libbenchmark-dev graphviz python3
    pkg-config libcairo2-dev libpango1.0-dev libx11-dev fonts-liberation2 xvfb xdotool x11-apps
    man-db)

# Installs only the packages that are missing (those named, or the build's own), through
# sudo unless we are root.
install_missing_packages() {
    local wanted=("$@")
    if [ "${#wanted[@]}" -eq 0 ]; then
        wanted=("${QUILLMOSS_PACKAGES[@]}")
    fi
    local missing=()
    local package
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return
    fi
    echo "Installing ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures the build in $1 (relative to the repository root); more arguments go to cmake.
# A folder configured before keeps its generator, whichever it was.
configure_in() {
    local build_dir="$QUILLMOSS_ROOT/$1"
    shift
    local generator=()
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        generator=(-G Ninja)
    fi
    cmake -S "$QUILLMOSS_ROOT" -B "$build_dir" "${generator[@]}" "$@"
}

# Builds the targets named after $1 in the build folder $1, or all of them.
build_in() {
    local build_dir="$QUILLMOSS_ROOT/$1"
    shift
    local targets=()
    if [ "$#" -gt 0 ]; then
        targets=(--target "$@")
    fi
    cmake --build "$build_dir" "${targets[@]}"
}

# Runs the tests of the build in $1 (relative to the repository root). A build without
# tests fails here rather than passing on nothing.
test_in() {
    ctest --test-dir "$QUILLMOSS_ROOT/$1" --output-on-failure --no-tests=error \
        -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
}

#!/usr/bin/env bash
# The two set-up commands of the project:
#   ./dev.sh run    installs what is missing, builds a release build and runs the main job
#   ./dev.sh test   installs what is missing, builds and runs every test (sanitizer build and
#                   the libFuzzer replay build)
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

install_packages() {
    local wanted missing=()
    wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' tools/debian-packages.txt | awk '{print $1}')
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing Debian packages: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
    else
        echo "These Debian packages are missing. Install them with:"
        echo "  sudo apt-get install ${missing[*]}"
        exit 1
    fi
}

configure_and_build() {  # dir, cmake args...
    local dir=$1; shift
    cmake -S "$here" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    install_packages
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DVEL_TESTS=OFF -DVEL_BENCH=OFF
    if [ -x tools/main-job.sh ]; then
        exec bash tools/main-job.sh build/release
    fi
    echo "Built into build/release/bin. There is nothing to run yet: the main job arrives with the JAX engine."
    ;;
test)
    install_packages
    # Fuzz targets, built with clang and libFuzzer, replay their kept inputs.
    CC=clang CXX=clang++ configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVEL_FUZZ=ON -DVEL_WERROR=ON -DVEL_BENCH=OFF
    ctest --test-dir build/fuzz -R '\.replay$' -j "$jobs" --output-on-failure
    # Every test, in the sanitizer build.
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON -DVEL_WERROR=ON
    ctest --test-dir build/asan -j "$jobs" --output-on-failure
    ;;
*)
    echo "usage: ./dev.sh run | ./dev.sh test" >&2
    exit 2
    ;;
esac

#!/bin/bash
# Installs the Debian 12 packages that the build, the sample book and the tests need (only those that
# are missing), then configures build/ and builds everything. Quick on a built tree.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake pkg-config        # compiler, CMake and CTest
    qtbase5-dev qtbase5-dev-tools           # Qt 5 Core, Gui, Widgets, Test; moc, uic, rcc
    libpoppler-qt5-dev                      # PDF rendering
    libqpdf-dev libqpdf29                   # the lesson export's PDF outline and page labels
    qpdf                                    # encrypts the sample book's PDF
    ffmpeg                                  # the sample book's sound and video
    qtmultimedia5-dev libqt5multimedia5-plugins  # Qt Multimedia: video and sound inside the program
    gstreamer1.0-plugins-good gstreamer1.0-libav  # its plugins: WebM, Ogg, MP3, WAV; H.264 and AAC
    gstreamer1.0-tools                      # gst-launch-1.0 makes the media tests' small films
    fonts-dejavu-core                       # the fonts of the sample book and the user interface
    fonts-liberation                        # the answer display's font: answers wrap alike on every machine
    xvfb xauth                              # a virtual screen for the real-window tests
    xdotool imagemagick                     # clicks and screenshots in the real-window tests
    openbox                                 # the real-window tests' run under a window manager
    dpkg-dev file desktop-file-utils        # the Debian package: dpkg-shlibdeps (which runs file), the desktop entry check
    clang-14 libclang-rt-14-dev             # the fuzz targets: libFuzzer and the sanitizers of clang 14
)

missing=()
for package in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: not root and sudo is missing; install as root: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
fi

build="$root/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"

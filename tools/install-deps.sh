#!/usr/bin/env bash
# Installs everything the builds, tests and benchmarks need on Debian 12.
# Runs as root, or through sudo.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-multilib qemu-user
  wine wine32:i386
  ffmpeg x264 libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libyuv-dev
  locales-all
  libdvdread-dev dvdauthor genisoimage libz-mingw-w64-dev nasm dpkg-dev make xz-utils bzip2
  clang-14 libclang-rt-14-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The static FFmpeg and libdvdread of the Windows agent: built once, then
# taken from their cache.
bash "$(dirname "$0")/build-win32-media-libs.sh" >/dev/null

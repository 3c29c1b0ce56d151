#!/usr/bin/env bash
# Builds the static libdvdread the Linux agent links, from Debian's source
# package with our patches (dvdread-patches/: its information file reader
# crashes on damaged discs, and the agent runs in the host's process), and
# prints the folder it is installed in (include/, lib/, lib/pkgconfig/) as
# its last line of output.
#
# It is compiled with the compiler $CC and the flags $CFLAGS of the build
# that links it, so that a sanitizer or fuzzing build instruments it too;
# its code is position-independent, as the agent is a shared library.
#
# The result is kept in a cache outside the build tree (debian-source.sh),
# one folder per key: the source version, the compiler and its flags, the
# patches and this script.
set -euo pipefail

SCRIPT="$(readlink -f "$0")"
source "$(dirname "$SCRIPT")/debian-source.sh"
CC="${CC:-cc}"
CFLAGS="${CFLAGS:-}"
# At most 4 jobs: the machine may be building other things too.
JOBS=$(nproc)
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

DVDREAD_VERSION="$(installed_version libdvdread-dev)"
[ -n "$DVDREAD_VERSION" ] || fail "libdvdread-dev is not installed (tools/install-deps.sh installs it)"
command -v "$CC" >/dev/null || fail "the compiler $CC is missing"

KEY="$( {
  echo "libdvdread $DVDREAD_VERSION"
  echo "$CC: $("$CC" --version | head -n 1)"
  echo "CFLAGS $CFLAGS"
  echo "patches $DVDREAD_PATCHES_SUM"
  sha256sum <"$SCRIPT"
} | sha256sum | cut -c1-16)"
use_cache "linux-dvdread-$KEY"

say "building libdvdread $DVDREAD_VERSION with our patches into $PREFIX"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"
fetch_sources "$WORK" "libdvdread=$DVDREAD_VERSION"
patch_dvdread "$WORK/src/libdvdread"
(
  cd "$WORK/src/libdvdread"
  ./configure CC="$CC" CFLAGS="-O2 -g $CFLAGS" --prefix="$PREFIX" --enable-static --disable-shared --with-pic \
    >"$WORK/configure.log" 2>&1 || { tail -40 "$WORK/configure.log" >&2; exit 1; }
  make -j"$JOBS" >"$WORK/make.log" 2>&1 || { tail -40 "$WORK/make.log" >&2; exit 1; }
  make install DESTDIR="$WORK/stage" >/dev/null
)
rm -rf "$PREFIX"
mv "$WORK/stage$PREFIX" "$PREFIX"
touch "$PREFIX/.complete"
say "done: $PREFIX"
echo "$PREFIX"

#!/usr/bin/env bash
# Builds the FFmpeg and libdvdread static libraries the 32-bit Windows agent
# links, from Debian's own source packages, for i686-w64-mingw32, and prints
# the folder they are installed in (include/, lib/, lib/pkgconfig/) as its
# last line of output.
#
# The result is kept in a cache outside the build tree (debian-source.sh),
# one folder per key: the source versions, the versions of the toolchain
# packages, our libdvdread patches (dvdread-patches/, as the Linux build
# has them) and this script. The FFmpeg configure line is recorded as
# configure-line.txt in that folder.
#
# The FFmpeg source is the one of the installed libavcodec-dev, so that both
# builds decode with the same FFmpeg.
set -euo pipefail

HOST=i686-w64-mingw32
CC="$HOST-gcc-posix"
SCRIPT="$(readlink -f "$0")"
source "$(dirname "$SCRIPT")/debian-source.sh"
# At most 4 jobs: the machine may be building other things too.
JOBS=$(nproc)
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

FFMPEG_VERSION="$(installed_version libavcodec-dev)"
DVDREAD_VERSION="$(installed_version libdvdread-dev)"
[ -n "$FFMPEG_VERSION" ] || fail "libavcodec-dev is not installed (tools/install-deps.sh installs it)"
[ -n "$DVDREAD_VERSION" ] || fail "libdvdread-dev is not installed (tools/install-deps.sh installs it)"

toolchain() {
  for package in gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev libz-mingw-w64-dev nasm; do
    echo "$package $(installed_version "$package")"
  done
}

KEY="$( {
  echo "ffmpeg $FFMPEG_VERSION"
  echo "libdvdread $DVDREAD_VERSION"
  toolchain
  echo "patches $DVDREAD_PATCHES_SUM"
  sha256sum <"$SCRIPT"
  cat "$(dirname "$SCRIPT")"/ffmpeg-patches/* | sha256sum
} | sha256sum | cut -c1-16)"
use_cache "win32-media-$KEY"

say "building FFmpeg $FFMPEG_VERSION and libdvdread $DVDREAD_VERSION for $HOST into $PREFIX"
for tool in "$CC" "$HOST-ar" nasm; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

# --- sources ---------------------------------------------------------------
fetch_sources "$WORK" "ffmpeg=$FFMPEG_VERSION" "libdvdread=$DVDREAD_VERSION"
patch_dvdread "$WORK/src/libdvdread"

# --- FFmpeg ---------------------------------------------------------------
# LGPL only. Every decoder, demuxer and parser FFmpeg has for reading files,
# as in Debian's build, but those that need a library not built here or the
# network (tests/e2e/win32_formats_absent.txt lists them with the reason);
# no encoders, muxers, filters or devices. Built for processors with SSE2,
# its floating point included (-mfpmath=sse), so that sound decodes and
# resamples to the bytes of the 64-bit build, whose floating point is SSE2's
# too; the agent serves media files only on such a processor. Later vector
# instructions are still chosen at run time.
#
# ffmpeg-patches/ beside this script: zf_simple_idct.c, the plain simple
# inverse transform's exact results with SSE2 for 32-bit x86, which the
# library has only for 64-bit, and the patch that builds it and chooses it
# for the simple transform the agent asks for.
FFMPEG_PATCHES="$(dirname "$SCRIPT")/ffmpeg-patches"
CONFIGURE=(--prefix="$PREFIX" --arch=x86 --cpu=i686 --target-os=mingw32 --cross-prefix="$HOST-" --cc="$CC"
  --extra-cflags="-msse2 -mfpmath=sse"
  --enable-cross-compile --enable-static --disable-shared --pkg-config-flags=--static
  --disable-programs --disable-doc --disable-network --disable-autodetect --enable-w32threads
  --disable-debug --disable-everything --disable-avdevice --disable-avfilter --disable-postproc
  --enable-zlib --enable-protocol=file --enable-swscale --enable-swresample
  --enable-demuxers --enable-decoders --enable-parsers)
(
  cd "$WORK/src/ffmpeg"
  cp "$FFMPEG_PATCHES/zf_simple_idct.c" libavcodec/x86/
  for patch in "$FFMPEG_PATCHES"/*.patch; do
    patch -p1 --forward --quiet <"$patch" >&2 || fail "$(basename "$patch") does not apply to FFmpeg"
  done
  ./configure "${CONFIGURE[@]}" >"$WORK/ffmpeg-configure.log" 2>&1 || { tail -40 "$WORK/ffmpeg-configure.log" >&2; exit 1; }
  grep -qx '#define CONFIG_GPL 0' config.h || fail "FFmpeg configured as GPL: refused"
  grep -qx '#define CONFIG_NONFREE 0' config.h || fail "FFmpeg configured as nonfree: refused"
  grep -q '^#define FFMPEG_LICENSE "LGPL' config.h || fail "FFmpeg's licence is not LGPL: refused"
  make -j"$JOBS" >"$WORK/ffmpeg-make.log" 2>&1 || { tail -40 "$WORK/ffmpeg-make.log" >&2; exit 1; }
  make install DESTDIR="$WORK/stage" >/dev/null
  # What the source was changed by, kept with the libraries.
  cp -r "$FFMPEG_PATCHES" "$WORK/stage$PREFIX/ffmpeg-patches"
)

# --- libdvdread -----------------------------------------------------------
# Its callers must be built with -D_FILE_OFFSET_BITS=64, which its .pc file
# does not say.
(
  cd "$WORK/src/libdvdread"
  ./configure --host="$HOST" CC="$CC" --prefix="$PREFIX" --enable-static --disable-shared \
    >"$WORK/dvdread-configure.log" 2>&1 || { tail -40 "$WORK/dvdread-configure.log" >&2; exit 1; }
  make -j"$JOBS" >"$WORK/dvdread-make.log" 2>&1 || { tail -40 "$WORK/dvdread-make.log" >&2; exit 1; }
  make install DESTDIR="$WORK/stage" >/dev/null
)

{
  echo "# FFmpeg $FFMPEG_VERSION (Debian source package ffmpeg), built by tools/build-win32-media-libs.sh"
  echo "./configure ${CONFIGURE[*]}"
  echo "# libdvdread $DVDREAD_VERSION (Debian source package libdvdread) with tools/dvdread-patches"
  echo "./configure --host=$HOST CC=$CC --prefix=$PREFIX --enable-static --disable-shared"
} >"$WORK/stage$PREFIX/configure-line.txt"
rm -rf "$PREFIX"
mv "$WORK/stage$PREFIX" "$PREFIX"
touch "$PREFIX/.complete"
say "done: $PREFIX"
echo "$PREFIX"

#!/usr/bin/env bash
# Builds the FFmpeg and libdvdread static libraries the 32-bit Windows agent
# links, from Debian's own source packages, for i686-w64-mingw32, and prints
# the folder they are installed in (include/, lib/, lib/pkgconfig/) as its
# last line of output.
#
# The result is kept in a cache outside the build tree, one folder per key:
# the source versions, the versions of the toolchain packages and this
# script. A matching folder is used as it is; otherwise the sources are
# fetched through apt (deb-src entries for the suites and mirrors the
# machine's own apt sources name, in a private list that is thrown away
# afterwards), checked against their .dsc and built. The FFmpeg configure
# line is recorded as configure-line.txt in that folder.
#
# The FFmpeg source is the one of the installed libavcodec-dev, so that both
# builds decode with the same FFmpeg.
set -euo pipefail

HOST=i686-w64-mingw32
CC="$HOST-gcc-posix"
SCRIPT="$(readlink -f "$0")"
# At most 4 jobs: the machine may be building other things too.
JOBS=$(nproc)
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

# Built as root into the machine's cache, otherwise into the user's; found
# in either.
SYSTEM_CACHE=/var/cache/zarfoaac
USER_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/zarfoaac"
if [ "$(id -u)" -eq 0 ]; then CACHE_ROOT="$SYSTEM_CACHE"; else CACHE_ROOT="$USER_CACHE"; fi

say() { echo "build-win32-media-libs: $*" >&2; }
fail() { say "$*"; exit 1; }

installed_version() {
  dpkg-query -W -f='${db:Status-Status} ${source:Version}\n' "$1" 2>/dev/null | awk '$1 == "installed" { print $2 }'
}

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
  sha256sum <"$SCRIPT"
  cat "$(dirname "$SCRIPT")"/ffmpeg-patches/* | sha256sum
} | sha256sum | cut -c1-16)"
NAME="win32-media-$KEY"
for root in "$SYSTEM_CACHE" "$USER_CACHE"; do
  if [ -f "$root/$NAME/.complete" ]; then
    echo "$root/$NAME"
    exit 0
  fi
done
PREFIX="$CACHE_ROOT/$NAME"

mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

say "building FFmpeg $FFMPEG_VERSION and libdvdread $DVDREAD_VERSION for $HOST into $PREFIX"
for tool in "$CC" "$HOST-ar" nasm dpkg-source; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

# --- sources --------------------------------------------------------------
# A private apt configuration whose only entries are deb-src twins of the
# trusted binary entries apt already uses; nothing of the system's apt state
# is changed.
mkdir -p "$WORK/apt/parts" "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$WORK/src"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(TRUSTED)' 'Identifier: Packages' |
  awk '$4 == "yes" && !seen[$1 " " $2 " " $3]++ { print "deb-src " $1 " " $2 " " $3 }' >"$WORK/apt/parts/sources.list"
[ -s "$WORK/apt/parts/sources.list" ] || fail "no trusted apt source to derive a deb-src entry from"
if id _apt >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then chown -R _apt "$WORK/apt/lists" "$WORK/src"; fi
APT=(apt-get -q
  -o Dir::Etc::SourceList="$WORK/apt/parts/sources.list"
  -o Dir::Etc::SourceParts="$WORK/apt/none"
  -o Dir::State::Lists="$WORK/apt/lists"
  -o Dir::Cache="$WORK/apt/cache")
"${APT[@]}" update >&2
(cd "$WORK/src" && "${APT[@]}" source --download-only "ffmpeg=$FFMPEG_VERSION" "libdvdread=$DVDREAD_VERSION" >&2)

# Every file a .dsc lists must be present with the size and SHA-256 it states.
check_dsc() {
  local dsc="$1" listed=0
  while read -r sum size name; do
    [ -f "$WORK/src/$name" ] || fail "$name, listed in $(basename "$dsc"), was not fetched"
    [ "$(stat -c %s "$WORK/src/$name")" = "$size" ] || fail "$name has not the size $(basename "$dsc") states"
    echo "$sum  $WORK/src/$name" | sha256sum -c --quiet - >&2 || fail "$name does not match $(basename "$dsc")"
    listed=$((listed + 1))
  done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print }' "$dsc")
  [ "$listed" -gt 0 ] || fail "$(basename "$dsc") lists no SHA-256 sums"
}

unpack() {
  local dsc
  dsc="$(ls "$WORK/src/$1"_*.dsc)"
  check_dsc "$dsc"
  dpkg-source -x "$dsc" "$WORK/src/$1" >&2
}
unpack ffmpeg
unpack libdvdread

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
  echo "# libdvdread $DVDREAD_VERSION (Debian source package libdvdread)"
  echo "./configure --host=$HOST CC=$CC --prefix=$PREFIX --enable-static --disable-shared"
} >"$WORK/stage$PREFIX/configure-line.txt"
rm -rf "$PREFIX"
mv "$WORK/stage$PREFIX" "$PREFIX"
touch "$PREFIX/.complete"
say "done: $PREFIX"
echo "$PREFIX"

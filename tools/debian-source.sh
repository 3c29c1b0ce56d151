# Sourced by the scripts that build libraries from Debian's own source
# packages into a cache outside the build tree. The script sets SCRIPT (its
# own path) first; this file gives it:
#
#   say, fail            messages on stderr, named after the script
#   installed_version    the source version of an installed package
#   use_cache NAME       prints the cached folder NAME and exits when it is
#                        complete; otherwise takes the cache's lock and sets
#                        PREFIX to the folder to build into
#   fetch_sources WORK PACKAGE=VERSION...
#                        fetches the source packages through apt (deb-src
#                        entries for the suites and mirrors the machine's own
#                        apt sources name, in a private list that is thrown
#                        away afterwards), checks every file against its
#                        .dsc and unpacks each into WORK/src/PACKAGE
#   patch_dvdread DIR    applies our patches of libdvdread (dvdread-patches/
#                        beside this file) to its unpacked source
#   DVDREAD_PATCHES_SUM  one checksum of those patches, for a cache key
#
# Built as root into the machine's cache, otherwise into the user's; found
# in either.

SYSTEM_CACHE=/var/cache/zarfoaac
USER_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/zarfoaac"
if [ "$(id -u)" -eq 0 ]; then CACHE_ROOT="$SYSTEM_CACHE"; else CACHE_ROOT="$USER_CACHE"; fi
DVDREAD_PATCHES="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/dvdread-patches"
DVDREAD_PATCHES_SUM="$(cat "${BASH_SOURCE[0]}" "$DVDREAD_PATCHES"/*.patch | sha256sum | cut -c1-16)"

say() { echo "$(basename "$SCRIPT" .sh): $*" >&2; }
fail() { say "$*"; exit 1; }

installed_version() {
  dpkg-query -W -f='${db:Status-Status} ${source:Version}\n' "$1" 2>/dev/null | awk '$1 == "installed" { print $2 }'
}

use_cache() {
  local root
  for root in "$SYSTEM_CACHE" "$USER_CACHE"; do
    if [ -f "$root/$1/.complete" ]; then
      echo "$root/$1"
      exit 0
    fi
  done
  PREFIX="$CACHE_ROOT/$1"
  mkdir -p "$CACHE_ROOT"
  exec 9>"$CACHE_ROOT/.lock"
  flock 9
  if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
  fi
}

# Every file a .dsc lists must be present with the size and SHA-256 it states.
check_dsc() {
  local dsc="$1" folder listed=0
  folder="$(dirname "$dsc")"
  while read -r sum size name; do
    [ -f "$folder/$name" ] || fail "$name, listed in $(basename "$dsc"), was not fetched"
    [ "$(stat -c %s "$folder/$name")" = "$size" ] || fail "$name has not the size $(basename "$dsc") states"
    echo "$sum  $folder/$name" | sha256sum -c --quiet - >&2 || fail "$name does not match $(basename "$dsc")"
    listed=$((listed + 1))
  done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print }' "$dsc")
  [ "$listed" -gt 0 ] || fail "$(basename "$dsc") lists no SHA-256 sums"
}

fetch_sources() {
  local work="$1" wanted dsc
  shift
  command -v dpkg-source >/dev/null || fail "dpkg-source is missing (tools/install-deps.sh installs it)"
  # A private apt configuration whose only entries are deb-src twins of the
  # trusted binary entries apt already uses; nothing of the system's apt
  # state is changed.
  mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(TRUSTED)' 'Identifier: Packages' |
    awk '$4 == "yes" && !seen[$1 " " $2 " " $3]++ { print "deb-src " $1 " " $2 " " $3 }' >"$work/apt/parts/sources.list"
  [ -s "$work/apt/parts/sources.list" ] || fail "no trusted apt source to derive a deb-src entry from"
  if id _apt >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then chown -R _apt "$work/apt/lists" "$work/src"; fi
  local apt=(apt-get -q
    -o Dir::Etc::SourceList="$work/apt/parts/sources.list"
    -o Dir::Etc::SourceParts="$work/apt/none"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache")
  "${apt[@]}" update >&2
  (cd "$work/src" && "${apt[@]}" source --download-only "$@" >&2)
  for wanted in "$@"; do
    dsc="$(ls "$work/src/${wanted%%=*}"_*.dsc)"
    check_dsc "$dsc"
    dpkg-source -x "$dsc" "$work/src/${wanted%%=*}" >&2
  done
}

patch_dvdread() {
  local patch
  for patch in "$DVDREAD_PATCHES"/*.patch; do
    patch -d "$1" -p1 --forward --quiet <"$patch" >&2 || fail "$(basename "$patch") does not apply to libdvdread"
  done
}

#!/usr/bin/env bash
# Checks what the host library shows the outside world.
#   check_library_tables.sh dll zarfoaac.dll OBJDUMP
#     exports exactly the six decorated names; imports the four agent
#     functions from zfVorbis.dll and otherwise only system DLLs (no compiler
#     runtime DLL).
#   check_library_tables.sh agent zfVorbis.dll OBJDUMP
#     imports only system DLLs: FFmpeg, libdvdread, zlib and the compiler
#     runtime are linked in statically.
#   check_library_tables.sh so libzarfoaac.so NM
#     exports exactly the six plain names.
set -euo pipefail
mode=$1 library=$2 tool=$3
status=0

# The DLLs a Windows library imports and, after each, the functions it
# imports from it: "dll NAME" lines and "NAME FUNCTION" lines, lower case.
imports_of() {
  "$tool" -p "$1" | awk '
    /^[[:space:]]*DLL Name:/ { dll = tolower($3); print "dll " dll; next }
    /^[[:space:]]*$/ { dll = ""; next }
    dll != "" && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[^[:space:]]+/ { print dll " " $3 }'
}

# Fails for each imported DLL that is not the system's (or `also`).
only_system_dlls() {
  local imports=$1 also=${2:-}
  while read -r _ dll; do
    case $dll in
      "$also" | kernel32.dll | msvcrt.dll | advapi32.dll | user32.dll | bcrypt.dll | ntdll.dll | api-ms-win-*.dll) ;;
      *) echo "$library imports $dll, which is not a system DLL" >&2; status=1 ;;
    esac
  done < <(echo "$imports" | grep '^dll ')
}

# Compares two sorted newline-separated lists; prints the difference.
same_list() {
  local what=$1 want=$2 got=$3
  if [[ "$want" != "$got" ]]; then
    echo "$what: expected" >&2
    echo "$want" | sed 's/^/  /' >&2
    echo "got" >&2
    echo "$got" | sed 's/^/  /' >&2
    status=1
  fi
}

case $mode in
  dll)
    table=$("$tool" -p "$library")
    exports=$(echo "$table" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
              sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
    same_list "exports of $library" "$(printf '%s\n' _aac_connect@12 _aac_disconnect@8 _aac_getframe@16 \
      _aac_initial@0 _aac_log@8 _aac_transfer@16 | sort)" "$exports"

    imports=$(imports_of "$library")
    same_list "functions imported from zfVorbis.dll" "$(printf '%s\n' v_vorbisfile_disconnect_func \
      v_vorbisfile_run_func v_vorbisfile_skip_func v_vorbisfile_transform_func)" \
      "$(echo "$imports" | sed -n 's/^zfvorbis\.dll //p' | sort)"
    only_system_dlls "$imports" zfvorbis.dll
    ;;
  agent)
    only_system_dlls "$(imports_of "$library")"
    ;;
  so)
    exports=$("$tool" -D --defined-only "$library" | awk '{ print $NF }' | sort)
    same_list "exports of $library" "$(printf '%s\n' aac_connect aac_disconnect aac_getframe aac_initial \
      aac_log aac_transfer)" "$exports"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
exit $status

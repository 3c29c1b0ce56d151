# zf_ffmpeg: the FFmpeg libraries the agent decodes media files with
# (libavformat, libavcodec, libswscale, libswresample, libavutil), and
# zf_dvdread: libdvdread, which it reads DVD titles with.
# libdvdread is always the static one built from Debian's source with our
# patches: natively by tools/build-dvdread.sh, with this build's compiler
# and its sanitizer flags; on Windows with FFmpeg by
# tools/build-win32-media-libs.sh. Natively FFmpeg is Debian's shared
# libraries; on Windows the static ones of that script. Each script is run
# at every configure: it only prints its folder when its cache matches.
find_package(PkgConfig REQUIRED)
set(ZF_FFMPEG_MODULES libavformat libavcodec libswscale libswresample libavutil)
add_library(zf_ffmpeg INTERFACE)
add_library(zf_dvdread INTERFACE)

# Runs a build script of tools/ with the environment `ARGN` and gives the
# folder it prints last in `prefix_var`.
function(zf_built_libraries prefix_var script)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} bash "${CMAKE_SOURCE_DIR}/tools/${script}"
                  OUTPUT_VARIABLE output RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "tools/${script} failed; its messages are above")
  endif()
  string(REGEX REPLACE ".*\n" "" prefix "${output}")
  message(STATUS "tools/${script}: ${prefix}")
  set(${prefix_var} "${prefix}" PARENT_SCOPE)
endfunction()

# A new cache folder must be looked up again, not taken from the last run.
unset(ZF_FFMPEG_FOUND CACHE)
unset(ZF_DVDREAD_FOUND CACHE)
if(WIN32)
  zf_built_libraries(ZF_MEDIA_PREFIX build-win32-media-libs.sh)
  set(ENV{PKG_CONFIG_LIBDIR} "${ZF_MEDIA_PREFIX}/lib/pkgconfig")
  pkg_check_modules(ZF_FFMPEG REQUIRED ${ZF_FFMPEG_MODULES})
  target_include_directories(zf_ffmpeg SYSTEM INTERFACE ${ZF_FFMPEG_STATIC_INCLUDE_DIRS})
  target_link_libraries(zf_ffmpeg INTERFACE ${ZF_FFMPEG_STATIC_LDFLAGS})
  # They are built for processors with SSE2 (its floating point too): the
  # agent serves media files only on one (agents/zfvorbis/source_choice.h).
  target_compile_definitions(zf_ffmpeg INTERFACE ZF_MEDIA_NEEDS_SSE2)
else()
  pkg_check_modules(ZF_FFMPEG REQUIRED IMPORTED_TARGET ${ZF_FFMPEG_MODULES})
  target_link_libraries(zf_ffmpeg INTERFACE PkgConfig::ZF_FFMPEG)
  list(JOIN ZF_INSTRUMENT_FLAGS " " instrument_flags)
  zf_built_libraries(ZF_MEDIA_PREFIX build-dvdread.sh "CC=${CMAKE_C_COMPILER}" "CFLAGS=${instrument_flags}")
endif()
# Only the built folder is searched for it, not the system's, which the
# rest of a native configure searches again.
if(NOT WIN32 AND DEFINED ENV{PKG_CONFIG_LIBDIR})
  set(system_libdir "$ENV{PKG_CONFIG_LIBDIR}")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${ZF_MEDIA_PREFIX}/lib/pkgconfig")
pkg_check_modules(ZF_DVDREAD REQUIRED dvdread)
if(DEFINED system_libdir)
  set(ENV{PKG_CONFIG_LIBDIR} "${system_libdir}")
elseif(NOT WIN32)
  unset(ENV{PKG_CONFIG_LIBDIR})
endif()
target_include_directories(zf_dvdread SYSTEM INTERFACE ${ZF_DVDREAD_STATIC_INCLUDE_DIRS})
target_link_libraries(zf_dvdread INTERFACE ${ZF_DVDREAD_STATIC_LDFLAGS})
# libdvdread's callers need 64-bit offsets: its structures hold off_t, and
# its pkg-config file does not say so.
target_compile_definitions(zf_dvdread INTERFACE _FILE_OFFSET_BITS=64)
# The agent exports its own functions only, not the library's.
target_link_options(zf_dvdread INTERFACE -Wl,--exclude-libs,libdvdread.a)

# zf_ffmpeg: the FFmpeg libraries the agent decodes media files with
# (libavformat, libavcodec, libswscale, libswresample, libavutil), and
# zf_dvdread: libdvdread, which it reads DVD titles with.
# Natively Debian's shared libraries. On Windows the static ones that
# tools/build-win32-media-libs.sh builds from Debian's sources, taken from its
# cache (the script is run at every configure: it only prints the folder when
# its cache matches); its pkg-config folder also serves libdvdread.
find_package(PkgConfig REQUIRED)
set(ZF_FFMPEG_MODULES libavformat libavcodec libswscale libswresample libavutil)
add_library(zf_ffmpeg INTERFACE)
add_library(zf_dvdread INTERFACE)
if(WIN32)
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/tools/build-win32-media-libs.sh"
                  OUTPUT_VARIABLE ZF_MEDIA_OUTPUT RESULT_VARIABLE ZF_MEDIA_FAILED
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(ZF_MEDIA_FAILED)
    message(FATAL_ERROR "tools/build-win32-media-libs.sh failed; its messages are above")
  endif()
  string(REGEX REPLACE ".*\n" "" ZF_MEDIA_PREFIX "${ZF_MEDIA_OUTPUT}")
  message(STATUS "Windows media libraries: ${ZF_MEDIA_PREFIX}")
  set(ENV{PKG_CONFIG_LIBDIR} "${ZF_MEDIA_PREFIX}/lib/pkgconfig")
  # A new cache folder must be looked up again, not taken from the last run.
  unset(ZF_FFMPEG_FOUND CACHE)
  unset(ZF_DVDREAD_FOUND CACHE)
  pkg_check_modules(ZF_FFMPEG REQUIRED ${ZF_FFMPEG_MODULES})
  pkg_check_modules(ZF_DVDREAD REQUIRED dvdread)
  target_include_directories(zf_ffmpeg SYSTEM INTERFACE ${ZF_FFMPEG_STATIC_INCLUDE_DIRS})
  target_link_libraries(zf_ffmpeg INTERFACE ${ZF_FFMPEG_STATIC_LDFLAGS})
  # They are built for processors with SSE2 (its floating point too): the
  # agent serves media files only on one (agents/zfvorbis/source_choice.h).
  target_compile_definitions(zf_ffmpeg INTERFACE ZF_MEDIA_NEEDS_SSE2)
  target_include_directories(zf_dvdread SYSTEM INTERFACE ${ZF_DVDREAD_STATIC_INCLUDE_DIRS})
  target_link_libraries(zf_dvdread INTERFACE ${ZF_DVDREAD_STATIC_LDFLAGS})
else()
  pkg_check_modules(ZF_FFMPEG REQUIRED IMPORTED_TARGET ${ZF_FFMPEG_MODULES})
  pkg_check_modules(ZF_DVDREAD REQUIRED IMPORTED_TARGET dvdread)
  target_link_libraries(zf_ffmpeg INTERFACE PkgConfig::ZF_FFMPEG)
  target_link_libraries(zf_dvdread INTERFACE PkgConfig::ZF_DVDREAD)
endif()
# libdvdread's callers need 64-bit offsets: its structures hold off_t, and
# its pkg-config file does not say so.
target_compile_definitions(zf_dvdread INTERFACE _FILE_OFFSET_BITS=64)

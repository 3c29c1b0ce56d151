# End-to-end runs of zfpipe over media files that ffmpeg makes and checks,
# where the agent decodes media files: natively, and with the Windows
# zfpipe under the emulator (the files and references are still made by
# the native ffmpeg).
if(NOT ZF_WITH_FFMPEG)
  return()
endif()
find_program(ZF_FFMPEG ffmpeg)
if(NOT ZF_FFMPEG)
  return()
endif()

# Compares sound with a slack of a step or so, under the emulator.
add_executable(zf_sound_compare sound_compare.cpp)

# The native zfpipe, which the Windows one is compared with: run-tests.sh
# builds the native preset before the tests run.
set(ZF_NATIVE_ZFPIPE "${CMAKE_SOURCE_DIR}/build/native/bin/zfpipe" CACHE FILEPATH
    "The native zfpipe the Windows one is compared with")

# zf_ffmpeg_case(NAME FILE MAKE args... PIPE args... [DECODING args...] LEAD n SAMPLES n [STDOUT]
#                [FLOAT_SOUND] [BOTH_BUILDS])
# FLOAT_SOUND: the sound comes from a float decoder, whose samples may
# differ by one step on the other build.
# BOTH_BUILDS: under the emulator, the native zfpipe runs on the same file
# too, and both must give the same video bytes (and sound, within the slack).
function(zf_ffmpeg_case name file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "STDOUT;FLOAT_SOUND;BOTH_BUILDS" "LEAD;SAMPLES" "MAKE;PIPE;DECODING")
  set(native "")
  if(arg_BOTH_BUILDS AND CMAKE_CROSSCOMPILING)
    set(native ${ZF_NATIVE_ZFPIPE})
  endif()
  foreach(list MAKE PIPE DECODING)
    list(JOIN arg_${list} "|" ${list})
  endforeach()
  set(slack 0)
  if(arg_FLOAT_SOUND AND CMAKE_CROSSCOMPILING)
    set(slack 1)
  endif()
  add_test(NAME e2e_${name}
           COMMAND ${CMAKE_COMMAND} -DFFMPEG=${ZF_FFMPEG} -DZFPIPE=$<TARGET_FILE:zfpipe>
                   "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DCOMPARE=$<TARGET_FILE:zf_sound_compare>
                   -DSLACK=${slack} -DNATIVE=${native}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name} -DFILE=${file} "-DMAKE=${MAKE}" "-DPIPE_ARGS=${PIPE}"
                   "-DDECODING=${DECODING}" -DLEAD=${arg_LEAD} -DSAMPLES=${arg_SAMPLES} -DSTDOUT=${arg_STDOUT}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/ffmpeg_case.cmake)
  set_tests_properties(e2e_${name} PROPERTIES TIMEOUT 300)
  if(CMAKE_CROSSCOMPILING)
    # Under the emulator every run shares one registry.
    set_tests_properties(e2e_${name} PROPERTIES RESOURCE_LOCK zarfo_settings)
  endif()
endfunction()

set(ZF_MOVING_PICTURE -f lavfi -i testsrc2=size=)

# H.264 and AAC in MP4 at 25 per second, 2 s: 50 pictures, 96,000 sample
# frames. Without noise substitution, AAC decodes to the same bytes from
# any start; MPEG audio is decoded in floating point.
zf_ffmpeg_case(zfpipe_mp4 film.mp4
               MAKE ${ZF_MOVING_PICTURE}320x240:rate=25 -f lavfi -i sine=frequency=700:sample_rate=48000 -t 2
                    -c:v libx264 -preset veryfast -c:a aac -aac_pns 0
               PIPE --fps 25 --start 0 --end 2
               LEAD 0 SAMPLES 96000 FLOAT_SOUND)

# MPEG-2 and AC-3 in a program stream, whose sound starts 256 sample frames
# before its first picture, through standard output into ffmpeg.
zf_ffmpeg_case(zfpipe_program_stream_to_stdout film.mpg
               MAKE ${ZF_MOVING_PICTURE}352x288:rate=25 -f lavfi -i sine=frequency=700:sample_rate=48000 -t 2
                    -c:v mpeg2video -bf 2 -c:a ac3 -f vob
               PIPE --fps 25 --start 0 --end 2
               DECODING -cons_noisegen 1
               LEAD 256 SAMPLES 96000 STDOUT)

# The same bytes from the 32-bit agent under the emulator as from the native
# one: an MPEG-2 program stream, an H.264 MP4 with B-pictures and an HEVC
# Matroska file, 2 s of pictures each, with sound that goes on past them.
zf_ffmpeg_case(both_builds_mpeg2_program_stream film.mpg
               MAKE ${ZF_MOVING_PICTURE}720x576:rate=25:duration=2 -f lavfi -i sine=frequency=500:sample_rate=48000:duration=3
                    -c:v mpeg2video -b:v 6M -bf 2 -c:a mp2 -f vob
               PIPE --fps 25 --start 0 --end 2
               DECODING -c:a mp2float
               LEAD 481 SAMPLES 96000 BOTH_BUILDS)
zf_ffmpeg_case(both_builds_h264_mp4 film.mp4
               MAKE ${ZF_MOVING_PICTURE}640x360:rate=25:duration=2 -f lavfi -i sine=frequency=900:sample_rate=48000:duration=3
                    -c:v libx264 -preset fast -bf 3 -c:a aac -aac_pns 0
               PIPE --fps 25 --start 0 --end 2
               LEAD 0 SAMPLES 96000 FLOAT_SOUND BOTH_BUILDS)
zf_ffmpeg_case(both_builds_hevc_matroska film.mkv
               MAKE ${ZF_MOVING_PICTURE}480x270:rate=24:duration=2 -f lavfi -i sine=frequency=300:sample_rate=48000:duration=3
                    -c:v libx265 -preset fast -x265-params log-level=error -c:a flac
               PIPE --fps 24 --start 0 --end 1.5
               DECODING -t 1.5
               LEAD 0 SAMPLES 72000 BOTH_BUILDS)

# Memory running out, natively (an address-space cap is a POSIX limit, and
# the address sanitizer cannot run under one): an exact result or a failure
# that says so.
if(NOT CMAKE_CROSSCOMPILING AND NOT ZF_SANITIZE)
  add_test(NAME e2e_memory_limits
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/memory_limit_case.sh $<TARGET_FILE:zfpipe> ${ZF_FFMPEG}
                   ${CMAKE_CURRENT_BINARY_DIR}/memory_limits)
  set_tests_properties(e2e_memory_limits PROPERTIES TIMEOUT 300)
endif()

# A title of two cells from a DVD image, the same bytes from both builds.
find_program(ZF_DVDAUTHOR dvdauthor)
find_program(ZF_GENISOIMAGE genisoimage)
if(ZF_DVDAUTHOR AND ZF_GENISOIMAGE)
  set(native "")
  if(CMAKE_CROSSCOMPILING)
    set(native ${ZF_NATIVE_ZFPIPE})
  endif()
  add_test(NAME e2e_both_builds_dvd_title
           COMMAND ${CMAKE_COMMAND} -DFFMPEG=${ZF_FFMPEG} -DDVDAUTHOR=${ZF_DVDAUTHOR} -DGENISOIMAGE=${ZF_GENISOIMAGE}
                   -DZFPIPE=$<TARGET_FILE:zfpipe> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
                   -DCOMPARE=$<TARGET_FILE:zf_sound_compare> -DSLACK=0 -DNATIVE=${native}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/both_builds_dvd_title -P ${CMAKE_CURRENT_SOURCE_DIR}/dvd_case.cmake)
  set_tests_properties(e2e_both_builds_dvd_title PROPERTIES TIMEOUT 300)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(e2e_both_builds_dvd_title PROPERTIES RESOURCE_LOCK zarfo_settings)
  endif()
endif()

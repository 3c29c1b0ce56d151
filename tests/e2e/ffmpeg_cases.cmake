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

# Compares sound, exactly or with a slack of a step or so, under the
# emulator.
add_executable(zf_sound_compare sound_compare.cpp)

# The native zfpipe, which the Windows one is compared with: run-tests.sh
# builds the native preset before the tests run.
set(ZF_NATIVE_ZFPIPE "${CMAKE_SOURCE_DIR}/build/native/bin/zfpipe" CACHE FILEPATH
    "The native zfpipe the Windows one is compared with")

# zf_ffmpeg_case(NAME FILE MAKE args... PIPE args... [DECODING args...] LEAD n SAMPLES n [STDOUT]
#                [BOTH_BUILDS])
# BOTH_BUILDS: under the emulator, the native zfpipe runs on the same file
# too, and both must give the same video and sound bytes.
function(zf_ffmpeg_case name file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "STDOUT;BOTH_BUILDS" "LEAD;SAMPLES" "MAKE;PIPE;DECODING")
  set(native "")
  if(arg_BOTH_BUILDS AND CMAKE_CROSSCOMPILING)
    set(native ${ZF_NATIVE_ZFPIPE})
  endif()
  foreach(list MAKE PIPE DECODING)
    list(JOIN arg_${list} "|" ${list})
  endforeach()
  add_test(NAME e2e_${name}
           COMMAND ${CMAKE_COMMAND} -DFFMPEG=${ZF_FFMPEG} -DZFPIPE=$<TARGET_FILE:zfpipe>
                   "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DCOMPARE=$<TARGET_FILE:zf_sound_compare>
                   -DSLACK=0 -DNATIVE=${native}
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
# any start.
zf_ffmpeg_case(zfpipe_mp4 film.mp4
               MAKE ${ZF_MOVING_PICTURE}320x240:rate=25 -f lavfi -i sine=frequency=700:sample_rate=48000 -t 2
                    -c:v libx264 -preset veryfast -c:a aac -aac_pns 0
               PIPE --fps 25 --start 0 --end 2
               LEAD 0 SAMPLES 96000)

# A film of 50 pictures a second served at 50: every picture once.
zf_ffmpeg_case(zfpipe_50p film.mkv
               MAKE ${ZF_MOVING_PICTURE}320x240:rate=50 -f lavfi -i sine=frequency=600:sample_rate=48000 -t 2
                    -c:v libx264 -preset veryfast -c:a flac
               PIPE --fps 50 --start 0 --end 2
               LEAD 0 SAMPLES 96000)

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
               LEAD 0 SAMPLES 96000 BOTH_BUILDS)
zf_ffmpeg_case(both_builds_hevc_matroska film.mkv
               MAKE ${ZF_MOVING_PICTURE}480x270:rate=24:duration=2 -f lavfi -i sine=frequency=300:sample_rate=48000:duration=3
                    -c:v libx265 -preset fast -x265-params log-level=error -c:a flac
               PIPE --fps 24 --start 0 --end 1.5
               DECODING -t 1.5
               LEAD 0 SAMPLES 72000 BOTH_BUILDS)

# A file name outside every ANSI code page, with a space, served by both
# builds: zfpipe.exe takes its command line in UTF-8, and the agent opens
# the file by its wide name.
zf_ffmpeg_case(both_builds_unicode_name "Ünïcødé 映画.mkv"
               MAKE ${ZF_MOVING_PICTURE}160x90:rate=25:duration=1 -f lavfi -i sine=frequency=700:sample_rate=48000:duration=2
                    -c:v mpeg4 -c:a flac
               PIPE --fps 25 --start 0 --end 1
               LEAD 0 SAMPLES 48000 BOTH_BUILDS)

# Sound whose downmix and resampling are floating point, the same bytes from
# both builds: FLAC 5.1 at 44.1 kHz and AC-3 5.1, 2 s each beside 1 s of
# pictures. Each row: the name, the sound's rate, the sample frames at
# 48 kHz by which it starts before the first picture (as the container
# places them), and its encoder.
set(ZF_SURROUND ${ZF_MOVING_PICTURE}160x90:rate=25:duration=1 -f lavfi -i sine=frequency=500:sample_rate=@RATE@:duration=2
                -filter_complex "[1:a]asplit=6[a][b][c][d][e][f],[a][b][c][d][e][f]join=inputs=6:channel_layout=5.1")
foreach(sound IN ITEMS "flac_51|44100|0|flac" "ac3_51|48000|240|ac3")
  string(REPLACE "|" ";" sound "${sound}")
  list(POP_FRONT sound name rate lead encoder)
  string(REPLACE "@RATE@" ${rate} make "${ZF_SURROUND}")
  zf_ffmpeg_case(both_builds_sound_${name} film.mkv
                 MAKE ${make} -c:v mpeg4 -c:a ${encoder}
                 PIPE --fps 25 --start 0 --end 1
                 DECODING -vsync passthrough -cons_noisegen 1
                 LEAD ${lead} SAMPLES 48000 BOTH_BUILDS)
endforeach()

# One small file of each further family, the same bytes from both builds:
# VP8, VP9, ProRes, DNxHR, Motion JPEG, Theora, raw pictures, Flash video
# and Windows Media in their usual containers, with the sound they carry.
# Each row: the name, the file, the sample frames by which its sound starts
# before its first picture (the containers count in milliseconds), and how
# ffmpeg makes it. The reference takes each picture once, where the
# pictures start after the sound.
set(ZF_FAMILY_PICTURE ${ZF_MOVING_PICTURE}256x144:rate=25:duration=1)
foreach(family IN ITEMS
        "vp8|film.webm|0|-c:v|libvpx|-b:v|400k|-c:a|libvorbis"
        "vp9|film.webm|0|-c:v|libvpx-vp9|-b:v|400k|-c:a|libvorbis"
        "prores|film.mov|0|-c:v|prores_ks|-profile:v|2|-c:a|pcm_s24le"
        "dnxhr|film.mov|0|-c:v|dnxhd|-profile:v|dnxhr_lb|-pix_fmt|yuv422p|-c:a|pcm_s16le"
        "mjpeg|film.avi|0|-c:v|mjpeg|-q:v|4|-c:a|pcm_u8"
        "theora|film.ogv|0|-c:v|libtheora|-q:v|6|-c:a|flac"
        "raw|film.avi|0|-c:v|rawvideo|-pix_fmt|yuv420p|-c:a|pcm_s16le"
        "flv|film.flv|0|-c:v|flv|-b:v|400k|-c:a|adpcm_swf|-ar|44100"
        "asf|film.wmv|0|-c:v|wmv2|-b:v|400k|-c:a|pcm_s16le")
  string(REPLACE "|" ";" family "${family}")
  list(POP_FRONT family name file lead)
  zf_ffmpeg_case(both_builds_family_${name} ${file}
                 MAKE ${ZF_FAMILY_PICTURE} -f lavfi -i sine=frequency=600:sample_rate=48000:duration=2 ${family}
                 PIPE --fps 25 --start 0 --end 1
                 DECODING -vsync passthrough
                 LEAD ${lead} SAMPLES 48000 BOTH_BUILDS)
endforeach()

# What the FFmpeg of each build reads; under the emulator, the Windows list
# against the native one.
add_executable(zf_format_list format_list.cpp)
target_link_libraries(zf_format_list PRIVATE zf_ffmpeg)
if(CMAKE_CROSSCOMPILING)
  set(ZF_NATIVE_FORMAT_LIST "${CMAKE_SOURCE_DIR}/build/native/bin/zf_format_list" CACHE FILEPATH
      "The native zf_format_list the Windows one is compared with")
  add_test(NAME e2e_format_lists
           COMMAND ${CMAKE_COMMAND} -DNATIVE_LIST=${ZF_NATIVE_FORMAT_LIST} -DWINDOWS_LIST=$<TARGET_FILE:zf_format_list>
                   "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DABSENT=${CMAKE_CURRENT_SOURCE_DIR}/win32_formats_absent.txt
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/format_lists.cmake)
  set_tests_properties(e2e_format_lists PROPERTIES TIMEOUT 300)
endif()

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

# What zfpipe writes around the pictures, read by ffprobe and by x264 as a
# real client, against the sources themselves; every run without --fps and
# --end, so that the source's rate and end are taken.
find_program(ZF_FFPROBE_FOR_SOURCES ffprobe)
find_program(ZF_X264 x264)
if(ZF_FFPROBE_FOR_SOURCES)
  # zf_source_case(NAME MODE [FILE name] [MAKE args...] [PIPE args...])
  function(zf_source_case name mode)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FILE" "MAKE;PIPE")
    list(JOIN arg_MAKE "|" make)
    list(JOIN arg_PIPE "|" pipe)
    add_test(NAME e2e_${name}
             COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DFFMPEG=${ZF_FFMPEG} -DFFPROBE=${ZF_FFPROBE_FOR_SOURCES}
                     "-DX264=${ZF_X264}" "-DDVDAUTHOR=${ZF_DVDAUTHOR}" -DZFPIPE=$<TARGET_FILE:zfpipe>
                     "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}
                     -DFILE=${arg_FILE} "-DMAKE=${make}" "-DPIPE_ARGS=${pipe}"
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/source_case.cmake)
    set_tests_properties(e2e_${name} PROPERTIES TIMEOUT 300)
    if(CMAKE_CROSSCOMPILING)
      set_tests_properties(e2e_${name} PROPERTIES RESOURCE_LOCK zarfo_settings)
    endif()
  endfunction()

  # An anamorphic 16:9 interlaced NTSC VOB: 32:27, top field first, 30000/1001.
  zf_source_case(source_anamorphic_vob probe FILE film.vob
                 MAKE ${ZF_MOVING_PICTURE}720x480:rate=30000/1001 -f lavfi -i sine=sample_rate=48000 -t 1
                      -target ntsc-dvd -aspect 16:9 -flags +ildct+ilme -top 1)
  # 50 pictures a second: served at 50, every picture once.
  zf_source_case(source_50p probe FILE film.mkv
                 MAKE ${ZF_MOVING_PICTURE}320x240:rate=50 -f lavfi -i sine=sample_rate=48000 -t 3
                      -c:v libx264 -preset veryfast -c:a flac)
  # An elementary stream, whose container has no duration to say.
  zf_source_case(source_elementary_stream probe FILE film.m2v
                 MAKE ${ZF_MOVING_PICTURE}320x240:rate=25 -t 4 -c:v mpeg2video -f mpeg2video)
  # An MP4 cut to a third, its index naming all it had.
  zf_source_case(source_cut_short cut FILE film.mp4
                 MAKE ${ZF_MOVING_PICTURE}320x240:rate=25 -f lavfi -i sine=sample_rate=48000 -t 12
                      -c:v libx264 -preset veryfast -c:a aac -movflags +faststart
                 PIPE --end 20)
  # Frames 40 to 51 of a film at 29.97, by number.
  zf_source_case(source_frame_range frames FILE film.mp4
                 MAKE ${ZF_MOVING_PICTURE}160x120:rate=30000/1001 -t 3 -c:v libx264 -preset veryfast
                 PIPE --frames 40:12)
  # The listing of a film with two languages of sound and subtitles, the
  # sound ending before the pictures, against ffprobe's.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/listing.srt "1\n00:00:00,500 --> 00:00:01,500\nOne\n")
  zf_source_case(source_json_listing json FILE film.mkv
                 MAKE ${ZF_MOVING_PICTURE}320x240:rate=25:duration=3 -f lavfi -i sine=sample_rate=48000:duration=2
                      -f lavfi -i sine=sample_rate=44100:duration=1 -i ${CMAKE_CURRENT_BINARY_DIR}/listing.srt
                      -map 0 -map 1 -map 2 -map 3 -c:v libx264 -preset veryfast -c:a:0 aac -c:a:1 flac -ac:a:1 2
                      -metadata:s:a:0 language=eng -metadata:s:a:1 language=ger -metadata:s:s:0 language=fre)
  # Outputs that would overwrite the source, or each other.
  zf_source_case(source_safe_outputs outputs FILE film.mkv
                 MAKE ${ZF_MOVING_PICTURE}160x120:rate=25 -t 1 -c:v libx264 -preset veryfast)
  if(ZF_DVDAUTHOR)
    zf_source_case(source_dvd_aspects dvd)
  endif()
endif()

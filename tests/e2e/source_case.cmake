# zfpipe over a media file or a DVD made here, checked by what other tools
# read from what it writes, driven by `cmake -P`. Arguments (-D):
#   MODE       probe | dvd | cut | frames | outputs | json
#   FFMPEG, FFPROBE, X264 (may be empty)   the tools; DVDAUTHOR for dvd
#   ZFPIPE     the zfpipe executable; EMULATOR runs it when set, with the
#              paths given to it in Windows form
#   WORK       a folder of the case's own, created anew
#   FILE       the media file's name in WORK; MAKE its ffmpeg arguments, '|' between them
#   PIPE_ARGS  zfpipe's arguments after --path, '|' between them
#
# probe: the y4m's pixel aspect, field order, rate and picture count, as
#        ffprobe reads them, are the file's own (the count as ffmpeg decodes
#        it at a constant rate), and x264 reads the same aspect, scan and rate.
# dvd:   the same for a title of each aspect, PAL 4:3 and NTSC 16:9 interlaced,
#        against the clips the disc is made of.
# cut:   the file cut to a third: a span past its end is said, and with
#        --stop-at-end ends where ffmpeg's decoding ends.
# frames: --frames FIRST:COUNT gives ffmpeg's pictures FIRST to FIRST+COUNT-1.
# outputs: an output that is the source, also through a link, and -o the
#        same file as --wav, are refused before anything is written.
# json:  zfpipe --list --json says of the file's streams what ffprobe -of json
#        says, its duration is the pictures' (its sound ends before them), and
#        it serves them all.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" MAKE "${MAKE}")
string(REPLACE "|" ";" PIPE_ARGS "${PIPE_ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{ZARFO_SETTINGS_ROOT} "${WORK}/settings")
set(tool ${FFMPEG} -nostdin -v error -y)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORK})
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${err}")
  endif()
  set(ran_err "${err}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/pipe_path.cmake)

# zfpipe on `source` with the arguments after it, into WORK/ours.y4m; its
# standard error in `pipe_err`.
function(pipe source)
  pipe_path(source_for_pipe "${source}")
  pipe_path(y4m_for_pipe "${WORK}/ours.y4m")
  run("zfpipe" ${EMULATOR} ${ZFPIPE} --path ${source_for_pipe} ${ARGN} --quiet -o ${y4m_for_pipe})
  set(pipe_err "${ran_err}" PARENT_SCOPE)
endfunction()

# The first video stream's `entries` as ffprobe shows them, one per line.
function(probe out file entries)
  execute_process(COMMAND ${FFPROBE} -v error -count_frames -select_streams v:0 -show_entries stream=${entries}
                          -of default=noprint_wrappers=1 ${file}
                  RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE err)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "ffprobe of ${file} failed (${result}):\n${err}")
  endif()
  string(STRIP "${shown}" shown)
  set(${out} "${shown}" PARENT_SCOPE)
endfunction()

# The pictures ffmpeg decodes from `file` at a constant rate, as 4:2:0.
function(decoded_pictures out file)
  run("decoding ${file}" ${tool} -i ${file} -map 0:v:0 -f rawvideo -pix_fmt yuv420p ${WORK}/decoded.yuv)
  probe(size ${file} width,height)
  string(REGEX REPLACE "width=([0-9]+)\nheight=([0-9]+)" "\\1;\\2" size "${size}")
  list(GET size 0 width)
  list(GET size 1 height)
  file(SIZE ${WORK}/decoded.yuv bytes)
  math(EXPR count "${bytes} / (${width} * ${height} * 3 / 2)")
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# What our y4m shows is what `source` has: its aspect, field order and
# rate, and `pictures` pictures; and x264 reads it so.
function(expect_same_as source pictures)
  set(entries width,height,sample_aspect_ratio,field_order,r_frame_rate)
  probe(want ${source} ${entries})
  probe(ours ${WORK}/ours.y4m ${entries},nb_read_frames)
  set(want "${want}\nnb_read_frames=${pictures}")
  if(NOT ours STREQUAL want)
    message(FATAL_ERROR "ffprobe reads the y4m as\n${ours}\nwanted, as the source is:\n${want}")
  endif()
  if(X264)
    string(CONCAT fields "width=([0-9]+)\nheight=([0-9]+)\nsample_aspect_ratio=([0-9:]+)\nfield_order=([a-z]+)\n"
                  "r_frame_rate=([0-9/]+)")
    string(REGEX MATCH "${fields}" parts "${want}")
    set(scan p)
    if(CMAKE_MATCH_4 STREQUAL "tt" OR CMAKE_MATCH_4 STREQUAL "bb")
      set(scan i)
    endif()
    set(want_line "${CMAKE_MATCH_1}x${CMAKE_MATCH_2}${scan} ${CMAKE_MATCH_3} @ ${CMAKE_MATCH_5} fps")
    run("x264" ${X264} --frames 1 -o ${WORK}/check.264 ${WORK}/ours.y4m)
    string(FIND "${ran_err}" "y4m [info]: ${want_line}" at)
    if(at LESS 0)
      message(FATAL_ERROR "x264 does not read \"${want_line}\":\n${ran_err}")
    endif()
  endif()
endfunction()

if(MODE STREQUAL "dvd")
  set(ENV{VIDEO_FORMAT} NTSC)
  run("making the PAL 4:3 clip" ${tool} -f lavfi -i testsrc2=size=720x576:rate=25 -f lavfi -i sine=r=48000 -t 1
      -target pal-dvd -aspect 4:3 pal.mpg)
  run("making the NTSC 16:9 clip" ${tool} -f lavfi -i testsrc2=size=720x480:rate=30000/1001 -f lavfi -i sine=r=48000
      -t 1 -target ntsc-dvd -aspect 16:9 -flags +ildct+ilme -top 1 ntsc.mpg)
  file(WRITE ${WORK}/disc.xml "<dvdauthor><vmgm/>\n"
       "<titleset><titles><pgc><vob file=\"pal.mpg\"/></pgc></titles></titleset>\n"
       "<titleset><titles><pgc><vob file=\"ntsc.mpg\"/></pgc></titles></titleset>\n</dvdauthor>\n")
  run("dvdauthor" ${DVDAUTHOR} -o disc -x disc.xml)
  run("dvdauthor's table of titles" ${DVDAUTHOR} -o disc -T)
  foreach(title_and_clip "1;pal" "2;ntsc")
    list(GET title_and_clip 0 title)
    list(GET title_and_clip 1 clip)
    pipe(${WORK}/disc --title ${title})
    decoded_pictures(pictures ${WORK}/${clip}.mpg)
    expect_same_as(${WORK}/${clip}.mpg ${pictures})
  endforeach()
else()
  set(film "${WORK}/${FILE}")
  run("making the file" ${tool} ${MAKE} -threads 1 ${film})
  if(MODE STREQUAL "probe")
    pipe(${film} ${PIPE_ARGS})
    decoded_pictures(pictures ${film})
    expect_same_as(${film} ${pictures})
  elseif(MODE STREQUAL "cut")
    file(SIZE ${film} bytes)
    math(EXPR kept "${bytes} / 3")
    execute_process(COMMAND head -c ${kept} ${film} OUTPUT_FILE ${WORK}/cut_${FILE} RESULT_VARIABLE cut)
    if(NOT cut STREQUAL "0")
      message(FATAL_ERROR "cutting the file failed (${cut})")
    endif()
    set(film "${WORK}/cut_${FILE}")
    pipe(${film} ${PIPE_ARGS})
    if(NOT pipe_err MATCHES "the source ends at [0-9.]+ s; [0-9]+ frames repeat its last picture")
      message(FATAL_ERROR "zfpipe did not say where the source ends:\n${pipe_err}")
    endif()
    pipe(${film} ${PIPE_ARGS} --stop-at-end)
    if(NOT pipe_err MATCHES "the source ends at [0-9.]+ s; the run stops there")
      message(FATAL_ERROR "zfpipe did not say that it stops at the source's end:\n${pipe_err}")
    endif()
    decoded_pictures(pictures ${film})
    probe(ours ${WORK}/ours.y4m nb_read_frames)
    if(NOT ours STREQUAL "nb_read_frames=${pictures}")
      message(FATAL_ERROR "the y4m has ${ours} pictures, wanted the ${pictures} ffmpeg decodes")
    endif()
  elseif(MODE STREQUAL "frames")
    # PIPE_ARGS: --frames FIRST:COUNT and the file's own rate.
    pipe(${film} ${PIPE_ARGS})
    string(REGEX MATCH "--frames;([0-9]+):([0-9]+)" ignored "${PIPE_ARGS}")
    math(EXPR past "${CMAKE_MATCH_1} + ${CMAKE_MATCH_2}")
    run("the reference pictures" ${tool} -i ${film} -vf trim=start_frame=${CMAKE_MATCH_1}:end_frame=${past}
        -f rawvideo -pix_fmt yuv420p ${WORK}/want.yuv)
    run("reading the video" ${tool} -i ${WORK}/ours.y4m -f rawvideo ${WORK}/ours.yuv)
    file(SHA256 ${WORK}/ours.yuv ours_hash)
    file(SHA256 ${WORK}/want.yuv want_hash)
    if(NOT ours_hash STREQUAL want_hash)
      file(SIZE ${WORK}/ours.yuv ours_size)
      file(SIZE ${WORK}/want.yuv want_size)
      message(FATAL_ERROR "the frames differ from ffmpeg's: ${ours_size} bytes, want ${want_size}")
    endif()
  elseif(MODE STREQUAL "outputs")
    file(SHA256 ${film} made)
    file(CREATE_LINK ${film} ${WORK}/link_${FILE} SYMBOLIC)
    pipe_path(link_for_pipe "${WORK}/link_${FILE}")
    pipe_path(film_for_pipe "${film}")
    pipe_path(out_for_pipe "${WORK}/same.out")
    pipe_path(again_for_pipe "${WORK}/./same.out")
    foreach(outputs "-o;${film_for_pipe}" "--wav;${film_for_pipe}" "-o;${link_for_pipe}"
                    "-o;${out_for_pipe};--wav;${again_for_pipe}")
      execute_process(COMMAND ${EMULATOR} ${ZFPIPE} --path ${link_for_pipe} ${outputs} RESULT_VARIABLE result
                      ERROR_VARIABLE err)
      if(result STREQUAL "0" OR NOT err MATCHES "is the source itself|name the same file")
        message(FATAL_ERROR "zfpipe ${outputs} was not refused (${result}):\n${err}")
      endif()
    endforeach()
    file(SHA256 ${film} after)
    if(NOT after STREQUAL made OR EXISTS ${WORK}/same.out)
      message(FATAL_ERROR "a refused run wrote something")
    endif()
  elseif(MODE STREQUAL "json")
    pipe_path(film_for_pipe "${film}")
    execute_process(COMMAND ${EMULATOR} ${ZFPIPE} --list --json --path ${film_for_pipe} RESULT_VARIABLE result
                    OUTPUT_VARIABLE ours ERROR_VARIABLE err)
    if(NOT result STREQUAL "0")
      message(FATAL_ERROR "zfpipe --list --json failed (${result}):\n${err}")
    endif()
    execute_process(COMMAND ${FFPROBE} -v error -count_frames -show_streams -of json ${film}
                    RESULT_VARIABLE result OUTPUT_VARIABLE want ERROR_VARIABLE err)
    if(NOT result STREQUAL "0")
      message(FATAL_ERROR "ffprobe failed (${result}):\n${err}")
    endif()
    string(JSON title GET "${ours}" titles 0)
    # Each of ours against ffprobe's stream of that kind and rank, as
    # "our key=ffprobe's key" pairs.
    set(video_keys codec=codec_name width=width height=height rate=avg_frame_rate aspect=sample_aspect_ratio
                   field_order=field_order pixel_format=pix_fmt)
    set(audio_keys codec=codec_name rate=sample_rate channels=channels language=tags.language)
    set(subtitles_keys codec=codec_name language=tags.language)
    string(JSON streams LENGTH "${want}" streams)
    math(EXPR last "${streams} - 1")
    foreach(list video audio subtitles)
      set(rank 0)
      foreach(s RANGE ${last})
        string(JSON type GET "${want}" streams ${s} codec_type)
        if(NOT (type STREQUAL list OR (type STREQUAL "subtitle" AND list STREQUAL "subtitles")))
          continue()
        endif()
        foreach(pair IN LISTS ${list}_keys)
          string(REPLACE "=" ";" pair "${pair}")
          list(GET pair 0 key)
          list(GET pair 1 theirs)
          string(REPLACE "." ";" path "${theirs}")
          string(JSON a GET "${title}" ${list} ${rank} ${key})
          string(JSON b GET "${want}" streams ${s} ${path})
          if(NOT a STREQUAL b)
            message(FATAL_ERROR "${list} ${rank}: ${key} is \"${a}\", ffprobe's ${theirs} \"${b}\"\n${ours}")
          endif()
        endforeach()
        math(EXPR rank "${rank} + 1")
      endforeach()
      string(JSON count LENGTH "${title}" ${list})
      if(NOT count EQUAL rank)
        message(FATAL_ERROR "${count} ${list} streams listed, ffprobe has ${rank}:\n${ours}")
      endif()
    endforeach()
    # The pictures' span: the count ffprobe decodes at the rate.
    string(JSON pictures GET "${want}" streams 0 nb_read_frames)
    string(JSON duration GET "${title}" duration)
    string(JSON frames GET "${title}" serve frames)
    math(EXPR want_ms "${pictures} * 1000 / 25")
    # Milliseconds of the number JSON gives ("3.0", "2.96").
    string(REGEX MATCH "^([0-9]+)\\.?([0-9]*)" ignored "${duration}")
    string(SUBSTRING "${CMAKE_MATCH_2}000" 0 3 fraction)
    math(EXPR ours_ms "${CMAKE_MATCH_1} * 1000 + 1${fraction} - 1000")
    if(NOT ours_ms EQUAL want_ms OR NOT frames EQUAL pictures)
      message(FATAL_ERROR "duration ${duration} s and ${frames} frames served, wanted ${pictures} pictures at 25")
    endif()
  else()
    message(FATAL_ERROR "unknown MODE ${MODE}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK}")

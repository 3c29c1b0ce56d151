# zfpipe over a media file made by ffmpeg, driven by `cmake -P`: the video
# it writes must be, picture for picture, what ffmpeg decodes from the file,
# and the sound sample for sample. Arguments (-D):
#   FFMPEG     the ffmpeg command
#   ZFPIPE     the zfpipe executable; EMULATOR runs it when set, with the
#              paths given to it in Windows form
#   COMPARE    zf_sound_compare, for SLACK steps allowed in each sample (0: exact)
#   WORK       a folder of the case's own, created anew
#   FILE       the media file's name in WORK; MAKE its ffmpeg arguments, '|' between them
#   PIPE_ARGS  zfpipe's arguments after --path, '|' between them
#   DECODING   options of ffmpeg's decoders for the reference, '|' between them
#   LEAD       sample frames at 48 kHz by which the file's sound starts before its first picture
#   SAMPLES    sample frames zfpipe writes
#   STDOUT     when ON, zfpipe writes the video to its standard output, read by ffmpeg
#   NATIVE     when set, a native zfpipe that must write the same video (and the
#              same sound, within SLACK) from the same file
cmake_minimum_required(VERSION 3.25)

foreach(list MAKE PIPE_ARGS DECODING)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{ZARFO_SETTINGS_ROOT} "${WORK}/settings")
# The emulator reads a program's command line in the text of the locale:
# UTF-8, so that any file name passes.
if(EMULATOR)
  set(ENV{LC_ALL} C.UTF-8)
endif()
set(film "${WORK}/${FILE}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${err}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/pipe_path.cmake)
pipe_path(film_for_pipe "${film}")
pipe_path(wav_for_pipe "${WORK}/out.wav")
pipe_path(y4m_for_pipe "${WORK}/out.y4m")

# One encoder thread: the file is then the same on every machine.
run("making the file" ${FFMPEG} -nostdin -v error -y ${MAKE} -threads 1 ${film})
set(decode ${FFMPEG} -nostdin -v error -y)
set(pipe ${EMULATOR} ${ZFPIPE} --path ${film_for_pipe} ${PIPE_ARGS} --quiet)
if(STDOUT)
  execute_process(COMMAND ${pipe} -o - --wav ${wav_for_pipe}
                  COMMAND ${decode} -f yuv4mpegpipe -i - -f rawvideo ${WORK}/ours.yuv
                  RESULTS_VARIABLE results ERROR_VARIABLE err)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "zfpipe piped into ffmpeg failed (${results}):\n${err}")
  endif()
else()
  run("zfpipe" ${pipe} -o ${y4m_for_pipe} --wav ${wav_for_pipe})
  run("reading the video" ${decode} -i ${WORK}/out.y4m -f rawvideo ${WORK}/ours.yuv)
endif()
run("reading the sound" ${decode} -i ${WORK}/out.wav -f s16le ${WORK}/ours.pcm)
run("the reference pictures" ${decode} ${DECODING} -i ${film} -f rawvideo -pix_fmt yuv420p ${WORK}/want.yuv)
math(EXPR end "${LEAD} + ${SAMPLES}")
run("the reference sound" ${decode} ${DECODING} -i ${film} -af aresample=48000,atrim=start_sample=${LEAD}:end_sample=${end}
    -f s16le -ac 2 -ar 48000 ${WORK}/want.pcm)

foreach(kind yuv pcm)
  file(SIZE ${WORK}/ours.${kind} ours_size)
  file(SIZE ${WORK}/want.${kind} want_size)
  file(SHA256 ${WORK}/ours.${kind} ours_hash)
  file(SHA256 ${WORK}/want.${kind} want_hash)
  if(ours_size EQUAL want_size AND ours_hash STREQUAL want_hash)
    continue()
  endif()
  if(kind STREQUAL "pcm" AND SLACK GREATER 0)
    run("the sound within ${SLACK} step(s)" ${EMULATOR} ${COMPARE} ${WORK}/ours.pcm ${WORK}/want.pcm ${SLACK})
  else()
    message(FATAL_ERROR "the ${kind} differs: ${ours_size} bytes, want ${want_size}")
  endif()
endforeach()

if(NATIVE)
  if(NOT EXISTS "${NATIVE}")
    message(FATAL_ERROR "no native zfpipe at ${NATIVE} to compare with: build the native preset first")
  endif()
  run("the native zfpipe" ${NATIVE} --path ${film} ${PIPE_ARGS} --quiet -o ${WORK}/native.y4m
      --wav ${WORK}/native.wav)
  file(SHA256 ${WORK}/native.y4m native_hash)
  if(STDOUT)
    run("the native video read back" ${decode} -i ${WORK}/native.y4m -f rawvideo ${WORK}/native.yuv)
    file(SHA256 ${WORK}/native.yuv native_hash)
    file(SHA256 ${WORK}/ours.yuv ours_hash)
  else()
    file(SHA256 ${WORK}/out.y4m ours_hash)
  endif()
  if(NOT native_hash STREQUAL ours_hash)
    message(FATAL_ERROR "the native build's video differs")
  endif()
  run("the native build's sound within ${SLACK} step(s)" ${EMULATOR} ${COMPARE} ${WORK}/native.wav ${WORK}/out.wav
      ${SLACK})
endif()

file(REMOVE_RECURSE "${WORK}")

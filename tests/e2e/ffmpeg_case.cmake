# zfpipe over a media file made by ffmpeg, driven by `cmake -P`: the video
# it writes must be, picture for picture, what ffmpeg decodes from the file,
# and the sound sample for sample. Arguments (-D):
#   FFMPEG     the ffmpeg command
#   ZFPIPE     the zfpipe executable
#   WORK       a folder of the case's own, created anew
#   FILE       the media file's name in WORK; MAKE its ffmpeg arguments, '|' between them
#   PIPE_ARGS  zfpipe's arguments after --path, '|' between them
#   DECODING   options of ffmpeg's decoders for the reference, '|' between them
#   LEAD       sample frames by which the file's sound starts before its first picture
#   SAMPLES    sample frames zfpipe writes
#   STDOUT     when ON, zfpipe writes the video to its standard output, read by ffmpeg
cmake_minimum_required(VERSION 3.25)

foreach(list MAKE PIPE_ARGS DECODING)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{ZARFO_SETTINGS_ROOT} "${WORK}/settings")
set(film "${WORK}/${FILE}")

macro(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${err}")
  endif()
endmacro()

# One encoder thread: the file is then the same on every machine.
run("making the file" ${FFMPEG} -nostdin -v error -y ${MAKE} -threads 1 ${film})
set(decode ${FFMPEG} -nostdin -v error -y)
if(STDOUT)
  execute_process(COMMAND ${ZFPIPE} --path ${film} ${PIPE_ARGS} --quiet -o - --wav ${WORK}/out.wav
                  COMMAND ${decode} -f yuv4mpegpipe -i - -f rawvideo ${WORK}/ours.yuv
                  RESULTS_VARIABLE results ERROR_VARIABLE err)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "zfpipe piped into ffmpeg failed (${results}):\n${err}")
  endif()
else()
  run("zfpipe" ${ZFPIPE} --path ${film} ${PIPE_ARGS} --quiet -o ${WORK}/out.y4m --wav ${WORK}/out.wav)
  run("reading the video" ${decode} -i ${WORK}/out.y4m -f rawvideo ${WORK}/ours.yuv)
endif()
run("reading the sound" ${decode} -i ${WORK}/out.wav -f s16le ${WORK}/ours.pcm)
run("the reference pictures" ${decode} ${DECODING} -i ${film} -f rawvideo -pix_fmt yuv420p ${WORK}/want.yuv)
math(EXPR end "${LEAD} + ${SAMPLES}")
run("the reference sound" ${decode} ${DECODING} -i ${film} -af atrim=start_sample=${LEAD}:end_sample=${end}
    -f s16le -ac 2 -ar 48000 ${WORK}/want.pcm)

foreach(kind yuv pcm)
  file(SIZE ${WORK}/ours.${kind} ours_size)
  file(SIZE ${WORK}/want.${kind} want_size)
  file(SHA256 ${WORK}/ours.${kind} ours_hash)
  file(SHA256 ${WORK}/want.${kind} want_hash)
  if(NOT ours_size EQUAL want_size OR NOT ours_hash STREQUAL want_hash)
    message(FATAL_ERROR "the ${kind} differs: ${ours_size} bytes, want ${want_size}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")

# One end-to-end run of zfpipe, driven by `cmake -P` so that it works the
# same natively and under the Windows emulator. Arguments (-D):
#   MODE       files | wav_only | no_audio | pair | stdout | fail | probe
#   ZFPIPE     the zfpipe executable; EMULATOR runs it when set
#   CHECKER    zf_ramp_check (files, stdout); FFPROBE (probe)
#   WORK       a folder of the case's own, created anew
#   PIPE_ARGS  zfpipe's arguments, separated by '|'
#   CHECK_ARGS the checker's arguments, separated by '|' (files, stdout)
#   PIPE_ARGS2, CHECK_ARGS2  the second run's (pair: two runs at once,
#              sharing one settings store)
#   EXPECT     text zfpipe must print on failure (fail)
#   PROBE_VIDEO, PROBE_AUDIO  what ffprobe must show, '|' between lines (probe)
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" pipe_args "${PIPE_ARGS}")
string(REPLACE "|" ";" check_args "${CHECK_ARGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Natively the parameters go to a settings tree of the case's own; under the
# emulator they go to its registry.
set(ENV{ZARFO_SETTINGS_ROOT} "${WORK}/settings")
set(video "${WORK}/out.y4m")
set(audio "${WORK}/out.wav")

macro(expect_success result what)
  if(NOT "${result}" STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${err}")
  endif()
endmacro()

if(MODE STREQUAL "files")
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} --quiet -o ${video} --wav ${audio}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "zfpipe")
  execute_process(COMMAND ${EMULATOR} ${CHECKER} --y4m ${video} --wav ${audio} ${check_args}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "the check")
elseif(MODE STREQUAL "wav_only")
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} --quiet --wav ${audio}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "zfpipe")
  execute_process(COMMAND ${EMULATOR} ${CHECKER} --wav ${audio} ${check_args} RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "the check")
elseif(MODE STREQUAL "no_audio")
  # The video is written, the missing sound said, and no WAV made.
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} --quiet -o ${video} --wav ${audio}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "zfpipe")
  string(FIND "${err}" "${EXPECT}" at)
  if(at LESS 0 OR EXISTS "${audio}")
    message(FATAL_ERROR "zfpipe did not say \"${EXPECT}\", or wrote a WAV:\n${err}")
  endif()
  execute_process(COMMAND ${EMULATOR} ${CHECKER} --y4m ${video} ${check_args} RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "the check")
elseif(MODE STREQUAL "pair")
  # The commands of one execute_process run side by side.
  string(REPLACE "|" ";" pipe_args2 "${PIPE_ARGS2}")
  string(REPLACE "|" ";" check_args2 "${CHECK_ARGS2}")
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} --quiet -o ${video} --wav ${audio}
                  COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args2} --quiet -o ${WORK}/second.y4m --wav ${WORK}/second.wav
                  RESULTS_VARIABLE results ERROR_VARIABLE err)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "the two zfpipe runs failed (${results}):\n${err}")
  endif()
  execute_process(COMMAND ${EMULATOR} ${CHECKER} --y4m ${video} --wav ${audio} ${check_args}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "the check of the first run")
  execute_process(COMMAND ${EMULATOR} ${CHECKER} --y4m ${WORK}/second.y4m --wav ${WORK}/second.wav ${check_args2}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "the check of the second run")
elseif(MODE STREQUAL "stdout")
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} --quiet -o - --wav ${audio}
                  COMMAND ${EMULATOR} ${CHECKER} --y4m - --wav ${audio} ${check_args}
                  RESULTS_VARIABLE results ERROR_VARIABLE err)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "zfpipe piped into the check failed (${results}):\n${err}")
  endif()
elseif(MODE STREQUAL "fail")
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} -o ${video}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  if(result STREQUAL "0")
    message(FATAL_ERROR "zfpipe succeeded where it should fail")
  endif()
  string(FIND "${err}" "${EXPECT}" at)
  if(at LESS 0)
    message(FATAL_ERROR "zfpipe failed (${result}) without \"${EXPECT}\":\n${err}")
  endif()
elseif(MODE STREQUAL "probe")
  execute_process(COMMAND ${EMULATOR} ${ZFPIPE} ${pipe_args} --quiet -o ${video} --wav ${audio}
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  expect_success("${result}" "zfpipe")
  foreach(kind video audio)
    if(kind STREQUAL "video")
      set(entries "stream=width,height,r_frame_rate,nb_read_frames")
      set(want "${PROBE_VIDEO}")
    else()
      set(entries "stream=sample_rate,channels,duration_ts")
      set(want "${PROBE_AUDIO}")
    endif()
    execute_process(COMMAND ${FFPROBE} -v error -count_frames -show_entries ${entries} -of default=noprint_wrappers=1
                            ${${kind}}
                    RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE err)
    expect_success("${result}" "ffprobe of the ${kind}")
    string(REPLACE "|" "\n" want "${want}")
    string(STRIP "${shown}" shown)
    if(NOT shown STREQUAL want)
      message(FATAL_ERROR "ffprobe shows for the ${kind}:\n${shown}\nwanted:\n${want}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()

# Only a failed case keeps its files, for a look.
file(REMOVE_RECURSE "${WORK}")

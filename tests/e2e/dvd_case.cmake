# zfpipe over a title of a DVD image made here, driven by `cmake -P`: its
# listing (given the path by --path or after --list) names the title and
# its two chapters, and the title, two cells
# whose clocks both start at 0 (two clips, each coded on its own), gives
# one for one the pictures ffmpeg decodes from the two clips in turn. Under the emulator the native zfpipe plays the same
# title too, and both must write the same bytes. Arguments (-D):
#   FFMPEG, DVDAUTHOR, GENISOIMAGE   the tools that make the disc
#   ZFPIPE     the zfpipe executable; EMULATOR runs it when set, with the
#              paths given to it in Windows form
#   COMPARE    zf_sound_compare, for SLACK steps allowed in each sample
#   NATIVE     when set, the native zfpipe to compare with
#   WORK       a folder of the case's own, created anew
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{ZARFO_SETTINGS_ROOT} "${WORK}/settings")
set(ENV{VIDEO_FORMAT} NTSC)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err WORKING_DIRECTORY ${WORK})
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${result}):\n${err}")
  endif()
endfunction()

# The clips: 1 s each of pictures of their own, with a tone in AC-3.
set(tool ${FFMPEG} -nostdin -v error -y)
run("making clip a" ${tool} -f lavfi -i testsrc2=size=720x480:rate=30000/1001 -f lavfi -i sine=f=440:r=48000
    -t 1 -target ntsc-dvd ${WORK}/a.mpg)
run("making clip b" ${tool} -f lavfi -i testsrc=size=720x480:rate=30000/1001 -f lavfi -i sine=f=660:r=48000
    -t 1 -target ntsc-dvd ${WORK}/b.mpg)
file(WRITE ${WORK}/disc.xml
     "<dvdauthor><vmgm/><titleset><titles><pgc><vob file=\"a.mpg\"/><vob file=\"b.mpg\"/></pgc></titles></titleset></dvdauthor>\n")
run("dvdauthor" ${DVDAUTHOR} -o disc -x disc.xml)
run("dvdauthor's table of titles" ${DVDAUTHOR} -o disc -T)
run("genisoimage" ${GENISOIMAGE} -quiet -dvd-video -o disc.iso disc)

set(image "${WORK}/disc.iso")
set(out "${WORK}/out")
if(EMULATOR)
  string(REPLACE "/" "\\" image_for_pipe "Z:${image}")
  string(REPLACE "/" "\\" out_for_pipe "Z:${out}")
else()
  set(image_for_pipe "${image}")
  set(out_for_pipe "${out}")
endif()
# The 60 pictures of the two cells (30 each).
set(pipe_args --title 1 --fps 29.97 --start 0 --end 2.01 --quiet)
run("zfpipe" ${EMULATOR} ${ZFPIPE} --path ${image_for_pipe} ${pipe_args} -o ${out_for_pipe}.y4m
    --wav ${out_for_pipe}.wav)

# The listing: the title with its two cells as chapters.
function(listing out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "zfpipe --list failed (${result}):\n${err}")
  endif()
  string(REPLACE "\r" "" text "${text}")
  string(FIND "${text}" "\n" first_end)  # the first line names the path as given
  math(EXPR first_end "${first_end} + 1")
  string(SUBSTRING "${text}" ${first_end} -1 text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
listing(listed ${EMULATOR} ${ZFPIPE} --list --path ${image_for_pipe})
string(CONCAT listing_start "^title 1: title set 1 title 1, 0:00:02\\.[0-9]+, 2 chapters\n"
              "  video 0: mpeg2video, 720x480, [^\n]*\n  audio 0: ac3")
if(NOT listed MATCHES "${listing_start}")
  message(FATAL_ERROR "the listing is not the disc's:\n${listed}")
endif()
# The path may follow --list itself.
listing(listed_after ${EMULATOR} ${ZFPIPE} --list ${image_for_pipe})
if(NOT listed_after STREQUAL listed)
  message(FATAL_ERROR "--list PATH lists otherwise than --list --path PATH:\n${listed_after}")
endif()

# The reference: both clips decoded, one after the other.
run("reading the video" ${tool} -i ${out}.y4m -f rawvideo ${WORK}/ours.yuv)
run("decoding clip a" ${tool} -i ${WORK}/a.mpg -f rawvideo -pix_fmt yuv420p ${WORK}/a.yuv)
run("decoding clip b" ${tool} -i ${WORK}/b.mpg -f rawvideo -pix_fmt yuv420p ${WORK}/b.yuv)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${WORK}/a.yuv ${WORK}/b.yuv OUTPUT_FILE ${WORK}/want.yuv
                RESULT_VARIABLE joined)
if(NOT joined STREQUAL "0")
  message(FATAL_ERROR "joining the clips' pictures failed (${joined})")
endif()
file(SIZE ${WORK}/ours.yuv ours_size)
file(SIZE ${WORK}/want.yuv want_size)
file(SHA256 ${WORK}/ours.yuv ours_hash)
file(SHA256 ${WORK}/want.yuv want_hash)
if(NOT ours_hash STREQUAL want_hash)
  message(FATAL_ERROR "the title's pictures differ from the clips': ${ours_size} bytes, want ${want_size}")
endif()

if(NATIVE)
  if(NOT EXISTS "${NATIVE}")
    message(FATAL_ERROR "no native zfpipe at ${NATIVE} to compare with: build the native preset first")
  endif()
  listing(native_listed ${NATIVE} --list --path ${image})
  if(NOT native_listed STREQUAL listed)
    message(FATAL_ERROR "the native build lists the disc otherwise:\n${native_listed}")
  endif()
  run("the native zfpipe" ${NATIVE} --path ${image} ${pipe_args} -o ${WORK}/native.y4m --wav ${WORK}/native.wav)
  file(SHA256 ${WORK}/native.y4m native_hash)
  file(SHA256 ${out}.y4m ours_hash)
  if(NOT native_hash STREQUAL ours_hash)
    message(FATAL_ERROR "the native build's video differs")
  endif()
  run("the native build's sound within ${SLACK} step(s)" ${EMULATOR} ${COMPARE} ${WORK}/native.wav ${out}.wav
      ${SLACK})
endif()

file(REMOVE_RECURSE "${WORK}")

# Source collection for the project's libraries.
#
# The file name decides how a source is built, so that adding a kernel or a
# platform file needs no edit here:
#   *_win32.cpp / *_posix.cpp   only on that platform
#   *_mmx.cpp, *_isse.cpp, *_sse.cpp, *_sse2.cpp, *_avx2.cpp, *_avx512.cpp,
#   *_3dnow.cpp
#                               compiled with that instruction set enabled;
#                               every other file stays on the baseline (i686
#                               without SSE on the 32-bit builds)

set(ZF_ISA_FLAGS_mmx "-mmmx")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # CPU_ISSE is also set on 32-bit processors that have the MMX extensions
  # but no SSE registers: there integer-SSE files get MMX registers only, with
  # the extensions' instructions (through their builtins), so the compiler
  # cannot move data through SSE registers.
  set(ZF_ISA_FLAGS_isse "-mmmx;-m3dnowa")
else()
  set(ZF_ISA_FLAGS_isse "-mmmx;-msse")
endif()
set(ZF_ISA_FLAGS_sse "-mmmx;-msse")
set(ZF_ISA_FLAGS_sse2 "-mmmx;-msse;-msse2")
set(ZF_ISA_FLAGS_avx2 "-mmmx;-msse;-msse2;-msse3;-mssse3;-msse4.1;-msse4.2;-mavx;-mavx2")
# The 512-bit forms need the byte and word instructions, the byte permutes
# and the word dot products beside the foundation. GCC 12 warns inside its
# own 512-bit intrinsics of the values they leave undefined on purpose.
set(ZF_ISA_FLAGS_avx512 "${ZF_ISA_FLAGS_avx2};-mavx512f;-mavx512bw;-mavx512vbmi;-mavx512vnni;-Wno-maybe-uninitialized")
# The 3DNow! forms are written with instructions their flag word also
# guarantees (MMX), so that they run on current processors.
set(ZF_ISA_FLAGS_3dnow "-mmmx")

# zf_collect_sources(<out-var> <dir>...): every .cpp below the folders that
# belongs to this platform, with its instruction-set flags set.
function(zf_collect_sources out_var)
  set(result "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    foreach(file IN LISTS found)
      get_filename_component(stem "${file}" NAME_WE)
      if(WIN32 AND stem MATCHES "_posix$")
        continue()
      endif()
      if(NOT WIN32 AND stem MATCHES "_win32$")
        continue()
      endif()
      foreach(isa mmx isse sse sse2 avx2 avx512 3dnow)
        if(stem MATCHES "_${isa}$")
          set_property(SOURCE "${file}" DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                       APPEND PROPERTY COMPILE_OPTIONS ${ZF_ISA_FLAGS_${isa}})
        endif()
      endforeach()
      list(APPEND result "${file}")
    endforeach()
  endforeach()
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

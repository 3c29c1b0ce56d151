# pipe_path(OUT PATH): a path as zfpipe takes it: under the emulator (when
# EMULATOR is set) the Windows name of the same file, on the drive that is
# the root of the file system.
function(pipe_path out path)
  if(EMULATOR)
    string(REPLACE "/" "\\" path "Z:${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

#!/bin/sh
# Runs a Windows unit-test program under wine, once more if wine itself died
# of a segmentation fault. wine 8 can: when a process ends while a second
# thread of it waits in the server (the test framework's watcher of
# thread-local values, started by SCOPED_TRACE), the ending races that
# thread's signal handler, after the tests have passed and printed so. Such a
# death is exit status 139; a Windows program that faults ends with its
# exception code (5 for an access violation), which is never retried.
wine "$@"
status=$?
if [ "$status" -eq 139 ]; then
  echo "wine died of SIGSEGV as the program ended; running it again" >&2
  wine "$@"
  status=$?
fi
exit "$status"

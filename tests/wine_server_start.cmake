# Read by ctest before it lists the unit tests, which it does by running
# them under wine. Starts the persistent server of the wine prefix the test
# preset names and runs one program in it, which creates the prefix the
# first time (several seconds) and starts wine's helper processes. Without
# that, the first wine program of the run starts them itself, they hold
# its output pipe open, and ctest waits on it until the listing times out.
# Quick when the server already runs.
if(NOT DEFINED ENV{WINEPREFIX})
  message(WARNING "WINEPREFIX is not set: the Windows tests use the default wine prefix")
else()
  file(MAKE_DIRECTORY "$ENV{WINEPREFIX}")
endif()
# What is started here lives on after the calls: their output must not be
# a pipe that ctest waits on.
execute_process(COMMAND wineserver -p OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
execute_process(COMMAND wine cmd /c exit OUTPUT_FILE /dev/null ERROR_FILE /dev/null TIMEOUT 300)

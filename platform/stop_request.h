#ifndef ZF_PLATFORM_STOP_REQUEST_H_
#define ZF_PLATFORM_STOP_REQUEST_H_

namespace zf {

// For a program that writes streams and should end them cleanly when asked
// to stop. After WatchStopRequests(), an interrupt (Ctrl+C, SIGINT) or a
// termination request (SIGTERM; Ctrl+Break on Windows) no longer ends the
// process: it makes StopRequested() true, and a second one ends the
// process as usual. A write to a pipe whose reader has gone fails (EPIPE)
// instead of ending the process.
void WatchStopRequests();

// True once a stop was asked for.
bool StopRequested();

}  // namespace zf

#endif  // ZF_PLATFORM_STOP_REQUEST_H_

#ifndef ZF_TESTS_FUZZ_AGENT_DELIVERY_H_
#define ZF_TESTS_FUZZ_AGENT_DELIVERY_H_

namespace zf::fuzz {

// Opens the decoding agent on the path already written, as the library does
// (720 x 480 and 48,000 proposed, frame-rate index `fps`, the title and
// title set given), then plays a few
// deliveries around a seek to `seek_seconds`, reading every byte each
// delivery hands over, and closes the stream. Stops the run where the
// agent's answers break its rules. True when the open succeeded.
bool PlayAgent(int fps, double seek_seconds, int title, int title_set);

}  // namespace zf::fuzz

#endif  // ZF_TESTS_FUZZ_AGENT_DELIVERY_H_

#ifndef ZF_TESTS_UNIT_AGENTS_FFMPEG_PROCESSORS_SEEN_H_
#define ZF_TESTS_UNIT_AGENTS_FFMPEG_PROCESSORS_SEEN_H_

namespace zf::test {

// The decoders choose their thread count from the processors they see; a
// run may set the count they see in ZF_TEST_PROCESSORS, so that every count
// is tried. Natively the agent shares the test's FFmpeg libraries, where the
// count is set; the Windows agent has its own linked in, and there the
// count stays the machine's.
void SetProcessorsSeen();

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_FFMPEG_PROCESSORS_SEEN_H_

// Compares two files of 16-bit little-endian samples (raw PCM, or WAV files
// whose headers are alike), allowing each sample to differ by `slack`
// steps: for float decoders, whose last bit may fall differently on
// another build.
//
//   zf_sound_compare FILE FILE SLACK
//
// Exit status 0 when the files have the same size and every sample is
// within the slack; otherwise the first difference on standard error and
// status 1.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadAll(const char* path) {
  std::vector<unsigned char> bytes;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    std::fprintf(stderr, "zf_sound_compare: cannot open %s\n", path);
    std::exit(1);
  }
  unsigned char block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  return bytes;
}

int SampleAt(const std::vector<unsigned char>& bytes, size_t i) {
  return static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zf_sound_compare FILE FILE SLACK\n");
    return 2;
  }
  const std::vector<unsigned char> a = ReadAll(argv[1]), b = ReadAll(argv[2]);
  const int slack = std::atoi(argv[3]);
  if (a.size() != b.size() || a.size() % 2 != 0) {
    std::fprintf(stderr, "zf_sound_compare: %zu bytes against %zu\n", a.size(), b.size());
    return 1;
  }
  size_t differing = 0;
  for (size_t i = 0; i < a.size() / 2; ++i) {
    const int x = SampleAt(a, i), y = SampleAt(b, i);
    if (x == y) continue;
    if (std::abs(x - y) > slack) {
      std::fprintf(stderr, "zf_sound_compare: sample %zu is %d against %d (slack %d)\n", i, x, y, slack);
      return 1;
    }
    ++differing;
  }
  std::fprintf(stderr, "zf_sound_compare: %zu of %zu samples within %d step(s)\n", differing, a.size() / 2, slack);
  return 0;
}

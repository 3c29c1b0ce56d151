// Checks what zfpipe wrote from the ramp pattern, byte for byte: a
// YUV4MPEG2 stream whose frame n is ramp picture first-picture + n, and a
// WAV file whose sample frame s is ramp sample first-sample + s, each with
// exactly the size, rate and count given. "-" reads standard input.
//
//   zf_ramp_check [--y4m FILE --width W --height H --rate NUM:DEN
//                  --first-picture K --frames N]
//                 [--wav FILE --audio-rate A --first-sample S --samples M]
//
// Exit status 0 when everything matches; otherwise the first difference
// on standard error and status 1.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/binary_stream.h"

namespace {

// Ends the process at the first difference, so the checks below can go on after a failed test
// without an else branch.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "zf_ramp_check: %s\n", what.c_str());
  std::exit(1);
}

// Reads one file or standard input strictly forwards, without seeking, so a pipe works as well as
// a file. The checks therefore have to follow the order of the data.
class Input {
 public:
  explicit Input(const std::string& path) : name(path) {
    if (path == "-") {
      zf::UseBinaryMode(stdin);
      file = stdin;
    } else {
      file = std::fopen(path.c_str(), "rb");
      if (!file) Fail("cannot open " + path);
    }
  }

  void Read(void* data, size_t bytes, const std::string& what) {
    if (std::fread(data, 1, bytes, file) != bytes) Fail(name + ": ends inside " + what);
  }

  // Returns the line without its newline. The length limit stops the search early when the input
  // is binary data rather than a text header.
  std::string Line(const std::string& what) {
    std::string line;
    for (int c = std::fgetc(file); c != '\n'; c = std::fgetc(file)) {
      if (c == EOF || line.size() > 200) Fail(name + ": no complete " + what + " line");
      line += static_cast<char>(c);
    }
    return line;
  }

  void ExpectEnd() {
    if (std::fgetc(file) != EOF) Fail(name + ": more data than expected");
  }

 private:
  std::string name;
  std::FILE* file = nullptr;
};

// Assembles 1 to 4 bytes stored lowest first, starting from the highest: 44 AC 00 00 in
// hexadecimal gives 0xAC44, which is 44100.
uint32_t Little(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// A missing argument makes at() throw std::out_of_range, which main turns into a message.
void CheckVideo(const std::map<std::string, std::string>& args) {
  Input in(args.at("--y4m"));
  const int width = std::atoi(args.at("--width").c_str());
  const int height = std::atoi(args.at("--height").c_str());
  const int64_t first = std::atoll(args.at("--first-picture").c_str());
  const int64_t frames = std::atoll(args.at("--frames").c_str());
  // The header is compared as one string, so the order of its tags counts and the rate must be
  // spelled as given: 30:1 does not match 30000:1000.
  const std::string want_header = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" +
                                  args.at("--rate") + " Ip A1:1 C420jpeg XCOLORRANGE=LIMITED";
  const std::string header = in.Line("stream header");
  if (header != want_header) Fail("stream header \"" + header + "\", wanted \"" + want_header + "\"");
  const int cw = width / 2;
  const int ch = height / 2;
  // Holds one whole frame, the luma plane followed by U and V at half the width and height,
  // rounded down.
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(cw) * ch);
  for (int64_t n = 0; n < frames; ++n) {
    const std::string where = "frame " + std::to_string(n);
    if (in.Line(where + " header") != "FRAME") Fail(where + ": no FRAME header");
    in.Read(picture.data(), picture.size(), where);
    const int64_t k = first + n;
    const uint8_t* y = picture.data();
    const uint8_t* u = y + static_cast<size_t>(width) * height;
    const uint8_t* v = u + static_cast<size_t>(cw) * ch;
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < width; ++x) {
        // The ramp rises by one per column, row and picture and wraps at 256: column 200, row 100
        // of picture 3 is 303 - 256 = 47. A picture shifted by one or out of turn thus differs.
        if (y[row * width + x] != static_cast<uint8_t>(x + row + k)) {
          Fail(where + ": luma (" + std::to_string(x) + "," + std::to_string(row) + ") is " +
               std::to_string(y[row * width + x]) + ", not of ramp picture " + std::to_string(k));
        }
      }
    }
    for (int row = 0; row < ch; ++row) {
      for (int x = 0; x < cw; ++x) {
        // U depends only on the column and V only on the row, so exchanged planes are noticed. At
        // column 10, row 4 of picture 3, U is 23 and V is 11.
        if (u[row * cw + x] != static_cast<uint8_t>(2 * x + k) || v[row * cw + x] != static_cast<uint8_t>(2 * row + k)) {
          Fail(where + ": chroma (" + std::to_string(x) + "," + std::to_string(row) + ") is not of ramp picture " +
               std::to_string(k));
        }
      }
    }
  }
  in.ExpectEnd();
}

void CheckAudio(const std::map<std::string, std::string>& args) {
  Input in(args.at("--wav"));
  const uint32_t rate = static_cast<uint32_t>(std::atol(args.at("--audio-rate").c_str()));
  const int64_t first = std::atoll(args.at("--first-sample").c_str());
  const int64_t samples = std::atoll(args.at("--samples").c_str());
  uint8_t h[44];
  in.Read(h, sizeof h, "the WAV header");
  // Finding "data" at byte 36 means that no other chunk stands between the format and the samples,
  // which the fixed offsets below rely on.
  if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVEfmt ", 8) != 0 || std::memcmp(h + 36, "data", 4) != 0) {
    Fail("not a plain 44-byte WAV header");
  }
  // The fields are the format tag (1 for PCM), the channel count, the sample rate and the bits per
  // sample.
  if (Little(h + 20, 2) != 1 || Little(h + 22, 2) != 2 || Little(h + 24, 4) != rate || Little(h + 34, 2) != 16) {
    Fail("format is not 16-bit PCM stereo at " + std::to_string(rate));
  }
  const uint64_t data = Little(h + 40, 4);
  // The RIFF size leaves out its own first 8 bytes, so it is the data size plus 44 - 8 = 36. For
  // 1000 sample frames the two sizes are 4000 and 4036.
  if (data != static_cast<uint64_t>(samples) * 4 || Little(h + 4, 4) != data + 36) {
    Fail("data size " + std::to_string(data) + ", wanted " + std::to_string(samples * 4));
  }
  // Room for 4096 sample frames of two channels, so memory use stays the same however long the
  // sound is. The bytes are read straight into int16_t, which needs a little-endian machine.
  std::vector<int16_t> block(2 * 4096);
  for (int64_t at = 0; at < samples;) {
    const int64_t count = std::min<int64_t>(samples - at, 4096);
    in.Read(block.data(), static_cast<size_t>(count) * 4, "the samples");
    for (int64_t i = 0; i < count; ++i) {
      const int64_t s = first + at + i;
      // The low 16 bits make the pattern repeat every 65536 sample frames. The left channel climbs
      // from -32768 while the right falls from 32767, so exchanged channels show up: sample 65537
      // has phase 1 and must be -32767/32766.
      const int phase = static_cast<int>(s & 0xFFFF);
      if (block[2 * i] != phase - 32768 || block[2 * i + 1] != 32767 - phase) {
        Fail("sample frame " + std::to_string(at + i) + " is " + std::to_string(block[2 * i]) + "/" +
             std::to_string(block[2 * i + 1]) + ", not ramp sample " + std::to_string(s));
      }
    }
    at += count;
  }
  in.ExpectEnd();
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  // Arguments are taken as name and value pairs; when a name is repeated, the last value counts.
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  try {
    // The video is read to its end before the audio is opened.
    if (args.count("--y4m")) CheckVideo(args);
    if (args.count("--wav")) CheckAudio(args);
  } catch (const std::out_of_range&) {
    Fail("missing an argument (see the head of ramp_check.cpp)");
  }
  return 0;
}

// Prints what the FFmpeg libraries the agent links can read, one sorted line
// each: "decoder NAME", "demuxer NAME" and "parser CODEC" for every codec a
// parser splits. The Windows build's list is compared with the native one.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <set>
#include <string>

int main() {
  std::set<std::string> lines;
  void* at = nullptr;
  while (const AVCodec* codec = av_codec_iterate(&at)) {
    if (av_codec_is_decoder(codec)) lines.insert(std::string("decoder ") + codec->name);
  }
  at = nullptr;
  while (const AVInputFormat* format = av_demuxer_iterate(&at)) lines.insert(std::string("demuxer ") + format->name);
  at = nullptr;
  while (const AVCodecParser* parser = av_parser_iterate(&at)) {
    for (const int id : parser->codec_ids) {
      if (id != AV_CODEC_ID_NONE) lines.insert(std::string("parser ") + avcodec_get_name(static_cast<AVCodecID>(id)));
    }
  }
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

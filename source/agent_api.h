#ifndef ZF_SOURCE_AGENT_API_H_
#define ZF_SOURCE_AGENT_API_H_

// The decoding agent: four C functions (cdecl, undecorated names) with no
// handle, for one open stream per process; our agent's own additions,
// which the library and the hosts look up by name and do without; and what
// the library, the agent and the hosts share: the frame rates and the time
// unit.

#include <cstdint>

#if defined(_WIN32)
#if defined(ZF_BUILDING_AGENT)
#define ZF_AGENT_API __declspec(dllexport)
#else
#define ZF_AGENT_API __declspec(dllimport)
#endif
#else
#define ZF_AGENT_API __attribute__((visibility("default")))
#endif

namespace zf {

// Ticks of 100 ns in one second: the time unit of the library's and the
// agent's arithmetic.
inline constexpr int64_t TICKS_PER_SECOND = 10000000;

// A frame rate as an exact fraction: num / den pictures per second.
struct FrameRate {
  int32_t num;
  int32_t den;
};

// The frame rates the fps index selects. The library declares the rate of
// index i as 10^7 / ticks in lowest terms, with ticks = trunc(10^7 / rate)
// (FrameTicks); the agent times its deliveries by the same ticks and places
// each picture at the exact rate. Indices 0 to 4 are the rates hosts have
// always asked for; the others are the further rates films are made at.
inline constexpr FrameRate FRAME_RATE_TABLE[] = {
    {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}, {48, 1}};
inline constexpr int FRAME_RATE_COUNT = static_cast<int>(sizeof FRAME_RATE_TABLE / sizeof FRAME_RATE_TABLE[0]);

// The index itself where it is in the table, otherwise 0.
constexpr int FrameRateIndex(int fps) { return fps >= 0 && fps < FRAME_RATE_COUNT ? fps : 0; }

// Ticks of one frame at index `fps` (FrameRateIndex): 10^7 / rate, truncated.
constexpr int64_t FrameTicks(int fps) {
  const FrameRate rate = FRAME_RATE_TABLE[FrameRateIndex(fps)];
  return TICKS_PER_SECOND * rate.den / rate.num;
}

// How the two fields of a picture follow each other.
inline constexpr int FIELDS_UNKNOWN = 0;
inline constexpr int FIELDS_PROGRESSIVE = 1;
inline constexpr int FIELDS_TOP_FIRST = 2;
inline constexpr int FIELDS_BOTTOM_FIRST = 3;

// Where the chroma samples of 4:2:0 sit against the luma samples.
inline constexpr int CHROMA_CENTRE = 0;    // between them both ways (also where the source does not say)
inline constexpr int CHROMA_LEFT = 1;      // with the left luma column, between the rows
inline constexpr int CHROMA_TOP_LEFT = 2;  // with the top-left luma sample

// What our agent knows of a source beyond its picture size and audio rate,
// for a host to label its output truthfully and to choose its span. What
// the source does not tell stays at the value said to mean unknown.
struct SourceFacts {
  int32_t size;  // bytes of the record, set by the caller: the agent fills no more
  int32_t width;  // the picture size served; 0 x 0 for sound alone
  int32_t height;
  int32_t audio_rate;  // sample frames per second served; 0 without sound
  int32_t aspect_num;  // the shape of one served pixel, aspect_num wide to aspect_den high; 0:0 unknown
  int32_t aspect_den;
  int32_t field_order;    // FIELDS_*
  int32_t chroma_siting;  // CHROMA_*
  int32_t full_range;     // 1: luma 0 to 255; 0: 16 to 235
  int32_t rate_num;       // the source's own pictures per second, rate_num / rate_den; 0 / 0 unknown
  int32_t rate_den;
  int64_t end_ticks;  // ticks from its first picture to where it ends (the later of its last picture's end and its
                      // sound's end); -1 without an end (an endless pattern) or where it cannot be told
};

}  // namespace zf

extern "C" {

// Opens the stream. title, title_set, audio and subtitle select what to
// serve; *width and *height come in as 720 and 480 and go out as the picture
// size; fps is the frame-rate index into zf::FRAME_RATE_TABLE (any other
// value is taken as 0); *audio_rate comes in as 48000 and goes out as the
// samples per second (0: no audio). The result is not used.
ZF_AGENT_API int v_vorbisfile_run_func(int title, int title_set, int audio, int subtitle, int* width, int* height,
                                       int fps, int* audio_rate);

// Moves the stream: the next delivery is the picture, and the audio, at
// `seconds`.
ZF_AGENT_API void v_vorbisfile_skip_func(double seconds);

// Delivers the next picture (planar 4:2:0: planes[0] luma of width x height
// bytes in rows of width, planes[1] U and planes[2] V of (width/2)x(height/2)
// each) with its audio (*count signed 16-bit values, stereo interleaved, at
// *audio). All of it stays valid until the next call into the agent. 0:
// nothing more can be delivered.
ZF_AGENT_API int v_vorbisfile_transform_func(unsigned char** planes, int* width, int* height, short** audio,
                                             int* count);

// Closes the stream.
ZF_AGENT_API void v_vorbisfile_disconnect_func();

// Our agent's own addition, looked up by name at run time (other agents
// lack it): why the last open call could not open the stream, as one line
// of text, or an empty text when it opened. Valid until the next call into
// the agent.
ZF_AGENT_API const char* zfvorbis_open_failure();

// Our agent's own addition too, looked up by name as the open failure is:
// why the last transform call returned 0 though the stream had not ended
// (memory ran out, say), as one line of text; an empty text when it
// delivered or the stream ended there. Valid until the next call into the
// agent.
ZF_AGENT_API const char* zfvorbis_delivery_failure();

// Our agent's own addition too, looked up by name as the failures are:
// streams with a handle, so that one process serves several clips at once.
// Each stream is opened, sought, read and closed on its own, and nothing
// done to one (or to the stream of the four functions above) changes what
// another delivers. An agent that offers them offers all six; the library
// gives every clip a stream of its own where it finds them, and otherwise
// has every clip share the one stream of the four functions.
typedef struct zfvorbis_stream zfvorbis_stream;

// Opens a stream on the source at `path`, or at the path setting when
// `path` is null, with the other arguments as v_vorbisfile_run_func takes
// them and leaves them. Returns its handle, which zfvorbis_stream_close
// ends whether or not the stream opened: when it did not,
// zfvorbis_stream_open_failure says why and every delivery returns 0.
// Null only when there is no memory for a handle.
ZF_AGENT_API zfvorbis_stream* zfvorbis_stream_open(const char* path, int title, int title_set, int audio,
                                                   int subtitle, int* width, int* height, int fps, int* audio_rate);

// As v_vorbisfile_skip_func and v_vorbisfile_transform_func, on `stream`;
// what a delivery hands out stays valid until the next call on the same
// stream.
ZF_AGENT_API void zfvorbis_stream_seek(zfvorbis_stream* stream, double seconds);
ZF_AGENT_API int zfvorbis_stream_deliver(zfvorbis_stream* stream, unsigned char** planes, int* width, int* height,
                                         short** audio, int* count);

// Closes `stream` and ends its handle.
ZF_AGENT_API void zfvorbis_stream_close(zfvorbis_stream* stream);

// As zfvorbis_open_failure and zfvorbis_delivery_failure, for `stream`'s
// open and its last delivery; valid until the next call on the stream.
ZF_AGENT_API const char* zfvorbis_stream_open_failure(zfvorbis_stream* stream);
ZF_AGENT_API const char* zfvorbis_stream_delivery_failure(zfvorbis_stream* stream);

// Our agent's own addition too, looked up by name by zfpipe --list (not
// part of what the library calls): describes what `path` holds, for a user
// choosing what to open, as records: a line "[section]" opens one, each
// "key=value" line after it fills it, a value being a JSON number or string.
// First [source] (path, kind: "file", "dvd" or "pattern"; a file's
// container; a disc's title_sets and longest_title); then for each title of
// a disc, or the one of a file or pattern, [title] (a disc's number,
// title_set and title_in_set; the served width and height; its duration in
// seconds from its first picture to where its streams end, or for a
// pattern with an end its pictures), followed by what it holds: [video]
// (number, codec, width, height, rate "N/D", aspect "W:H" of a pixel,
// field_order, pixel_format, bit_depth), [audio] (number, codec, rate,
// channels, language), [subtitle] (number, codec, language) and [chapter]
// (number, start in seconds), numbered as the open call's selectors number
// them; a key the source does not tell is left out. Writes as much of the
// text as fits into the `size` bytes at `text`, zero-terminated, and
// returns the length of the whole text; -1 when `path` cannot be opened,
// the text then being the reason. The stream open for the library is not
// touched.
ZF_AGENT_API int zfvorbis_list(const char* path, char* text, int size);

// Our agent's own addition too, looked up by name by hosts (zfpipe), which
// do without it: opens what the open call would open for `path` with these
// selectors and fps, without touching the stream open for the library, and
// fills `facts` (no more than facts->size bytes of it). 1 when it opened;
// 0 when it cannot be opened, `facts` then untouched (the connect says why).
ZF_AGENT_API int zfvorbis_describe(const char* path, int title, int title_set, int audio, int subtitle, int fps,
                                   zf::SourceFacts* facts);

// Our agent's own addition too, looked up by name by hosts, which do
// without it: where the stream the latest open opened (by either open
// function: a host of one clip asks of its clip's stream) was found to end
// as it was read. 1 with *ticks the time from the first delivery after the
// first skip to the first delivery that found nothing more (a whole number
// of pictures at the open's fps: every later one repeats the last picture,
// with silence after the sound); 0 while no such end has been met, or that
// stream is closed.
ZF_AGENT_API int zfvorbis_stream_end(int64_t* ticks);
}

// The name the library looks zfvorbis_open_failure up by.
inline constexpr char AGENT_OPEN_FAILURE_EXPORT[] = "zfvorbis_open_failure";

// The name the library looks zfvorbis_delivery_failure up by.
inline constexpr char AGENT_DELIVERY_FAILURE_EXPORT[] = "zfvorbis_delivery_failure";

// The names the library looks the stream functions up by.
inline constexpr char AGENT_STREAM_OPEN_EXPORT[] = "zfvorbis_stream_open";
inline constexpr char AGENT_STREAM_SEEK_EXPORT[] = "zfvorbis_stream_seek";
inline constexpr char AGENT_STREAM_DELIVER_EXPORT[] = "zfvorbis_stream_deliver";
inline constexpr char AGENT_STREAM_CLOSE_EXPORT[] = "zfvorbis_stream_close";
inline constexpr char AGENT_STREAM_OPEN_FAILURE_EXPORT[] = "zfvorbis_stream_open_failure";
inline constexpr char AGENT_STREAM_DELIVERY_FAILURE_EXPORT[] = "zfvorbis_stream_delivery_failure";

// The names zfpipe looks zfvorbis_list, zfvorbis_describe and
// zfvorbis_stream_end up by.
inline constexpr char AGENT_LIST_EXPORT[] = "zfvorbis_list";
inline constexpr char AGENT_DESCRIBE_EXPORT[] = "zfvorbis_describe";
inline constexpr char AGENT_STREAM_END_EXPORT[] = "zfvorbis_stream_end";

namespace zf {

// The stream functions as the agent source calls them; all null for an
// agent that does not export them.
struct AgentStreamFunctions {
  decltype(&zfvorbis_stream_open) open = nullptr;
  decltype(&zfvorbis_stream_seek) seek = nullptr;
  decltype(&zfvorbis_stream_deliver) deliver = nullptr;
  decltype(&zfvorbis_stream_close) close = nullptr;
  decltype(&zfvorbis_stream_open_failure) open_failure = nullptr;
  decltype(&zfvorbis_stream_delivery_failure) delivery_failure = nullptr;

  // Whether the agent offers all six.
  bool Offered() const { return open && seek && deliver && close && open_failure && delivery_failure; }
};

// The agent functions as the agent source calls them: the library binds
// the imported ones, a test binds a scripted agent. open_failure and
// delivery_failure are null for an agent that does not export them, and so
// are the stream functions.
struct AgentFunctions {
  decltype(&v_vorbisfile_run_func) run;
  decltype(&v_vorbisfile_skip_func) skip;
  decltype(&v_vorbisfile_transform_func) transform;
  decltype(&v_vorbisfile_disconnect_func) disconnect;
  decltype(&zfvorbis_open_failure) open_failure = nullptr;
  decltype(&zfvorbis_delivery_failure) delivery_failure = nullptr;
  AgentStreamFunctions streams = {};
};

}  // namespace zf

#endif  // ZF_SOURCE_AGENT_API_H_

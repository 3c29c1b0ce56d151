/*
 * Runs a StreamDecoder on a worker thread that fills a ring of frames, which the caller empties
 * through Next. One mutex guards the ring's counters and flags, and one condition variable reports
 * each change of them to both sides. The decoder itself is used outside the mutex, so `decoding`
 * and `held` say whose it is: a seek or rewind first holds the worker, then moves the decoder,
 * then lets the worker go on.
 */
#include "agents/zfvorbis/ffmpeg/decode_ahead.h"

#include <algorithm>
#include <new>
#include <utility>

namespace zf {

DecodeAhead::DecodeAhead(std::unique_ptr<StreamDecoder> decoder, size_t depth)
    : decoder(std::move(decoder)), time_base(this->decoder->TimeBase()) {
  for (size_t i = 0; i < depth; ++i) {
    frames.emplace_back(av_frame_alloc());
    if (!frames.back()) throw std::bad_alloc();
  }
  worker = std::thread([this] { Run(); });
}

DecodeAhead::~DecodeAhead() {
  {
    std::lock_guard<std::mutex> guard(lock);
    stopping = true;
  }
  changed.notify_all();
  worker.join();
}

void DecodeAhead::Run() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    // At the end of the stream the worker stays here, idle, until Hold clears `ended` or the
    // destructor sets `stopping`.
    changed.wait(guard, [this] { return stopping || (!held && !ended && ready < wanted); });
    // With 4 frames in the ring, `first` 3 and `ready` 2, the next slot is (3 + 2) % 4 = 1.
    if (stopping) return;
    // The slot after the ready frames is the thread's alone while it decodes.
    AVFrame* slot = frames[(first + ready) % frames.size()].get();
    decoding = true;
    guard.unlock();
    const bool decoded = decoder->Next(slot);
    guard.lock();
    decoding = false;
    if (decoded) {
      ++ready;
    } else {
      ended = true;
      out_of_memory = decoder->OutOfMemory();
    }
    changed.notify_all();
  }
}

bool DecodeAhead::Next(AVFrame* frame) {
  std::unique_lock<std::mutex> guard(lock);
  if (held) {
    held = false;
    changed.notify_all();
  }
  changed.wait(guard, [this] { return ready > 0 || ended; });
  if (ready == 0) return false;
  av_frame_unref(frame);
  // The reference moves out, which leaves the slot's AVFrame empty for the worker to fill again.
  av_frame_move_ref(frame, frames[first].get());
  first = (first + 1) % frames.size();
  --ready;
  // With a ring of 4, frames taken in a row raise this from 1 to 2, 3 and 4, where it stays until
  // Hold sets it back to 1.
  wanted = std::min(wanted + 1, frames.size());
  changed.notify_all();
  return true;
}

bool DecodeAhead::OutOfMemory() {
  std::lock_guard<std::mutex> guard(lock);
  // Frames decoded before memory ran out are delivered first, so the failure shows only once the
  // ring is empty.
  return ready == 0 && ended && out_of_memory;
}

std::optional<int64_t> DecodeAhead::KeyFrameBefore(int64_t timestamp) {
  // The thread waits for the lock before it decodes again.
  std::unique_lock<std::mutex> guard(lock);
  changed.wait(guard, [this] { return !decoding; });
  return decoder->Input().KeyFrameBefore(timestamp);
}

void DecodeAhead::Hold() {
  std::unique_lock<std::mutex> guard(lock);
  held = true;
  // `held` is set before this wait, so the worker cannot begin another frame. The frame it was
  // decoding is counted in `ready` by the time the wait ends, and is dropped with the others.
  changed.wait(guard, [this] { return !decoding; });
  for (; ready > 0; --ready, first = (first + 1) % frames.size()) av_frame_unref(frames[first].get());
  ended = false;
  out_of_memory = false;
  wanted = 1;
}

void DecodeAhead::Resume() {
  {
    std::lock_guard<std::mutex> guard(lock);
    held = false;
  }
  changed.notify_all();
}

bool DecodeAhead::SeekBefore(int64_t timestamp) {
  Hold();
  const bool moved = decoder->SeekBefore(timestamp);
  // Copied while the worker is held, so that Landed can be read later without the lock.
  landed = decoder->Landed();
  Resume();
  return moved;
}

bool DecodeAhead::Rewind() {
  Hold();
  const bool rewound = decoder->Rewind();
  Resume();
  return rewound;
}

}  // namespace zf

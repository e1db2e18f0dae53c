// The single queue every input and application event passes through, ordered by frame (events
// of one frame keep the order they were pushed in). The SDL pump, test scripts and replays push;
// the InputModule takes each frame's events at its start, and the frame runner takes the frame's
// delta from here when one was queued (replays). Also reads and writes recording files.
#pragma once

#include "engine/input/InputEvent.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <vector>

namespace tf {

class InputQueue {
 public:
  // e.frame must be set (>= 0).
  void Push(const InputEvent& e);
  // Removes and returns, in order, every event of frame <= `frame`.
  std::vector<InputEvent> TakeUpTo(int frame);
  // Removes and returns the first delta queued for exactly `frame`.
  std::optional<float> TakeDelta(int frame);
  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }
  // Frame of the last queued event, -1 when empty.
  int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
  void Clear() { events_.clear(); }

 private:
  std::deque<InputEvent> events_;
};

// Reads a whole recording. Rules beyond each line's own: frame numbers never go down and a
// frame has at most one delta. Throws InputRecordingError with the 1-based line number.
std::vector<InputEvent> ParseInputRecording(std::istream& in);
// As above from a file; a file that cannot be opened, or a folder, is reported as line 0.
std::vector<InputEvent> LoadInputRecording(const std::filesystem::path& path);

// Writes consumed events to a recording file, one line each, flushed once a frame.
class InputRecorder {
 public:
  // False (with `error` filled) when the file cannot be created.
  bool Open(const std::filesystem::path& path, std::string* error = nullptr);
  void Write(const InputEvent& e, int frame);
  void Flush();
  void Close();
  bool isOpen() const { return out_.is_open(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::ofstream out_;
  std::filesystem::path path_;
};

}  // namespace tf

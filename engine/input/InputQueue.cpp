/*
 * Events wait in one deque kept sorted by frame, so both take methods work from the front and stop
 * at the first later frame. For a frame that carries a delta, TakeDelta has to run before
 * TakeUpTo, which would remove the delta along with the other events. Recordings are parsed line
 * by line into the same event type. The recorder appends events as text and learns of a failed
 * write only at its flush.
 */
#include "engine/input/InputQueue.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <istream>
#include <string>
#include <system_error>

namespace tf {

void InputQueue::Push(const InputEvent& e) {
  InputEvent copy = e;
  // Sorting needs a real frame number, so a negative one counts as frame 0.
  if (copy.frame < 0) copy.frame = 0;
  // Usually appends; scripts may queue a later frame before an earlier one.
  auto it = std::upper_bound(events_.begin(), events_.end(), copy.frame,
                             [](int f, const InputEvent& x) { return f < x.frame; });
  // The insert goes behind equal frames: with 3, 5, 5 queued, a new 3 lands between the old 3 and
  // the first 5.
  events_.insert(it, std::move(copy));
}

std::vector<InputEvent> InputQueue::TakeUpTo(int frame) {
  std::vector<InputEvent> out;
  while (!events_.empty() && events_.front().frame <= frame) {
    out.push_back(std::move(events_.front()));
    events_.pop_front();
  }
  return out;
}

std::optional<float> InputQueue::TakeDelta(int frame) {
  for (auto it = events_.begin(); it != events_.end() && it->frame <= frame; ++it) {
    // A delta left from an earlier frame is passed over and stays queued until TakeUpTo removes
    // it.
    if (it->frame == frame && it->type == InputEventType::Delta) {
      float s = it->seconds;
      events_.erase(it);
      return s;
    }
  }
  return std::nullopt;
}

std::vector<InputEvent> ParseInputRecording(std::istream& in) {
  std::vector<InputEvent> out;
  std::string line;
  int number = 0;
  int lastFrame = 0;
  int lastDeltaFrame = -1;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so errors name the line as an editor shows it.
    ++number;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    InputEvent e = ParseInputEvent(line, number);
    if (e.frame < lastFrame)
      throw InputRecordingError(number, fmt::format("frame {} comes after frame {}", e.frame, lastFrame));
    if (e.type == InputEventType::Delta) {
      // Remembering one frame is enough, because the check above keeps equal frames next to each
      // other.
      if (e.frame == lastDeltaFrame)
        throw InputRecordingError(number, fmt::format("second delta for frame {}", e.frame));
      lastDeltaFrame = e.frame;
    }
    lastFrame = e.frame;
    out.push_back(e);
  }
  return out;
}

std::vector<InputEvent> LoadInputRecording(const std::filesystem::path& path) {
  // A folder opens as a stream that reads nothing, which would pass for an empty recording.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    throw InputRecordingError(0, fmt::format("'{}' is a folder, not a recording", path.string()));
  }
  std::ifstream in(path);
  if (!in) throw InputRecordingError(0, fmt::format("cannot open '{}'", path.string()));
  return ParseInputRecording(in);
}

bool InputRecorder::Open(const std::filesystem::path& path, std::string* error) {
  Close();
  std::error_code ec;
  // A failure here is not reported by itself; the open below then fails and fills the error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    if (error) *error = fmt::format("cannot write input recording '{}'", path.string());
    return false;
  }
  path_ = path;
  out_ << "# twentyfold input recording: <frame> <event> <values>\n";
  return true;
}

void InputRecorder::Write(const InputEvent& e, int frame) {
  if (!out_.is_open()) return;
  out_ << FormatInputEvent(e, frame) << '\n';
}

void InputRecorder::Flush() {
  if (!out_.is_open()) return;
  out_.flush();
  // Stream errors stick, so this also catches a failed Write since the last flush. Closing turns
  // later writes into no-ops.
  if (!out_) {
    LogError(fmt::format("input recording '{}': write failed, recording stopped", path_.string()));
    out_.close();
  }
}

void InputRecorder::Close() {
  if (!out_.is_open()) return;
  Flush();
  out_.close();
}

}  // namespace tf

// Input recordings (--replay files): every line, and each event read written back the same.
#include <sstream>

#include "FuzzTarget.h"
#include "engine/input/InputQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::fuzz::Quiet();
  std::istringstream in{std::string(tf::fuzz::Text(data, size))};
  std::vector<tf::InputEvent> events;
  try {
    events = tf::ParseInputRecording(in);
  } catch (const tf::InputRecordingError&) {
    return 0;
  }
  // What the recorder writes for an event reads back as the same event.
  for (const tf::InputEvent& e : events) {
    const std::string line = tf::FormatInputEvent(e);
    try {
      if (tf::FormatInputEvent(tf::ParseInputEvent(line, 1)) != line) tf::fuzz::Broken();
    } catch (const tf::InputRecordingError&) {
      tf::fuzz::Broken();
    }
  }
  tf::Log::Clear();
  return 0;
}

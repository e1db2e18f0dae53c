// settings.json as the service lookup reads it.
#include "FuzzTarget.h"
#include "services/ServiceSettings.h"

// Feeds the raw bytes to the settings parser and catches nothing, so an exception that escapes
// ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::fuzz::Quiet();
  const auto values = tf::ServiceSettings::ParseText(tf::fuzz::Text(data, size), "settings.json");
  for (const auto& [key, value] : values) (void)(key.size() + value.size());
  tf::Log::Clear();
  return 0;
}

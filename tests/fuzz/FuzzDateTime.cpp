// Date-time texts: the device culture form the saves keep ("12/26/2026 4:31:05 PM") and the
// ISO form of the command line. What parses formats back to a text that parses the same.
#include "FuzzTarget.h"
#include "engine/platform/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = tf::fuzz::Text(data, size);
  for (const tf::DateTimeKind kind : {tf::DateTimeKind::Local, tf::DateTimeKind::Utc}) {
    if (const auto dt = tf::ParseCulture(text, kind)) {
      const auto again = tf::ParseCulture(tf::FormatCulture(*dt), kind);
      if (!again || *again != *dt || again->Kind() != kind) tf::fuzz::Broken();
      (void)dt->ToUtc().AddDays(1).DayOfWeek();
      (void)dt->ToLocal().SecondsSince(tf::DateTime::MinValue());
    }
  }
  if (const auto dt = tf::ParseIsoUtc(text)) {
    const auto again = tf::ParseIsoUtc(tf::FormatIsoUtc(*dt));
    if (!again || *again != *dt) tf::fuzz::Broken();
  }
  return 0;
}

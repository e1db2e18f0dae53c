// The command line: the input is the arguments, separated by NUL bytes.
#include "FuzzTarget.h"
#include "engine/platform/App.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view text = tf::fuzz::Text(data, size);
  while (!text.empty()) {
    const size_t end = text.find('\0');
    args.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  const tf::AppOptionsResult r = tf::ParseAppOptions(args);
  if (r.ok != r.error.empty()) tf::fuzz::Broken();  // refused with a reason, or accepted
  if (r.ok && (r.options.frames < 0 || r.options.width < 1 || r.options.height < 1)) tf::fuzz::Broken();
  return 0;
}

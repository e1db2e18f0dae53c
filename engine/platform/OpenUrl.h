// Opens a web page in the user's browser (store links, credits, help) and vets URLs that come
// from data files or servers before anything is handed to another program.
//
// Rules: a safe URL starts with "http://" or "https://" (scheme in any case), has a non-empty
// host (after an optional "user@", before an optional ":port" of digits; "[v6]" hosts allowed)
// and contains no space or control character (below 0x20, 0x7f). OpenUrl refuses anything
// else with a warning. The opener program runs with an argument vector, never a shell, and
// is not waited for; finished openers are reaped on the next OpenUrl or ReapOpenUrlChildren.
#pragma once

#include <string>
#include <string_view>

namespace tf {

bool IsSafeUrl(std::string_view text);

// True when the URL was handed to the opener (or logged, when headless).
bool OpenUrl(std::string_view url);

// Headless runs only log "OpenURL: <url>" and report success.
void SetOpenUrlHeadless(bool headless);
// The program looked up on PATH; "xdg-open" by default.
void SetOpenUrlProgram(std::string program);
// Reaps finished openers without blocking; returns how many are still running.
int ReapOpenUrlChildren();

}  // namespace tf

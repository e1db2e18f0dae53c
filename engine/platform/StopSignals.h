// SIGINT and SIGTERM for the app runner. A signal asks the game to quit at its next frame
// (TakeRequest); should the game thread not get there within the grace time (stuck in a
// blocking read, say), a watcher thread saves what the watched store holds, if it can have the
// store in time, and ends the process by that signal.
#pragma once

#include <chrono>

namespace tf {

class KeyValueStore;

class StopSignals {
 public:
  // Installs the handlers and starts the watcher. Uninstall restores the handlers found and
  // stops the watcher; a signal that came in and was answered in time changes nothing else.
  static void Install(std::chrono::milliseconds grace);
  static void Uninstall();
  // True once for each signal received since the last call.
  static bool TakeRequest();
  // The store to save if the game thread is stuck (null: none). Setting it waits for a save
  // the watcher may be making.
  static void WatchStore(KeyValueStore* store);
};

}  // namespace tf

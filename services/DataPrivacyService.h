// The platform's data-privacy service, as a local stand-in: asked for the address of the
// player's data page, it answers on a later frame with the address configured under the
// setting "data-page-url" (ServiceSettings) or with a failure reason. The consent popup's
// data-page link (GDPR::ManageEngineData) is its one caller.
// Rules:
// - One instance per World (a module added with the registered modules). A request made in
//   frame N is answered at the start of frame N + 1 or later, on the frame loop; a request
//   made while answers are delivered waits for the next frame.
// - Answers: the configured text as is (the caller vets it before opening anything), or the
//   failure "no data page address is configured" when the setting is empty. SetAnswerForTesting
//   replaces the lookup (an address, or a failure when `ok` is false).
// - Callbacks that throw are logged as exceptions; the other answers still go out.
#pragma once

#include "engine/core/World.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class DataPrivacyService : public WorldModule {
 public:
  using OnAddress = std::function<void(const std::string& address)>;
  using OnFailure = std::function<void(const std::string& reason)>;

  explicit DataPrivacyService(World& world) : world_(world) {}
  int ModuleOrder() const override { return 550; }

  void RequestDataPageUrl(OnAddress onAddress, OnFailure onFailure);
  int pendingCount() const { return static_cast<int>(pending_.size()); }

  void SetAnswerForTesting(bool ok, std::string text) { forced_ = Forced{ok, std::move(text)}; }
  void ClearAnswerForTesting() { forced_.reset(); }

  void FrameBegin(World& world) override;

 private:
  struct Request {
    int frame;
    OnAddress onAddress;
    OnFailure onFailure;
  };
  struct Forced {
    bool ok;
    std::string text;
  };
  World& world_;
  std::vector<Request> pending_;
  std::optional<Forced> forced_;
};

}  // namespace tf

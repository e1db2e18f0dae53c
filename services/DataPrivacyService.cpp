/*
 * Queues each request with the frame it was made in and answers it from FrameBegin, so a callback
 * never runs inside the RequestDataPageUrl call that handed it over.
 */
#include "services/DataPrivacyService.h"

#include "engine/core/Log.h"
#include "engine/core/ModuleRegistry.h"
#include "services/ServiceSettings.h"

namespace tf {

TF_REGISTER_MODULE(DataPrivacyService, 550, [](World& w, const ModuleContext&) { w.AddModule<DataPrivacyService>(w); });

void DataPrivacyService::RequestDataPageUrl(OnAddress onAddress, OnFailure onFailure) {
  pending_.push_back(Request{world_.time().frameCount, std::move(onAddress), std::move(onFailure)});
}

void DataPrivacyService::FrameBegin(World& world) {
  if (pending_.empty()) return;
  const int now = world.time().frameCount;
  std::vector<Request> due;
  std::vector<Request> later;
  // A request stamped 7 stays in `later` while the frame count is 7 and falls due at 8. Both lists
  // are settled before a callback runs, so a callback may add to pending_ without disturbing the
  // loop below.
  for (Request& r : pending_) (r.frame < now ? due : later).push_back(std::move(r));
  pending_ = std::move(later);
  for (Request& r : due) {
    bool ok = true;
    std::string text;
    if (forced_) {
      ok = forced_->ok;
      text = forced_->text;
    } else {
      text = ServiceSettings::Get(ServiceSettings::kDataPageUrl);
      if (text.empty()) {
        ok = false;
        text = "no data page address is configured";
      }
    }
    try {
      if (ok && r.onAddress) r.onAddress(text);
      if (!ok && r.onFailure) r.onFailure(text);
    } catch (const std::exception& e) {
      LogException(std::string("DataPrivacyService: an answer's callback failed: ") + e.what());
    }
  }
}

}  // namespace tf

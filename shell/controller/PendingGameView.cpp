/*
 * Fills both names of a placeholder view from one scene property, taking them from the same
 * names-table entry so they cannot disagree.
 */
#include "shell/controller/PendingGameView.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

void PendingGameView::Fields(FieldTable<PendingGameView>& t) {
  t.Base<GameBaseView>();
  t.AddProperty<std::string>(
      "gameName", [](const PendingGameView& v) { return v.GameName; },
      [](PendingGameView& v, const std::string& name) {
        const GameNames* names = FindGameNames(name);
        if (!names) {
          LogError("PendingGameView: no game named \"" + name + "\"");
          // Clearing both stops names from an earlier successful assignment outliving a failed
          // lookup.
          v.GameName.clear();
          v.ShortGameName.clear();
          return;
        }
        v.GameName = names->gameName;
        v.ShortGameName = names->shortGameName;
      });
}

TF_REGISTER_COMPONENT(PendingGameView);

}  // namespace tf

/*
 * Shows and hides a panel by switching its whole object on or off, and traces each change under
 * the panel's viewName.
 */
#include "game/lobby/ui_view.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

#include "engine/core/trace.h"

namespace Gravewick {

void UIView::Show() {
    gameObject().SetActive(true);
    engine::TraceEvent("panel_shown", {{"panel", viewName_}});
}

void UIView::Hide() {
    gameObject().SetActive(false);
    engine::TraceEvent("panel_hidden", {{"panel", viewName_}});
}

void UIView::Deserialize(engine::FieldReader& f) {
    f.Require("viewName", viewName_);
}

}  // namespace Gravewick

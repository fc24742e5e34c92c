#include "game/lobby/ui_view.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

void UIView::Show() {
    gameObject().SetActive(true);
}

void UIView::Hide() {
    gameObject().SetActive(false);
}

void UIView::Deserialize(engine::FieldReader& f) {
    f.Require("viewName", viewName_);
}

#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/vec3.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"

namespace engine {
class GameObject;
}

namespace Gravewick {

/// The tutorial overlay's scene side: shows the overlay while the tutorial shows, the one
/// page of the shown stage and index, and moves the pointers to the thrower and the zombie.
/// It sits on an object that stays active; the overlay and its pages are switched.
/// Template fields: "overlay" (path), "stage0", "stage1", "stage2" (paths of each tutorial
/// stage's pages, in order), "characterPointers", "zombiePointers" (paths of the objects
/// placed at the two positions), "bobbing" (paths of pointer pictures that bob up and down),
/// and "bind" with "show", "stage", "index",
/// "characterPosition", "zombiePosition".
class TutorialView : public engine::Component, public engine::Bindable {
public:
    ENGINE_COMPONENT(TutorialView)

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
    void Start() override;
    bool SetBoundProperty(std::string_view name, const engine::BoundValue& value) override;

    /// The page object showing now, or null.
    engine::GameObject* shownPage() const;

    /// Units a bobbing pointer rises, and seconds of one rise.
    static constexpr float kBobHeight = 18.f;
    static constexpr double kBobSeconds = 0.45;

private:
    void Refresh();
    static void Place(const std::vector<engine::Ref<engine::GameObject>>& pointers,
                      engine::Vec3 position);

    engine::Ref<engine::GameObject> overlay_;
    std::array<std::vector<engine::Ref<engine::GameObject>>, 3> pages_;
    std::vector<engine::Ref<engine::GameObject>> characterPointers_;
    std::vector<engine::Ref<engine::GameObject>> zombiePointers_;
    std::vector<engine::Ref<engine::GameObject>> bobbing_;
    bool show_ = false;
    int stage_ = 0;
    int index_ = 0;
    engine::BindingSet bindings_;
};

}  // namespace Gravewick

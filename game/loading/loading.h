#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/signal.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Gravewick::Loading {

/// The loading screen: prepares the save files, checks the bundles against the server, asks
/// before downloading, downloads, loads the tables and changes to the splash scene.
/// Fields: "process" (the filled picture of the progress bar), "download", "fail" and
/// "loadding" (text objects; each panel is the object two levels above its text), and the
/// buttons "accept", "decline" (prompt) and "retry", "cancel" (failure panel). Accept and
/// retry are their panels' default buttons, so Return presses them as a tap does.
class Loading : public engine::Component {
public:
    ENGINE_COMPONENT(Loading)

    void Deserialize(engine::FieldReader& f) override;
    void Start() override;
    void OnDestroy() override;

    void AssetBundleDownload();
    void AssetBundleDownloadFailReload();
    void OnClose();

    bool promptShown() const;
    bool failShown() const;
    std::string promptText() const;
    std::string failText() const;
    float progress() const;

private:
    void OnManifest(bool success);
    void OnSize(std::int64_t bytes);
    void OnProgress(float fraction);
    void Complete();
    void Fail(const std::string& reason);
    static engine::GameObject* Panel(const engine::Ref<engine::GameObject>& text);
    static void SetText(const engine::Ref<engine::GameObject>& object, const std::string& text);

    engine::Ref<engine::GameObject> process_, download_, fail_, loadding_;
    engine::Ref<engine::GameObject> accept_, decline_, retry_, cancel_;
    std::vector<engine::Connection> clicks_;
    int failHandler_ = 0;
    float lastTracedProgress_ = -1;
    bool completed_ = false;
};

}  // namespace Gravewick::Loading

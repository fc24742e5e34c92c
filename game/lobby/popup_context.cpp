/*
 * Turns a popup request's locale keys and values into display strings, and answers the button
 * presses of the window that shows it. Build resolves all the texts up front with one language
 * code, so a later language change does not reach a context already built. The two press handlers
 * share the answered flag: the first press of either button counts, and later ones only play the
 * click sound.
 */
#include "game/lobby/popup_context.h"

#include <span>

#include "engine/core/log.h"
#include "engine/util/composite_format.h"
#include "engine/util/format_error.h"
#include "game/content/locale_format.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts {

namespace {

// Without a loaded locale table the text is empty, and the popup is still built.
std::string LocaleText(const std::string& key, const std::string& code) {
    const auto& table = ModelManager::Instance().LocaleDataContainer();
    return table ? table->GetLocaleText(key, code) : std::string();
}

// The text of `key` with the values formatted in. A text that does not fit its values (a
// "{1}" with one value) is a content error; the text is then shown as it stands.
std::string FormattedText(const std::string& key, const std::string& code,
                          const std::vector<PopupContext::Value>& values) {
    const std::string text = LocaleText(key, code);
    std::vector<engine::FormatArg> args;
    args.reserve(values.size());
    for (const PopupContext::Value& v : values)
        std::visit([&args](const auto& x) { args.emplace_back(x); }, v);
    try {
        return FormatLocaleTextList(text, std::span<const engine::FormatArg>(args));
    } catch (const engine::FormatError& e) {
        engine::LogError("content error: locale text \"" + key + "\" (" + code +
                         ") does not take its popup values: " + e.what());
        return ChooseParticles(text);
    }
}

}  // namespace

void PopupContext::OnSummitWindow() {
    SoundManager::PlayEffect("Ui_Click");
    if (answered_)
        return;
    // Set before the actions run, so an action that leads back to either button finds the request
    // answered and cannot start the list again.
    answered_ = true;
    for (const auto& action : OnSummit)
        if (action)
            action();
    OnClose.Emit();
}

void PopupContext::OnCloseWindow() {
    SoundManager::PlayEffect("Ui_Click");
    if (answered_)
        return;
    answered_ = true;
    OnClose.Emit();
}

std::shared_ptr<PopupContext> PopupContext::Builder::Build() const {
    auto context = std::make_shared<PopupContext>();
    std::string code = PlayerManager::Instance().LanguageCode();
    if (code.empty())
        code = "en";
    context->PopupName = PopupName;
    // The cancel text takes no values, so it skips the formatter and only has its particles
    // chosen.
    context->Cancel = Cancel.empty() ? std::string() : ChooseParticles(LocaleText(Cancel, code));
    context->Contents = FormattedText(Contents, code, ContentsValues);
    context->Confirm = FormattedText(Confirm, code, ConfirmValues);
    context->PopupSummitType = popupSummitType;
    // Copied, not moved, so one builder can build several requests with the same actions.
    context->OnSummit = OnConfirm;
    return context;
}

}  // namespace Gravewick::Contexts

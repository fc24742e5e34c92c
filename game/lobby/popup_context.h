#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/lobby/popup_summit_type.h"

namespace Gravewick::Contexts {

/// One popup request, bound under "PopupContext" to the window that shows it. Its texts are
/// final display texts, looked up and formatted when the request was built.
class PopupContext : public engine::Context {
public:
    /// A value formatted into a popup text ("{0}", "{1}", … in order).
    using Value = std::variant<std::int64_t, double, std::string>;

    class Builder;

    /// The window template to instantiate ("Window" or "TestWindow"); not bound.
    std::string PopupName;

    engine::Property<Gravewick::PopupSummitType> PopupSummitType{
        this, "PopupSummitType", Gravewick::PopupSummitType::Type_1};
    engine::Property<std::string> Contents{this, "Contents"};
    engine::Property<std::string> Confirm{this, "Confirm"};
    engine::Property<std::string> Cancel{this, "Cancel"};

    /// The confirm actions, run in the order they were added.
    std::vector<std::function<void()>> OnSummit;
    /// Raised when the window is to close.
    engine::Signal<> OnClose;

    /// The window's confirm button: plays "Ui_Click", runs the confirm actions, then closes.
    void OnSummitWindow();
    /// The window's cancel or close button: plays "Ui_Click" and closes.
    void OnCloseWindow();

    /// True once the request was answered; later presses (while the window shrinks away) do
    /// nothing, so a confirm action never runs twice.
    bool answered() const { return answered_; }

private:
    engine::Command OnSummitWindow_{this, "OnSummitWindow", [this] { OnSummitWindow(); }};
    engine::Command OnCloseWindow_{this, "OnCloseWindow", [this] { OnCloseWindow(); }};
    bool answered_ = false;
};

/// Collects a popup request: the message and button texts by locale key, the values to
/// format into them, the layout, the window and the confirm actions. Each setter returns the
/// builder so that calls chain; Build turns it into a PopupContext.
class PopupContext::Builder {
public:
    /// `contents` is the message's locale key.
    explicit Builder(std::string contents) : Contents(std::move(contents)) {}

    Gravewick::PopupSummitType popupSummitType = Gravewick::PopupSummitType::Type_1;
    std::string PopupName = "Window";
    std::string Contents;
    std::string Confirm = "popup.confirm";
    std::string Cancel;  ///< no cancel key: the cancel text is empty
    std::vector<Value> ContentsValues;
    std::vector<Value> ConfirmValues;
    std::vector<std::function<void()>> OnConfirm;

    Builder& SetPopupSummitType(Gravewick::PopupSummitType summitType) {
        popupSummitType = summitType;
        return *this;
    }
    Builder& AddConfirm(std::function<void()> confirm) {
        OnConfirm.push_back(std::move(confirm));
        return *this;
    }
    template <class T>
    Builder& AddConfirmValues(const T& value) {
        ConfirmValues.push_back(ToValue(value));
        return *this;
    }
    template <class T>
    Builder& AddContentsValues(const T& value) {
        ContentsValues.push_back(ToValue(value));
        return *this;
    }
    Builder& SetConfirmText(std::string summitText) {
        Confirm = std::move(summitText);
        return *this;
    }
    Builder& SetCancelText(std::string cancelText) {
        Cancel = std::move(cancelText);
        return *this;
    }
    Builder& SetPopup(std::string popup) {
        PopupName = std::move(popup);
        return *this;
    }

    /// A new request: texts looked up in the player's language ("en" when none is stored),
    /// the message and confirm texts formatted with their values.
    std::shared_ptr<PopupContext> Build() const;

private:
    template <class T>
    static Value ToValue(const T& value) {
        if constexpr (std::integral<T>)
            return static_cast<std::int64_t>(value);
        else if constexpr (std::floating_point<T>)
            return static_cast<double>(value);
        else
            return std::string(value);
    }
};

}  // namespace Gravewick::Contexts

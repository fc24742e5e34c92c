/*
 * Shows a purchase as a window built from a template and reports the choice through a callback.
 * Ask creates the window, keeps it across scene changes, fills a binding context with the
 * product's texts and ties both buttons to one closure. If the window cannot be created or has no
 * BindingHolder, the answer is false and comes before Ask returns, so the caller's state must be
 * ready by then.
 */
#include "engine/services/store_window.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/services/store_service.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace engine {

namespace {

class StoreWindowContext : public Context {
public:
    // The quoted names are what the template's bindings refer to, so a rename here needs the same
    // one there.
    Property<std::string> ProductName{this, "Product"};
    Property<std::string> Price{this, "Price"};
    Command OnBuy{this, "OnBuy"};
    Command OnCancel{this, "OnCancel"};
};

}  // namespace

void StoreWindow::Ask(const Product& product, Answer answer) {
    Runtime& rt = Runtime::Current();
    GameObject* window = nullptr;
    try {
        window = &Instantiate(*rt.LoadTemplate(window_));
    } catch (const std::exception& e) {
        LogError("content error: the store window " + window_.ToString() + ": " + e.what());
        answer(false);
        return;
    }
    rt.scenes().DontDestroyOnLoad(*window);
    auto* holder = window->GetComponent<BindingHolder>();
    if (!holder) {
        LogError("content error: the store window " + window_.ToString() +
                 " has no BindingHolder on its root");
        // The window exists by now and has been marked to outlive scene changes, so it would
        // linger if it were not destroyed here.
        Destroy(*window);
        answer(false);
        return;
    }
    auto context = std::make_shared<StoreWindowContext>();
    context->ProductName = product.title.empty() ? product.definition.id : product.title;
    context->Price = product.price;
    // One answer: the first button closes the window and the other does nothing after it.
    auto pending = std::make_shared<Answer>(std::move(answer));
    // Both handlers hold a copy of this closure, but the copies share `pending`, so the first
    // press empties it for both. The window is reached through a ref that is tested before use, as
    // it may be gone by then.
    auto close = [pending, target = MakeRef(window)](bool buy) {
        if (!*pending)
            return;
        // A moved-from std::function is in an unspecified state, so the slot is also set to null,
        // which the test above relies on.
        Answer a = std::move(*pending);
        *pending = nullptr;
        if (GameObject* w = target.get())
            Destroy(*w);
        a(buy);
    };
    context->OnBuy.SetHandler([close] { close(true); });
    context->OnCancel.SetHandler([close] { close(false); });
    holder->SetContext(context);
}

}  // namespace engine

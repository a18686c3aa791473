// Buttons bound in the scene to component methods by name, and by code.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/SceneError.h"

namespace {

using test::Clickable;

// Loads a two-object scene through the engine's own loader, so the click bindings are resolved
// from JSON as in a real scene. One test presses the button and reads the order of calls from
// Clickable's list; the other feeds in bindings that must fail to load and checks the error text.
class ButtonTest : public test::UiFixture {
protected:
    // A shop with one button whose onClick is `onClick` (JSON).
    std::string Shop(const std::string& onClick) const {
        // The argument is pasted in unquoted, so it must be complete JSON: a quoted string for one
        // binding or an array for several. The dot in "Shop.Front" is deliberate input: only the
        // '#' separates the object path from the component and method.
        return R"({"objects": [
          {"id": 1, "name": "Shop.Front", "components": [{"type": "Clickable"}]},
          {"id": 2, "name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"id": 3, "name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": )" +
               onClick + R"(}]}]}]})";
    }
};

TEST_F(ButtonTest, ATapCallsTheBoundMethodsThenTheCodeListenersInOrder) {
    Load(Shop(R"(["@Shop.Front#Clickable.Buy", "@Shop.Front#Clickable.Close"])"));
    auto* shop = host->scene.Find("Shop.Front")->GetComponent<Clickable>();
    auto* button = host->scene.Find("UI/Buy")->GetComponent<engine::Button>();
    button->onClick.AddListener([&] { shop->calls.push_back("listener"); });
    // An exception in one listener is logged with the button's path and must not keep the next
    // listener from running.
    button->onClick.AddListener([] { throw std::runtime_error("out of stock"); });
    button->onClick.AddListener([&] { shop->calls.push_back("after the failure"); });
    // The button has a default RectTransform, so it sits centred on the 1080 x 1920 screen, under
    // this point.
    Tap({540, 960});
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Buy", "Close", "listener", "after the failure"}));
    EXPECT_TRUE(log->Contains("Click of the button on UI/Buy failed: out of stock"));

    // Code listeners go; the designer's bindings stay.
    shop->calls.clear();
    button->onClick.RemoveAllListeners();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Buy", "Close"}));
    button->interactable = false;
    EXPECT_FALSE(button->Press());
}

TEST_F(ButtonTest, BadClickBindingsNameTheObjectAndTheField) {
    const struct {
        const char* onClick;
        const char* message;
    } cases[] = {
        {R"("@Nowhere#Clickable.Buy")", "reference \"@Nowhere\" names no object"},
        {R"("@Shop.Front#Shopkeeper.Buy")", "unknown component type \"Shopkeeper\" in \"@Shop.Front#Shopkeeper.Buy\""},
        {R"("@UI#Clickable.Buy")", "object \"UI\" has no Clickable component"},
        {R"("@Shop.Front#Clickable.Sell")", "Clickable has no method \"Sell\" to call (it has Buy, Close)"},
        {R"("@Shop.Front#Canvas.Buy")", "Canvas has no method \"Buy\" to call (it has none)"},
        {R"("@Shop.Front.Clickable.Buy")", "expected a call \"@Path/To/Object#ComponentType.Method\""},
        {R"(["@Shop.Front#Clickable.Buy", 3])", "expected a reference \"@Path/To/Object\", got a number"},
    };
    for (const auto& c : cases) {
        MakeHost();
        try {
            Load(Shop(c.onClick));
            // A non-fatal failure, so the remaining bindings are still tried.
            ADD_FAILURE() << c.onClick << " was accepted";
        } catch (const engine::SceneError& e) {
            const std::string what = e.what();
            // rfind with position 0 matches only at the start, so the message must open with the
            // file, object and field.
            EXPECT_EQ(what.rfind("Scenes/Ui.json: object \"UI/Buy (Button)\", field \"onClick\": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

} // namespace

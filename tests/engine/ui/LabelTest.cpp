// Labels: the lines the renderer draws, and the list of texts the state dump reads.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Labels.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMeshLabel.h"

namespace {

using Lines = std::vector<std::string>;

// An empty text is still one line, and a break at the end opens a last empty line. "\r\n" counts
// as one break, so "one\ntwo\r\nthree<br>" gives "one", "two", "three" and "". Tags other than
// <br> stay in the text.
TEST(TextLines, BreaksAndNewlinesSplitLines) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {""}},
        {"Gym", {"Gym"}},
        {"Level<br>3", {"Level", "3"}},
        {"a<br><br>b", {"a", "", "b"}},
        {"one\ntwo\r\nthree<br>", {"one", "two", "three", ""}},
        {"<b>bold</b>", {"<b>bold</b>"}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::SplitLines(c.text), c.lines) << c.text;
}

// A separate suite from TextLines, because GoogleTest does not allow TEST and TEST_F to share a
// suite name.
class Labels : public test::UiFixture {};

TEST_F(Labels, EveryLabelIsListedWithItsTextAndWhetherItShows) {
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Money", "components": [{"type": "RectTransform"},
        {"type": "Text", "text": "1.23K", "font": "Arial", "fontSize": 40, "lineSpacing": 1.2,
         "alignment": "MiddleRight", "color": "#FFCC00"}]},
      {"id": 3, "name": "Window", "active": false, "children": [
        {"id": 4, "name": "Title", "components": [{"type": "TextMeshLabel", "text": "Gym<br>Level 2", "font": "Bold SDF",
                                                  "fontSize": 52, "raycastTarget": false}]}]}]}]})");
    auto* money = host->scene.Find("UI/Money")->GetComponent<engine::Text>();
    EXPECT_EQ(money->alignment, engine::TextAlignment::MiddleRight);
    EXPECT_EQ(money->fontSize, 40);
    EXPECT_FLOAT_EQ(money->lineSpacing, 1.2f);
    // The green part of #FFCC00 is 0xCC, which is 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(money->color.g, 0.8f);
    EXPECT_EQ(host->scene.Find("UI/Window/Title")->GetComponent<engine::TextMeshLabel>()->Lines(),
              (Lines{"Gym", "Level 2"}));

    // Both label components end up in one list, told apart by kind. Labels under inactive objects
    // are listed too, so a reader has to check the visible flag.
    const auto labels = engine::ListLabels(host->scene);
    // Fatal on a mismatch, since the lines below index into the list.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].path, "UI/Money");
    EXPECT_EQ(labels[0].kind, "Text");
    EXPECT_EQ(labels[0].text, "1.23K");
    EXPECT_TRUE(labels[0].visible);
    EXPECT_EQ(labels[1].path, "UI/Window/Title");
    EXPECT_EQ(labels[1].kind, "TextMeshLabel");
    // The title itself is active; it is hidden because its parent Window is not.
    EXPECT_FALSE(labels[1].visible);
}

} // namespace

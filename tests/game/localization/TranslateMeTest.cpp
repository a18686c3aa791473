// Labels that show the current language's text of a key in a format, with the language's font.
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"
#include "game/localization/LocalizationController.h"
#include "support/GameFixture.h"

namespace {

using game::LocalizationController;

// One label per entry: {name, the TranslateMe fields (JSON members), the label component (JSON)}.
struct Label {
    std::string name;
    // Pasted unchanged between the braces of the component, so it must be valid JSON members
    // without braces of their own.
    std::string translate;
    // The font and spacing are values no language preset uses in these tests, so a check can tell
    // whether TranslateMe replaced them.
    std::string label = R"({"type": "Text", "font": "Designer.ttf", "lineSpacing": 1.2})";
};

std::string Scene(const std::vector<Label>& _labels) {
    std::string children;
    // Ids count up from 10 to stay clear of 1 and 2, which the fixed objects below use.
    int id = 10;
    for (const auto& l : _labels) {
        if (!children.empty()) children += ",";
        children += R"({"id": )" + std::to_string(id++) + R"(, "name": ")" + l.name +
                    R"(", "components": [{"type": "RectTransform"}, )" + l.label + R"(, {"type": "TranslateMe", )" +
                    l.translate + "}]}";
    }
    return R"({"objects": [
      {"id": 1, "name": "Localization", "components": [{"type": "LocalizationController"}]},
      {"id": 2, "name": "UI", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]}";
}

class Translated : public test::GameFixture {
protected:
    // The locale is set before the host is made so that the first start picks that language. One
    // frame then runs so the labels have been filled in when the checks begin.
    void Load(const std::vector<Label>& _labels, const char* _device = "en") {
        systemLanguage = _device;
        MakeHost();
        LoadScene(Scene(_labels));
        Frames(1);
    }
    // The component is dereferenced unchecked, so the named object must carry a Text; labels of
    // the other kind go through Mesh.
    engine::Text& Text(const std::string& _name) const {
        return *host->scene.Find("UI/" + _name)->GetComponent<engine::Text>();
    }
    engine::TextMeshLabel& Mesh(const std::string& _name) const {
        return *host->scene.Find("UI/" + _name)->GetComponent<engine::TextMeshLabel>();
    }
};

// Doubled braces stand for literal ones: in {{{0}}} the outer pairs become { and } around Gym. The
// JSON text \\n reaches the label as a backslash and an n, not as a real line break, and both that
// and /n turn into <br>.
TEST_F(Translated, TheFormatPlacesTheTextAndTurnsTypedLineBreaksIntoTags) {
    Load({
        {"Plain", R"("_key": "gym_name")"},
        {"Around", R"("_key": "gym_name", "_format": "< {0} >")"},
        {"Braces", R"("_key": "gym_name", "_format": "{{{0}}} x{0}")"},
        {"Breaks", R"("_key": "Buy", "_format": "{0}\\nnow/nplease")"},
        {"Broken", R"("_key": "Buy", "_format": "{0} {1} {")"},
    });
    EXPECT_EQ(Text("Plain").text, "Gym");
    EXPECT_EQ(Text("Around").text, "< Gym >");
    EXPECT_EQ(Text("Braces").text, "{Gym} xGym");
    EXPECT_EQ(Text("Breaks").text, "Buy<br>now<br>please");
    EXPECT_EQ(Text("Broken").text, "Buy {1} {");  // what the format cannot fill shows as written
}

// Opting out with _changeFont affects the font alone: Kept is still translated. The mesh label
// gets its font from the language too, in place of the designer's.
TEST_F(Translated, LabelsTakeTheLanguagesFontUnlessToldNotTo) {
    Load(
        {
            {"Legacy", R"("_key": "gym_name")"},
            {"Kept", R"("_key": "gym_name", "_changeFont": false)"},
            {"Mesh", R"("_key": "gym_name", "_useTextMesh": true)", R"({"type": "TextMeshLabel", "font": "Designer"})"},
        },
        "ja-JP");
    EXPECT_EQ(Text("Legacy").text, "ジム");
    EXPECT_EQ(Text("Legacy").font, "NotoSansCJK-Regular.ttc#0");
    EXPECT_EQ(Text("Legacy").lineSpacing, 1.2f);  // the designer's: see TranslateMe
    EXPECT_EQ(Text("Kept").text, "ジム");
    EXPECT_EQ(Text("Kept").font, "Designer.ttf");
    EXPECT_EQ(Mesh("Mesh").text, "ジム");
    EXPECT_EQ(Mesh("Mesh").font, "NotoSansCJK-Regular.ttc#0");
}

// No frame runs between ChangeLanguage and the checks, so the labels must be rewritten within the
// call. The format is applied again to the new text, giving [업그레이드]. In French the two kinds of
// label part ways, NotoSans for Text and DejaVuSans for the mesh label, so each must read its own
// entry of the preset.
TEST_F(Translated, ALanguageChangeRetranslatesEveryLabelWithTheNewLanguagesFont) {
    Load({{"Title", R"("_key": "gym_name")"},
          {"Button", R"("_key": "Upgrade", "_format": "[{0}]")"},
          {"Kept", R"("_key": "gym_name", "_changeFont": false)"},
          {"Mesh", R"("_key": "gym_name", "_useTextMesh": true)", R"({"type": "TextMeshLabel", "font": "Designer"})"}},
         "de-DE");
    EXPECT_EQ(Text("Title").text, "Fitnessraum");
    auto& localization = *LocalizationController::Instance;
    localization.ChangeLanguage(LocalizationController::LocalLanguage::KO);
    EXPECT_EQ(Text("Title").text, "헬스장");
    EXPECT_EQ(Text("Button").text, "[업그레이드]");
    EXPECT_EQ(Text("Title").font, "NotoSansCJK-Regular.ttc#1");
    EXPECT_EQ(Mesh("Mesh").font, "NotoSansCJK-Regular.ttc#1");
    EXPECT_EQ(Text("Kept").text, "헬스장");
    EXPECT_EQ(Text("Kept").font, "Designer.ttf");
    // And back to a Latin face.
    localization.ChangeLanguage(LocalizationController::LocalLanguage::FR);
    EXPECT_EQ(Text("Title").text, "Salle de sport");
    EXPECT_EQ(Text("Title").font, "NotoSans-Regular.ttf");
    EXPECT_EQ(Mesh("Mesh").font, "DejaVuSans.ttf");
    EXPECT_EQ(Text("Title").lineSpacing, 1.2f);
}

// The object carries a Text while the component asks for a mesh label. The mismatch is logged with
// the object's path and the Text keeps its font. The key of Missing is misspelled on purpose.
TEST_F(Translated, ALabelOfTheWrongKindIsReportedAndAMissingKeyShowsItself) {
    Load({{"Wrong", R"("_key": "gym_name", "_useTextMesh": true)"}, {"Missing", R"("_key": "gym_nmae")"}});
    EXPECT_TRUE(log->Contains("UI/Wrong: TranslateMe finds no TextMeshLabel on its object"));
    EXPECT_EQ(Text("Wrong").font, "Designer.ttf");
    EXPECT_EQ(Text("Missing").text, "gym_nmae");
}

} // namespace

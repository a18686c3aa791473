// Laying out label text: line breaks, spacing, wrapping, alignment and the faces characters fall back to.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextShaper.h"

namespace {

using engine::TextAlignment;
using render::FontLibrary;
using render::GlyphAtlas;
using render::LayOutText;
using render::TextStyle;

// Lays out short texts and checks the resulting lines, glyph rectangles, chosen faces and atlas
// contents. A FontLibrary gives an ordered chain of faces, FaceFor picks the face for a character,
// and LayOutText places the glyphs in a rectangle and stores their pixels in a GlyphAtlas. Here y
// grows upwards, so later lines have smaller values. The fixture skips its tests when Noto Sans is
// not found; the collection test stands outside it because it must start with no other library
// open.
class TextShaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        chain = fonts.Chain("NotoSans-Regular.ttf", "en");
        if (chain.empty() || chain.front()->name != "NotoSans-Regular.ttf") GTEST_SKIP() << "Noto Sans is not installed";
    }
    render::TextBlock Lay(const std::string& text, TextStyle style, glm::vec2 min = {0.f, 0.f}, glm::vec2 max = {400.f, 400.f}) {
        return LayOutText(text, chain, style, min, max, atlas);
    }

    // Declared before the chain and so destroyed after it, since the chain holds plain pointers
    // obtained from this library.
    FontLibrary fonts;
    // Shared by all layouts of one test made through Lay. Tests that fill or grow an atlas make
    // their own small one.
    GlyphAtlas atlas{512};
    std::vector<const render::FontFace*> chain;
};

TEST_F(TextShaperTest, BreaksLinesAtBrAndNewlinesAndSpacesThemByTheLineSpacing) {
    TextStyle style;
    style.pixelSize = 20.f;
    const auto one = Lay("xx<br>xx\nxx", style);
    ASSERT_EQ(one.lines.size(), 3u);
    ASSERT_EQ(one.glyphs.size(), 6u);
    // Each line has two glyphs, so 0, 2 and 4 are the first of each line. The same letter is
    // compared each time, so the difference is purely the line step.
    const float step = one.glyphs[0].min.y - one.glyphs[2].min.y;
    EXPECT_GT(step, 20.f);
    EXPECT_NEAR(one.glyphs[2].min.y - one.glyphs[4].min.y, step, 1.f);

    style.lineSpacing = 2.f;
    const auto two = Lay("xx<br>xx", style);
    EXPECT_NEAR(two.glyphs[0].min.y - two.glyphs[2].min.y, 2.f * step, 1.5f);
    // The first line stays at the top whatever the spacing.
    EXPECT_FLOAT_EQ(two.glyphs[0].min.y, one.glyphs[0].min.y);
}

TEST_F(TextShaperTest, WrapsLongLinesBetweenWordsAndBetweenCjkCharactersInsideTheWidth) {
    TextStyle style;
    style.pixelSize = 20.f;
    struct Case {
        const char* text;
        float width;
        std::size_t minLines;
    };
    const Case cases[] = {
        {"Candidates dance on the podium here. Every audition brings money.", 200.f, 3},
        {"候选人在这里的舞台上跳舞。每次试镜都会带来金钱和观众。", 200.f, 3},
        {"short", 200.f, 1},
    };
    for (const Case& c : cases) {
        const auto block = Lay(c.text, style, {0.f, 0.f}, {c.width, 400.f});
        EXPECT_GE(block.lines.size(), c.minLines) << c.text;
        EXPECT_LE(block.max.x, c.width + 0.5f) << c.text;
        EXPECT_GE(block.min.x, 0.f) << c.text;
        // The space at a break must be dropped, not carried to the next line.
        for (const auto& line : block.lines) EXPECT_FALSE(!line.empty() && line.front() == U' ') << c.text;
    }
    // Korean breaks between words, as Latin does: the lines joined by spaces give the text back.
    const std::string korean = "당신의 탤런트 스튜디오에 오신 것을 환영합니다! 신인을 스타로 키우는 방법을 알려 드릴게요.";
    for (float width : {150.f, 200.f, 260.f}) {
        const auto ko = Lay(korean, style, {0.f, 0.f}, {width, 400.f});
        std::u32string joined;
        // Gives the text back only if each break fell on a single space and used it up; a split
        // word would come back with an extra space.
        for (const auto& line : ko.lines) joined += (joined.empty() ? U"" : U" ") + line;
        EXPECT_GE(ko.lines.size(), 2u) << width;
        EXPECT_EQ(joined, render::DecodeUtf8(korean)) << width;
    }
    // Closing punctuation and small kana never start a line, whatever the width.
    constexpr std::u32string_view kNeverFirst = U"。、ィョー";
    // Several widths shift where the breaks fall, so that a forbidden character has many chances
    // to land at the start of a line.
    for (float width : {150.f, 170.f, 190.f, 210.f, 230.f, 250.f}) {
        const auto ja = Lay("入口にはもう候補者が並んでいます。オーディション室をタップして購入し、オーディションを始めましょう。",
                            style, {0.f, 0.f}, {width, 400.f});
        for (const auto& line : ja.lines)
            EXPECT_TRUE(line.empty() || kNeverFirst.find(line.front()) == std::u32string_view::npos) << width;
    }
}

TEST_F(TextShaperTest, AlignsTheBlockInTheRectangle) {
    TextStyle style;
    style.pixelSize = 30.f;
    const glm::vec2 min{100.f, 100.f}, max{500.f, 300.f};
    for (const auto alignment : {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
        style.alignment = alignment;
        const auto b = Lay("Hello", style, min, max);
        // Relies on the enum running row by row from UpperLeft = 0: MiddleCenter is 4, giving
        // column 1 and row 1, and LowerRight is 8, giving 2 and 2.
        const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
        // How far the block is from where its alignment puts it: an edge, or the centre.
        const float offX[3] = {b.min.x - min.x, (b.min.x + b.max.x) / 2.f - 300.f, b.max.x - max.x};
        // The upper row compares the block's top with max.y because y grows upwards. The centre is
        // (100 + 300) / 2 = 200, and 300 across.
        const float offY[3] = {b.max.y - max.y, (b.min.y + b.max.y) / 2.f - 200.f, b.min.y - min.y};
        EXPECT_NEAR(offX[column], 0.f, 1.f) << static_cast<int>(alignment);
        EXPECT_NEAR(offY[row], 0.f, 1.f) << static_cast<int>(alignment);
    }
}

TEST_F(TextShaperTest, CharactersFallBackToAFaceThatHasThemWithTheLanguagesCjkFaceFirst) {
    EXPECT_EQ(FontLibrary::FaceFor(chain, U'A')->name, "NotoSans-Regular.ttf");
    const auto* han = FontLibrary::FaceFor(chain, U'试');
    ASSERT_NE(han, nullptr);
    EXPECT_TRUE(han->HasGlyph(U'试'));

    struct Case {
        const char* language;
        const char* face;
    };
    // The number after # picks one face within the collection file. This character is a single
    // code point shared by the languages, so the face found shows which one the chain puts first.
    // The capitals in "KO" must make no difference, and "zh-TW" must not end up with the face of
    // "zh".
    for (const Case c : {Case{"zh", "NotoSansCJK-Regular.ttc#2"}, Case{"ja", "NotoSansCJK-Regular.ttc#0"},
                         Case{"KO", "NotoSansCJK-Regular.ttc#1"}, Case{"zh-TW", "NotoSansCJK-Regular.ttc#3"}}) {
        const auto langChain = fonts.Chain("NotoSans-Regular.ttf", c.language);
        const auto* face = FontLibrary::FaceFor(langChain, U'直');
        ASSERT_NE(face, nullptr) << c.language;
        EXPECT_EQ(face->name, c.face) << c.language;
    }
    // A font that is not there, or a face a collection lacks, leaves the default chain.
    EXPECT_EQ(fonts.Find("NoSuchFont.ttf"), nullptr);
    EXPECT_EQ(fonts.Find("NotoSansCJK-Regular.ttc#99"), nullptr);
    // The file name is a real font, but a path leading out of the folder must find nothing.
    EXPECT_EQ(fonts.Find("../NotoSans-Regular.ttf"), nullptr);
    EXPECT_EQ(fonts.Chain("NoSuchFont.ttf", "en").front()->name, "NotoSans-Regular.ttf");
}

// On Linux this file lists what the process has mapped, with paths, so an opened collection shows
// up by name. If it cannot be read the text is empty and the answer is false.
bool CjkCollectionMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return all.find("NotoSansCJK") != std::string::npos;
}

TEST(FontLibraryTest, OpensTheCjkCollectionOnlyForATextTheLatinFacesCannotDraw) {
    FontLibrary fonts;
    if (!fonts.Find("NotoSans-Regular.ttf") || fonts.Locate("NotoSansCJK-Regular.ttc").empty())
        GTEST_SKIP() << "Noto Sans and its CJK collection are not both installed";
    // A collection mapped by something else would make the later check fail for the wrong reason,
    // so the test stops here. It also shows that Locate found the file without mapping it.
    ASSERT_FALSE(CjkCollectionMapped()) << "another library is still open";
    const auto isCjk = [](const render::FontFace* f) { return f->name.find("CJK") != std::string::npos; };
    for (const char* latin : {"Buy the gym: 1.5K", "Привет, студия", "Café Müller <br> 100 %", ""}) {
        const auto& chain = fonts.ChainFor("NotoSans-Regular.ttf", "zh", latin);
        ASSERT_FALSE(chain.empty()) << latin;
        EXPECT_EQ(chain.front()->name, "NotoSans-Regular.ttf") << latin;
        EXPECT_TRUE(std::none_of(chain.begin(), chain.end(), isCjk)) << latin;
    }
    EXPECT_FALSE(CjkCollectionMapped());

    // Han characters, a broken sequence: the whole chain, the language's own face first.
    const auto& han = fonts.ChainFor("NotoSans-Regular.ttf", "ja", "直 1.5K");
    ASSERT_NE(FontLibrary::FaceFor(han, U'直'), nullptr);
    EXPECT_EQ(FontLibrary::FaceFor(han, U'直')->name, "NotoSansCJK-Regular.ttc#0");
    EXPECT_EQ(FontLibrary::FaceFor(han, U'K')->name, "NotoSans-Regular.ttf");
    EXPECT_TRUE(CjkCollectionMapped());
    // The text ends in a lead byte with nothing after it, and the language is English, so it is
    // the text that brings in the CJK faces.
    EXPECT_TRUE(std::any_of(fonts.ChainFor("", "en", "a\xC3").begin(), fonts.ChainFor("", "en", "a\xC3").end(), isCjk));
}

TEST_F(TextShaperTest, BrokenUtf8AndOddSizesLayOutWithoutFailing) {
    // The two bytes carry the bits of 0x03 and 0x29: 3 * 64 + 41 = 233, which is é.
    EXPECT_EQ(render::DecodeUtf8("a\xC3\xA9"), U"aé");
    EXPECT_EQ(render::DecodeUtf8("a\xC3"), U"a\uFFFD");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(render::DecodeUtf8("\xFF" "b"), U"\uFFFDb");
    // These bytes would decode to U+D800, which UTF-8 does not allow; each of the three is
    // replaced separately.
    EXPECT_EQ(render::DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a lone surrogate
    TextStyle style;
    // Only the absence of an exception is required here; what the block holds for such sizes is
    // left open.
    for (float size : {0.f, -5.f, std::numeric_limits<float>::quiet_NaN(), 1e9f}) {
        style.pixelSize = size;
        EXPECT_NO_THROW(Lay("Hi", style)) << size;
    }
}

TEST_F(TextShaperTest, AFullAtlasIsReportedNotOverdrawn) {
    GlyphAtlas tiny(64);
    TextStyle style;
    style.pixelSize = 40.f;
    const auto block = LayOutText("ABCDEFGHIJ", chain, style, {0.f, 0.f}, {1000.f, 100.f}, tiny);
    EXPECT_TRUE(block.atlasFull);
    tiny.Clear();
    style.pixelSize = 10.f;
    // The flag belongs to one layout and not to the atlas: after Clear, two small letters fit and
    // it is false again.
    EXPECT_FALSE(LayOutText("AB", chain, style, {0.f, 0.f}, {1000.f, 100.f}, tiny).atlasFull);
}

TEST_F(TextShaperTest, AGrownAtlasKeepsItsGlyphsWhereTheyWereAndHoldsWhatDidNotFit) {
    GlyphAtlas small(64);
    TextStyle style;
    style.pixelSize = 20.f;
    const auto first = LayOutText("AB", chain, style, {0.f, 0.f}, {1000.f, 100.f}, small);
    ASSERT_FALSE(first.atlasFull);
    std::vector<std::uint8_t> before;
    // Copies each glyph's pixels row by row. The row length is the atlas side, 64 here and 128 in
    // the second copy after growing, so the same glyph lies at different offsets in the buffer.
    for (const auto& g : first.glyphs)
        for (int y = 0; y < g.atlasH; ++y)
            for (int x = 0; x < g.atlasW; ++x) before.push_back(small.Pixels()[(g.atlasY + y) * 64 + g.atlasX + x]);

    style.pixelSize = 40.f;
    ASSERT_TRUE(LayOutText("ABCDEFGHIJ", chain, style, {0.f, 0.f}, {1000.f, 100.f}, small).atlasFull);
    ASSERT_TRUE(small.Grow(128));
    // Growing to the size it already has is refused and must leave the atlas as it is.
    EXPECT_FALSE(small.Grow(128));
    EXPECT_EQ(small.Size(), 128);
    EXPECT_EQ(small.DirtyRows(), std::make_pair(0, 128));  // all of it goes up again
    style.pixelSize = 20.f;
    const auto again = LayOutText("AB", chain, style, {0.f, 0.f}, {1000.f, 100.f}, small);
    std::vector<std::uint8_t> after;
    for (const auto& g : again.glyphs)
        for (int y = 0; y < g.atlasH; ++y)
            for (int x = 0; x < g.atlasW; ++x) after.push_back(small.Pixels()[(g.atlasY + y) * 128 + g.atlasX + x]);
    EXPECT_EQ(after, before);
    // Two blank copies would also be equal, so at least one pixel has to be non-zero.
    EXPECT_NE(std::count(after.begin(), after.end(), 0), static_cast<std::ptrdiff_t>(after.size()));
    style.pixelSize = 40.f;
    // Marks everything as sent. Without this the range would still cover all 128 rows from
    // growing, and the check for a smaller one would fail.
    small.Uploaded();
    EXPECT_FALSE(LayOutText("ABCDEF", chain, style, {0.f, 0.f}, {1000.f, 100.f}, small).atlasFull);
    const auto [firstRow, endRow] = small.DirtyRows();
    EXPECT_LT(firstRow, endRow);  // only the new glyphs' rows
    EXPECT_LT(endRow - firstRow, 128);
}

} // namespace

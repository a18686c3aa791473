// The interface drawn into an offscreen framebuffer: panels, labels in Latin and CJK faces, fills and
// the pressed look, checked by their pixels. Skips where no GL 3.3 context can be made.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <SDL.h>
#include <stb/stb_image_write.h>
#include <unistd.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "render/ui/UiRenderer.h"

namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the reference canvas

struct Pixel {
    int r, g, b, a;
};

class GlContext {
public:
    static GlContext& Get() {
        static GlContext context;
        return context;
    }
    bool ok = false;
    std::string why;

private:
    GlContext() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            why = SDL_GetError();
            return;
        }
        ok = true;
    }
    ~GlContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

class UiRendererTest : public test::UiFixture {
protected:
    void SetUp() override {
        if (!GlContext::Get().ok) GTEST_SKIP() << "no GL 3.3 context: " << GlContext::Get().why;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        std::string error;
        ASSERT_TRUE(renderer.Init(TS_DATA_DIR, error)) << error;
        host->input.SetScreenSize(kW, kH);
    }
    void TearDown() override {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteRenderbuffers(1, &color_);
    }

    void Draw(const std::string& language = "en") {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kW, kH);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Draw(host->scene, 0, 0, kW, kH, language);
        pixels_.assign(kW * kH * 4, 0);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    Pixel At(int x, int y) const {
        const unsigned char* p = &pixels_[(static_cast<std::size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    struct Box {
        int x0, y0, x1, y1;
        bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };
    // Lit pixels (any channel above a dark grey) inside a box, and outside all of them.
    int LitIn(Box box) const { return Lit([&](int x, int y) { return box.Holds(x, y); }); }
    int LitOutside(std::initializer_list<Box> boxes) const {
        return Lit([&](int x, int y) {
            for (const Box& b : boxes)
                if (b.Holds(x, y)) return false;
            return true;
        });
    }
    template <class Where>
    int Lit(Where where) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Pixel p = At(x, y);
                n += std::max({p.r, p.g, p.b}) > 60 && where(x, y);
            }
        return n;
    }
    // The lit pattern of a rectangle, for comparing two glyphs drawn the same size.
    std::vector<bool> Mask(int x0, int y0, int x1, int y1) const {
        std::vector<bool> m;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m.push_back(At(x, y).r > 100);
        return m;
    }

    render::UiRenderer renderer;
    std::vector<unsigned char> pixels_;
    GLuint fbo_ = 0, color_ = 0;
};

// Canvas units are four screen pixels here. A label of 400 x 200 units at anchored (x, y) covers
// screen x from 135 + x/4 - 50 to + 100, y from 240 + y/4 - 25 to + 50.
std::string Label(int id, const char* name, const char* type, const char* text, int x, int y, const char* extra = "") {
    return std::string(R"({"id": )") + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200], "anchoredPosition": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(]},
        {"type": ")" + type + R"(", "text": ")" + text + R"(", "fontSize": 120, "alignment": "MiddleCenter", "color": [1, 1, 1, 1])" +
           extra + "}]}";
}

TEST_F(UiRendererTest, LabelsDrawInsideTheirRectanglesAndCjkCharactersComeFromACjkFace) {
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
         Label(2, "Hi", "Text", "Hi", 0, 400) + "," + Label(3, "Han", "TextMeshLabel", "试", 0, -200) + "," +
         Label(4, "Missing", "TextMeshLabel", "\uE000", 0, -600) + "]}]}");
    Frames(1);
    Draw("zh");

    const Box hi{85, 315, 185, 365}, hanRect{85, 165, 185, 215}, boxRect{85, 65, 185, 115};
    EXPECT_GT(LitIn(hi), 100);
    EXPECT_GT(LitIn(hanRect), 100);
    EXPECT_GT(LitIn(boxRect), 0);
    EXPECT_EQ(LitOutside({hi, hanRect, boxRect}), 0);

    // The Han character is drawn from a face that has it, not as the box of a missing character.
    const auto han = Mask(85, 165, 185, 215);
    const auto box = Mask(85, 65, 185, 115);
    int differ = 0;
    for (std::size_t i = 0; i < han.size(); ++i) differ += han[i] != box[i];
    EXPECT_GT(differ, 150);
}

TEST_F(UiRendererTest, PanelsFillTheirRectanglesWithRoundedCornersAndRadialFillsSweepFromTheirOrigin) {
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Panel", "components": [
        {"type": "RectTransform", "sizeDelta": [800, 400], "anchoredPosition": [0, 400]},
        {"type": "Image", "color": [0, 0, 1, 1]}]},
      {"id": 3, "name": "Ring", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 400], "anchoredPosition": [0, -400]},
        {"type": "Image", "color": [0, 1, 0, 1], "imageType": "Filled", "fillMethod": "Radial360",
         "fillOrigin": 0, "fillAmount": 0.25}]}]}]})");
    Frames(1);
    Draw();
    // The panel: 200 x 100 pixels centred at (135, 340).
    EXPECT_GT(At(135, 340).b, 200);
    EXPECT_GT(At(40, 300).b, 200);   // near a side
    EXPECT_LT(At(36, 291).b, 100);   // the very corner is cut round
    EXPECT_LT(At(135, 395).b, 10);   // above it
    // The ring: 100 x 100 centred at (135, 140); a quarter from the bottom, clockwise, is the lower left.
    EXPECT_GT(At(110, 115).g, 200);
    EXPECT_LT(At(160, 165).g, 10);
    EXPECT_LT(At(110, 165).g, 10);
    EXPECT_LT(At(160, 115).g, 10);
}

TEST_F(UiRendererTest, AnElementTurnedAboutZIsDrawnTurnedAboutItsPivotWithItsChildren) {
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Bar", "rotation": [0, 0, 90], "components": [
        {"type": "RectTransform", "sizeDelta": [400, 80], "pivot": [0, 0.5]},
        {"type": "Image", "color": [1, 0, 0, 1]}], "children": [
        {"id": 3, "name": "Tip", "components": [
          {"type": "RectTransform", "sizeDelta": [40, 40], "anchorMin": [1, 0.5], "anchorMax": [1, 0.5]},
          {"type": "Image", "color": [0, 1, 0, 1]}]}]}]}]})");
    Frames(1);
    Draw();
    // Unturned, the bar would run 100 pixels right from the centre (135, 240); turned, it runs up.
    EXPECT_GT(At(135, 300).r, 200);
    EXPECT_LT(At(200, 240).r, 10);
    EXPECT_GT(At(135, 340).g, 200);  // its child went round with it, to the bar's far end
    EXPECT_LT(At(235, 240).g, 10);
}

TEST_F(UiRendererTest, WhatReachesIntoTheScreenFromOffItIsDrawnThere) {
    // A panel half above the top edge, and a bar that lies wholly off the left edge until its turn about
    // its right end swings it down into the screen.
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Half", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 400], "anchoredPosition": [0, 960]},
        {"type": "Image", "color": [0, 0, 1, 1]}]},
      {"id": 3, "name": "Swung", "rotation": [0, 0, 90], "components": [
        {"type": "RectTransform", "sizeDelta": [800, 160], "pivot": [1, 0.5], "anchoredPosition": [-560, 0]},
        {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})");
    Frames(1);
    Draw();
    EXPECT_GT(At(135, 460).b, 200);  // the half on the screen, y from 430 to 480
    EXPECT_LT(At(135, 420).b, 10);
    // Turned, the bar runs down from (-5, 240), 40 pixels wide: x from -25 to 15 on the screen's left.
    EXPECT_GT(At(8, 140).r, 200);
    EXPECT_LT(At(8, 260).r, 10);
}

TEST_F(UiRendererTest, AHeldButtonLooksPressedAndALiftedOneDoesNot) {
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Buy", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200]},
        {"type": "Image", "color": [1, 0.5, 0, 1]}, {"type": "Button"}]}]}]})");
    Frames(1);
    Draw();
    const Pixel up = At(135, 240);
    host->input.QueueFingerDown(0, {135.f, 240.f});
    Frames(1);
    Draw();
    const Pixel down = At(135, 240);
    EXPECT_LT(down.r, up.r - 20);
    host->input.QueueFingerUp(0);
    Frames(2);
    Draw();
    EXPECT_EQ(At(135, 240).r, up.r);

    // A finger that went down beside the button and slid onto it does not press it.
    host->input.QueueFingerDown(1, {20.f, 20.f});
    Frames(1);
    Draw();
    host->input.QueueFingerMove(1, {135.f, 240.f});
    Frames(1);
    Draw();
    EXPECT_EQ(At(135, 240).r, up.r);
}

// A 64 x 64 picture: a red frame 16 pixels wide round a blue middle.
void WriteFramedPicture(const std::filesystem::path& file) {
    std::vector<unsigned char> pixels(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool frame = x < 16 || y < 16 || x >= 48 || y >= 48;
            unsigned char* p = &pixels[(y * 64 + x) * 4];
            p[0] = frame ? 255 : 0;
            p[1] = 0;
            p[2] = frame ? 0 : 255;
        }
    stbi_write_png(file.c_str(), 64, 64, 4, pixels.data(), 64 * 4);
}

TEST_F(UiRendererTest, PicturesKeepTheEdgesOfTheirBorderFileAndMirrorUnderANegativeScale) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("ui-sprites-" + std::to_string(::getpid()));
    fs::create_directories(dir / "UI");
    WriteFramedPicture(dir / "UI" / "Framed.png");
    std::ofstream(dir / "UI" / "Framed.json") << R"({"border": [16, 16, 16, 16]})";
    WriteFramedPicture(dir / "UI" / "Broken.png");
    {
        // Red on the left half, blue on the right.
        std::vector<unsigned char> pixels(8 * 8 * 4, 255);
        for (int i = 0; i < 64; ++i) {
            pixels[i * 4 + 0] = (i % 8) < 4 ? 255 : 0;
            pixels[i * 4 + 1] = 0;
            pixels[i * 4 + 2] = (i % 8) < 4 ? 0 : 255;
        }
        stbi_write_png((dir / "UI" / "Halves.png").c_str(), 8, 8, 4, pixels.data(), 8 * 4);
    }
    std::ofstream(dir / "UI" / "Broken.json") << R"({"border": [16, 16, 99, 16]})";
    host->sprites.SetRoot(dir.string());
    // Both 1000 x 400 units: 250 x 100 pixels, with 16 units of edge = 4 pixels when kept.
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Framed", "components": [
        {"type": "RectTransform", "sizeDelta": [1000, 400], "anchoredPosition": [0, 400]},
        {"type": "Image", "sprite": "UI/Framed"}]},
      {"id": 3, "name": "Broken", "components": [
        {"type": "RectTransform", "sizeDelta": [1000, 400], "anchoredPosition": [0, -400]},
        {"type": "Image", "sprite": "UI/Broken"}]},
      {"id": 4, "name": "Mirrored", "scale": [-1, 1, 1], "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200], "anchoredPosition": [0, -750]},
        {"type": "Image", "sprite": "UI/Halves"}]}]}]})");
    Frames(1);
    Draw();
    fs::remove_all(dir);
    // Framed: x from 10 to 260, y from 290 to 390.
    EXPECT_GT(At(11, 340).r, 200);   // inside the kept edge
    EXPECT_GT(At(20, 340).b, 200);   // past it, the middle
    EXPECT_GT(At(135, 388).r, 200);
    EXPECT_GT(At(135, 380).b, 200);
    // Broken: stretched whole, its edge a quarter of the width (62 pixels) wide; y from 90 to 190.
    EXPECT_GT(At(40, 140).r, 200);
    // Mirrored: x from 85 to 185 around y 52, blue now on the left.
    EXPECT_GT(At(100, 52).b, 200);
    EXPECT_GT(At(170, 52).r, 200);
    int named = 0;
    for (const auto& line : log->lines)
        named += line.find("Broken.json") != std::string::npos && line.find("border") != std::string::npos;
    EXPECT_EQ(named, 1);
}

TEST_F(UiRendererTest, AMissingSpriteIsDrawnAsAShapeAndLoggedOnce) {
    Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": 2, "name": "Icon", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 400]},
        {"type": "Image", "sprite": "UI/NoSuchPicture", "color": [1, 1, 1, 1]}]}]}]})");
    Frames(1);
    Draw();
    Draw();
    EXPECT_GT(At(135, 240).r, 200);
    int lines = 0;
    for (const auto& line : log->lines) lines += line.find("UI/NoSuchPicture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace

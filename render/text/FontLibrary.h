#pragma once
// The fonts labels ask for by name, loaded from the system's font folders with stb_truetype, and the
// chain of faces a character falls back through when the asked font lacks it.
//
// Names: a file name ("NotoSans-Regular.ttf"), or a face of a collection ("NotoSansCJK-Regular.ttc#2").
// CJK faces of the Noto collection: 0 Japanese, 1 Korean, 2 simplified Chinese, 3 traditional Chinese.
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

namespace render {

// A font file's bytes, mapped from the disk (read whole when it cannot be mapped): a collection's
// pages come in only as its glyphs are asked for.
class FontFile {
public:
    // Null when the file cannot be read or is empty.
    static std::shared_ptr<const FontFile> Open(const std::string& path);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    const unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    FontFile() = default;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

// One face of a font file.
struct FontFace {
    std::string name;
    std::shared_ptr<const FontFile> bytes;  // shared by the faces of one collection
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units

    bool HasGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) != 0; }
    float ScaleForEm(float pixels) const { return stbtt_ScaleForMappingEmToPixels(&info, pixels); }
};

// The CJK face a language prefers: "zh"/"CH" simplified Chinese, "zh-TW" traditional, "ja"/"JP", "ko"/"KO";
// -1 for any other language (then Chinese is tried first).
int CjkFaceForLanguage(std::string_view language);

class FontLibrary {
public:
    // Folders searched, in order, for a font file by name (also in their subfolders).
    explicit FontLibrary(std::vector<std::string> folders = DefaultFolders());
    static std::vector<std::string> DefaultFolders();

    // The face of that name, or null when no such file (or face) is found; looked up once per name.
    const FontFace* Find(const std::string& name);
    // The faces to try for one label, in order: its own font, the Latin faces, then the CJK faces with
    // the language's first. Faces that cannot be found are left out.
    std::vector<const FontFace*> Chain(const std::string& font, std::string_view language);
    // The chain for one text: its own font and the Latin faces when they have every character of it,
    // so the CJK collection is opened only once a text needs it; the whole chain otherwise.
    const std::vector<const FontFace*>& ChainFor(const std::string& font, std::string_view language, std::string_view text);
    // The first face of the chain that has the character; the chain's first face when none has it
    // (it draws its "missing" box), null when the chain is empty.
    static const FontFace* FaceFor(const std::vector<const FontFace*>& chain, char32_t codepoint);

    // Where a font file name is found; empty when nowhere.
    std::string Locate(const std::string& fileName) const;

private:
    std::vector<std::string> folders_;
    std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces_;  // null: looked for, not found
    struct LatinChain {
        std::vector<const FontFace*> faces;
        std::bitset<128> ascii;  // the characters below 128 that some face of it has
    };
    const LatinChain& LatinFaces(const std::string& font);
    static bool Covers(const LatinChain& latin, std::string_view text);

    std::map<std::string, std::shared_ptr<const FontFile>, std::less<>> files_;
    std::map<std::string, std::vector<const FontFace*>, std::less<>> chains_;
    std::map<std::string, LatinChain, std::less<>> latinChains_;
};

} // namespace render

#include "render/text/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace render {

namespace {

constexpr const char* kLatinFaces[] = {"NotoSans-Regular.ttf", "DejaVuSans.ttf"};
constexpr const char* kCjkCollection = "NotoSansCJK-Regular.ttc";
constexpr int kCjkFaceCount = 4;
constexpr int kSimplifiedChinese = 2;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::shared_ptr<const std::vector<unsigned char>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes->empty()) return nullptr;
    return bytes;
}

} // namespace

int CjkFaceForLanguage(std::string_view language) {
    const std::string l = Lower(language);
    const auto starts = [&](std::string_view p) { return l.rfind(p, 0) == 0; };
    if (starts("ja") || l == "jp" || l == "japanese") return 0;
    if (starts("ko") || l == "korean") return 1;
    if (l == "zh-tw" || l == "zh-hk" || l == "zh-mo" || starts("zh-hant") || starts("zh_tw") || starts("zh_hk")) return 3;
    if (starts("zh") || l == "ch" || l == "chinese") return kSimplifiedChinese;
    return -1;
}

std::vector<std::string> FontLibrary::DefaultFolders() { return {"/usr/share/fonts", "/usr/local/share/fonts"}; }

FontLibrary::FontLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::string FontLibrary::Locate(const std::string& fileName) const {
    namespace fs = std::filesystem;
    if (fileName.empty() || fileName.find('/') != std::string::npos) return {};
    for (const auto& folder : folders_) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(folder) / fileName, ec)) return (fs::path(folder) / fileName).string();
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}

const FontFace* FontLibrary::Find(const std::string& name) {
    if (auto it = faces_.find(name); it != faces_.end()) return it->second.get();
    auto& slot = faces_[name];

    std::string file = name;
    int index = 0;
    if (const auto hash = name.rfind('#'); hash != std::string::npos) {
        file = name.substr(0, hash);
        const char* first = name.data() + hash + 1;
        const char* last = name.data() + name.size();
        if (std::from_chars(first, last, index).ptr != last || index < 0) return nullptr;
    }

    auto& bytes = files_[file];
    if (!bytes) {
        const std::string path = Locate(file);
        if (!path.empty()) bytes = ReadFile(path);
        if (!bytes) return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), index);
    if (offset < 0) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->name = name;
    face->bytes = bytes;
    if (!stbtt_InitFont(&face->info, bytes->data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    slot = std::move(face);
    return slot.get();
}

std::vector<const FontFace*> FontLibrary::Chain(const std::string& font, std::string_view language) {
    const std::string key = font + '\n' + std::string(language);
    if (auto it = chains_.find(key); it != chains_.end()) return it->second;

    std::vector<std::string> names;
    if (!font.empty()) names.push_back(font);
    for (const char* latin : kLatinFaces) names.emplace_back(latin);
    // Han characters differ in shape between the languages, so the language's own face goes first.
    const int preferred = CjkFaceForLanguage(language);
    const int first = preferred >= 0 ? preferred : kSimplifiedChinese;
    names.push_back(std::string(kCjkCollection) + '#' + std::to_string(first));
    for (int face = 0; face < kCjkFaceCount; ++face)
        if (face != first) names.push_back(std::string(kCjkCollection) + '#' + std::to_string(face));

    std::vector<const FontFace*> chain;
    for (const auto& name : names)
        if (const FontFace* face = Find(name); face && std::find(chain.begin(), chain.end(), face) == chain.end())
            chain.push_back(face);
    chains_.emplace(key, chain);
    return chain;
}

const FontFace* FontLibrary::FaceFor(const std::vector<const FontFace*>& chain, char32_t codepoint) {
    for (const FontFace* face : chain)
        if (face->HasGlyph(codepoint)) return face;
    return chain.empty() ? nullptr : chain.front();
}

} // namespace render

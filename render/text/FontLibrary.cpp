/*
 * Finds font files in a list of folders, loads them into memory and decides which faces draw a
 * text, in order of preference. ChainFor first tries the Latin faces alone and builds the longer
 * chain with the CJK faces only when they cannot draw the whole text; FaceFor then picks a face
 * per character. Files, faces and both kinds of chain are cached in the library, which owns the
 * faces, so the plain pointers in the chains are good only while it lives.
 */
#include "render/text/FontLibrary.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/text/Ascii.h"
#include "render/text/TextShaper.h"

namespace render {

namespace {

constexpr const char* kLatinFaces[] = {"NotoSans-Regular.ttf", "DejaVuSans.ttf"};
constexpr const char* kCjkCollection = "NotoSansCJK-Regular.ttc";
constexpr int kCjkFaceCount = 4;
// Index of a face inside the collection, in the numbering CjkFaceForLanguage returns: 0 Japanese,
// 1 Korean, 2 Simplified and 3 Traditional Chinese.
constexpr int kSimplifiedChinese = 2;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), engine::ToAsciiLower);
    return out;
}

} // namespace

// Maps the file, or reads it into a malloc buffer when mapping fails. Returns null if the file
// cannot be opened, is empty or is not read in full. The mapping outlives the descriptor, so
// closing it at the end is fine.
std::shared_ptr<const FontFile> FontFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::shared_ptr<FontFile> file(new FontFile());
    struct stat st{};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        file->size_ = static_cast<std::size_t>(st.st_size);
        void* p = mmap(nullptr, file->size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            file->data_ = static_cast<const unsigned char*>(p);
            file->mapped_ = true;
        } else if (auto* bytes = static_cast<unsigned char*>(std::malloc(file->size_))) {
            std::size_t got = 0;
            while (got < file->size_) {
                const ssize_t n = ::read(fd, bytes + got, file->size_ - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            file->data_ = bytes;
            if (got < file->size_) file->size_ = 0;  // cut short while read: not a font to trust
        }
    }
    ::close(fd);
    // A short read has set size_ to 0 but kept data_, so the destructor still frees the buffer.
    if (!file->data_ || file->size_ == 0) return nullptr;
    return file;
}

// mapped_ records how the bytes were obtained, since each way needs its own release; munmap also
// needs size_ unchanged.
FontFile::~FontFile() {
    if (mapped_)
        munmap(const_cast<unsigned char*>(data_), size_);
    else
        std::free(const_cast<unsigned char*>(data_));
}

// Ignores ASCII case and returns -1 for languages without a CJK face of their own, such as "en".
int CjkFaceForLanguage(std::string_view language) {
    const std::string l = Lower(language);
    const auto starts = [&](std::string_view p) { return l.rfind(p, 0) == 0; };
    if (starts("ja") || l == "jp" || l == "japanese") return 0;
    if (starts("ko") || l == "korean") return 1;
    // Must come before the general "zh" test, which would also match these: "zh-Hant-TW" gives 3
    // here, while "zh-CN" falls through to 2.
    if (l == "zh-tw" || l == "zh-hk" || l == "zh-mo" || starts("zh-hant") || starts("zh_tw") || starts("zh_hk")) return 3;
    if (starts("zh") || l == "ch" || l == "chinese") return kSimplifiedChinese;
    return -1;
}

std::vector<std::string> FontLibrary::DefaultFolders() { return {"/usr/share/fonts", "/usr/local/share/fonts"}; }

FontLibrary::FontLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::string FontLibrary::Locate(const std::string& fileName) const {
    namespace fs = std::filesystem;
    // Only bare file names are looked up; an empty name or one with a slash finds nothing.
    if (fileName.empty() || fileName.find('/') != std::string::npos) return {};
    for (const auto& folder : folders_) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(folder) / fileName, ec)) return (fs::path(folder) / fileName).string();
        // A folder that is missing or cannot be read sets ec, which ends the walk without throwing
        // and moves on to the next folder.
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}

const FontFace* FontLibrary::Find(const std::string& name) {
    if (auto it = faces_.find(name); it != faces_.end()) return it->second.get();
    // The empty slot is stored before loading, so a name that fails stays cached as null and is
    // not searched for again.
    auto& slot = faces_[name];

    std::string file = name;
    int index = 0;
    // "NotoSansCJK-Regular.ttc#2" means face 2 of that file; without a '#' the index is 0.
    // Trailing characters or a negative number make the name invalid.
    if (const auto hash = name.rfind('#'); hash != std::string::npos) {
        file = name.substr(0, hash);
        const char* first = name.data() + hash + 1;
        const char* last = name.data() + name.size();
        if (std::from_chars(first, last, index).ptr != last || index < 0) return nullptr;
    }

    // Faces of one collection share a single loaded file.
    auto& bytes = files_[file];
    if (!bytes) {
        const std::string path = Locate(file);
        if (!path.empty()) bytes = FontFile::Open(path);
        if (!bytes) return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes->Data(), index);
    if (offset < 0) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->name = name;
    // The stb font info points into these bytes, so the face holds a share of them for as long as
    // it exists.
    face->bytes = bytes;
    if (!stbtt_InitFont(&face->info, bytes->Data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    slot = std::move(face);
    return slot.get();
}

std::vector<const FontFace*> FontLibrary::Chain(const std::string& font, std::string_view language) {
    // The line break keeps the two parts apart; plain joining would give "ab" with "c" and "a"
    // with "bc" the same key.
    const std::string key = font + '\n' + std::string(language);
    if (auto it = chains_.find(key); it != chains_.end()) return it->second;

    std::vector<std::string> names;
    if (!font.empty()) names.push_back(font);
    for (const char* latin : kLatinFaces) names.emplace_back(latin);
    // Han characters differ in shape between the languages, so the language's own face goes first.
    const int preferred = CjkFaceForLanguage(language);
    const int first = preferred >= 0 ? preferred : kSimplifiedChinese;
    names.push_back(std::string(kCjkCollection) + '#' + std::to_string(first));
    // The other CJK faces follow as fallbacks: Korean gives the order 1, 0, 2, 3.
    for (int face = 0; face < kCjkFaceCount; ++face)
        if (face != first) names.push_back(std::string(kCjkCollection) + '#' + std::to_string(face));

    std::vector<const FontFace*> chain;
    // Fonts that cannot be loaded are left out, and a requested font that is also a default Latin
    // face appears once, at its earlier place.
    for (const auto& name : names)
        if (const FontFace* face = Find(name); face && std::find(chain.begin(), chain.end(), face) == chain.end())
            chain.push_back(face);
    chains_.emplace(key, chain);
    return chain;
}

const FontLibrary::LatinChain& FontLibrary::LatinFaces(const std::string& font) {
    if (auto it = latinChains_.find(font); it != latinChains_.end()) return it->second;
    LatinChain latin;
    std::vector<std::string> names;
    if (!font.empty()) names.push_back(font);
    for (const char* name : kLatinFaces) names.emplace_back(name);
    for (const auto& name : names)
        if (const FontFace* face = Find(name); face && std::find(latin.faces.begin(), latin.faces.end(), face) == latin.faces.end())
            latin.faces.push_back(face);
    // Notes for each ASCII character whether at least one face has it, so Covers can test plain
    // text without asking the fonts.
    for (char32_t c = 0; c < 128; ++c)
        for (const FontFace* face : latin.faces)
            if (face->HasGlyph(c)) latin.ascii.set(c);
    return latinChains_.emplace(font, std::move(latin)).first->second;
}

bool FontLibrary::Covers(const LatinChain& latin, std::string_view text) {
    // Without faces even an empty text is not covered, so ChainFor does not return an empty Latin
    // chain.
    if (latin.faces.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20) continue;  // line breaks and tabs are laid out, not drawn
        if (byte < 0x80) {
            if (!latin.ascii.test(byte)) return false;
            continue;
        }
        // One character of UTF-8: its lead byte gives its length; a broken one takes the fallback path.
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        // Refuses a stray continuation byte (length 0) and a character cut off by the end, such as
        // lead byte 0xE4 with one byte after it instead of two.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        const std::u32string decoded = DecodeUtf8(text.substr(i, static_cast<std::size_t>(length)));
        if (decoded.size() != 1 || decoded[0] == U'\uFFFD') return false;
        if (std::none_of(latin.faces.begin(), latin.faces.end(), [&](const FontFace* f) { return f->HasGlyph(decoded[0]); }))
            return false;
        // The loop adds the last step itself: a three-byte character moves i by 2 here and by 1
        // there.
        i += static_cast<std::size_t>(length) - 1;
    }
    return true;
}

const std::vector<const FontFace*>& FontLibrary::ChainFor(const std::string& font, std::string_view language,
                                                          std::string_view text) {
    const LatinChain& latin = LatinFaces(font);
    if (Covers(latin, text)) return latin.faces;
    // Called to fill the cache; it returns a copy, so the stored entry is looked up for the
    // reference. The key must be built exactly as in Chain.
    Chain(font, language);
    return chains_.find(font + '\n' + std::string(language))->second;
}

// The earliest face with the glyph wins. If none has it the first face is returned, so the result
// is null only for an empty chain.
const FontFace* FontLibrary::FaceFor(const std::vector<const FontFace*>& chain, char32_t codepoint) {
    for (const FontFace* face : chain)
        if (face->HasGlyph(codepoint)) return face;
    return chain.empty() ? nullptr : chain.front();
}

} // namespace render

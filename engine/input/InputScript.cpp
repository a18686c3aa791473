#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

} // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& what) {
            throw std::runtime_error(std::string(fileName) + ", line " + std::to_string(lineNo) + ": " + what);
        };
        InputEvent ev;
        const std::string& f = words[0];
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), ev.frame);
        if (ec != std::errc{} || end != f.data() + f.size() || ev.frame < 1) fail("expected a frame number (1 or more), got \"" + f + "\"");
        if (words.size() < 2) fail("expected an event after the frame number");
        const std::string& kind = words[1];
        if (kind == "key") {
            if (words.size() != 3) fail("expected \"FRAME key K\"");
            auto key = KeyFromName(words[2]);
            if (!key) fail("unknown key \"" + words[2] + "\"");
            ev.kind = InputEvent::Kind::Key;
            ev.key = *key;
        } else if (kind == "pause" || kind == "resume" || kind == "quit") {
            if (words.size() != 2) fail("\"" + kind + "\" takes no arguments");
            ev.kind = kind == "pause" ? InputEvent::Kind::Pause
                      : kind == "resume" ? InputEvent::Kind::Resume
                                         : InputEvent::Kind::Quit;
        } else {
            fail("unknown event \"" + kind + "\"");
        }
        script.events.push_back(ev);
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::vector<InputEvent> InputScript::EventsAt(long frame) const {
    std::vector<InputEvent> out;
    for (const auto& e : events)
        if (e.frame == frame) out.push_back(e);
    return out;
}

} // namespace engine

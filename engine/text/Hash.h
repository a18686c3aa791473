#pragma once
// FNV-1a over a text: small, and the same on every machine and run, for looks and variants that must
// not change from frame to frame.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr std::uint32_t Fnv1a(std::string_view text, std::uint32_t hash = 2166136261u) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

} // namespace engine

#pragma once
// The 32 layers of objects and masks of them. A level may name the unnamed layers.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dusk {

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}
    static constexpr LayerMask all() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    static constexpr LayerMask of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? (1u << layer) : 0u); }
    // A mask of named layers; unknown names add nothing.
    static LayerMask named(std::initializer_list<std::string_view> names);
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits_ & (1u << layer)); }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits_ | o.bits_); }
    constexpr LayerMask operator~() const { return LayerMask(~bits_); }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    std::uint32_t bits_ = 0xffffffffu;
};

class Layers {
public:
    // -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    static const std::string& layerToName(int layer);
    static void setName(int layer, std::string name);
    // The name the engine itself gives a layer (empty for the free ones), whatever a level
    // renamed since.
    static const std::string& builtInName(int layer);
    // Back to the engine's built-in names (tests use this between cases).
    static void reset();

private:
    static std::array<std::string, 32>& names();
};

}  // namespace dusk

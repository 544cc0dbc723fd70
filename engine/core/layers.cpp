/*
 * Keeps one process-wide table of 32 layer names, filled from the built-in list on first use, and
 * turns names into indices and bit masks. Renames change that live table, while the built-in names
 * stay in a constant copy of their own.
 */
#include "engine/core/layers.h"

namespace dusk {

namespace {
std::array<std::string, 32> builtIn() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    // The game's own layers.
    n[8] = "Interact";
    n[9] = "Examine";
    n[10] = "Player";
    return n;
}
}  // namespace

std::array<std::string, 32>& Layers::names() {
    static std::array<std::string, 32> n = builtIn();
    return n;
}

void Layers::reset() { names() = builtIn(); }

const std::string& Layers::builtInName(int layer) {
    static const std::array<std::string, 32> n = builtIn();
    static const std::string empty;
    return layer >= 0 && layer < 32 ? n[layer] : empty;
}

int Layers::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& n = names();
    // The lowest index wins when two layers share a name.
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= 32) return empty;
    return names()[layer];
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[layer] = std::move(name);
}

LayerMask LayerMask::named(std::initializer_list<std::string_view> list) {
    std::uint32_t bits = 0;
    for (auto n : list) {
        int l = Layers::nameToLayer(n);
        // Each known name sets one bit: "Water" (4) and "UI" (5) give 16 | 32 = 48.
        if (l >= 0) bits |= 1u << l;
    }
    return LayerMask(bits);
}

}  // namespace dusk

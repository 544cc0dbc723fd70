#pragma once
// Draws a gfx::Frame with OpenGL 3.3 core: the shadow views of the lights that cast them,
// every camera pass (meshes lit by their nearest lights, with fog, tone mapped and encoded
// as they are drawn), the image effects when any is on, then the overlay. Needs the
// window's GL context to be current for its whole life.
#include "app/window/font_atlas.h"
#include "app/window/render_frame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace dusk::gfx {

struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int culled = 0;           // meshes outside every view
    int occluded = 0;         // meshes of the eye's view left out: they showed nothing last frame
    int shadowViews = 0;      // shadow views drawn this frame (unchanged ones are kept)
    int shadowMapSize = 0;    // pixels along a side of the shadow atlas lights read this frame
    int programs = 0;         // mesh and effect programs made so far
    bool postPass = false;    // whether the full-screen pass ran
    unsigned glError = 0;     // the first GL error of the frame, 0 when there was none
};

class GlRenderer {
public:
    // `font` may be null: text is then skipped. Throws GlError when a shader fails.
    explicit GlRenderer(FontAtlas* font);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(const Frame& frame, glm::ivec2 drawableSize);
    // The window's picture as RGBA8, rows from the top (what was just rendered, before the
    // buffers swap).
    std::vector<std::uint8_t> readPixels(glm::ivec2 size) const;
    const RenderStats& stats() const { return stats_; }
    FontAtlas* font() const { return font_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FontAtlas* font_;
    RenderStats stats_;
};

}  // namespace dusk::gfx

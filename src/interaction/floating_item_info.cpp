#include "src/interaction/floating_item_info.h"

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"

void FloatingItemInfo::reflect(dusk::Reflector<FloatingItemInfo>& r) {
    r.field("ObjectToFollow", &FloatingItemInfo::ObjectToFollow);
    r.field("FloatingIcon", &FloatingItemInfo::FloatingIcon);
    r.field("screenRect", &FloatingItemInfo::screenRect);
    r.field("isObjectOverflowing", &FloatingItemInfo::isObjectOverflowing);
    r.field("isVisible", &FloatingItemInfo::isVisible);
    r.method("SetVisible", &FloatingItemInfo::SetVisible);
}

void FloatingItemInfo::Follow(dusk::GameObject* target) {
    ObjectToFollow = target;
    followed_ = target != nullptr;
}

void FloatingItemInfo::start() {
    const auto& screen = engine().system<dusk::Screen>();
    screenRect = dusk::Rect(0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    FloatingIcon = gameObject().getComponent<dusk::Image>();
}

void FloatingItemInfo::update() {
    dusk::GameObject* target = ObjectToFollow.get();
    if (target) followed_ = true;
    if (!target && followed_) {
        engine().destroy(gameObject());
        return;
    }
    dusk::Image* image = FloatingIcon.get();
    if (!isVisible || !target) {
        if (image) image->setEnabled(false);
        return;
    }
    dusk::RectTransform* rect = image ? &image->rectTransform() : gameObject().getComponent<dusk::RectTransform>();
    // Last frame's position decides: an object out of view keeps its old spot, and the
    // icon shows only while that spot is on the screen.
    if (image) image->setEnabled(!rect || screenRect.contains(rect->position()));
    // Things built of parts (a chair of legs and a seat) show through their parts' renderers.
    auto* renderer = target->getComponentInChildren<dusk::MeshRenderer>();
    isObjectOverflowing = !renderer || !renderer->isVisible();
    if (isObjectOverflowing || !rect) return;
    if (dusk::Camera* cam = dusk::Camera::main(engine())) {
        // Seen-by-a-camera is last frame's news: a point that went behind the eye since
        // would land mirrored on the screen, so it keeps its spot instead.
        const glm::vec3 p = cam->worldToScreenPoint(target->transform().position());
        if (p.z > 0.0f) rect->setPosition({p.x, p.y});
    }
}

/*
 * Blends sampled curves into one value per property and writes the results to objects, and
 * separately sends clip events. Pose::addClip() finds each curve's target through a binding cached
 * in the clip and sums value times weight next to the weight itself. Pose::apply() divides the
 * two, gathers transform channels per object, writes everything and empties the pose for the next
 * use. Targets or properties that cannot be resolved are logged once and skipped, so the other
 * curves still play.
 */
#include "engine/anim/pose.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace dusk {

namespace {

// Tolerance in seconds for event times. It shifts both ends of a span alike, so when one span
// starts where the last ended, an event near the border falls into just one of them.
constexpr float kSlack = 1e-5f;

int channelIndex(std::string_view c) {
    if (c == "x" || c == "r") return 0;
    if (c == "y" || c == "g") return 1;
    if (c == "z" || c == "b") return 2;
    if (c == "w" || c == "a") return 3;
    return -1;
}

// Keyed by path and property but not by reason, so a later, different failure of the same pair
// stays silent. Without the set a broken curve would log every frame.
void reportOnce(const GameObject& o, const std::string& property, const std::string& why) {
    static std::set<std::string> told;
    std::string key = o.path() + "|" + property;
    if (told.insert(key).second)
        Log::instance().warning("Animation: cannot animate '" + property + "' on '" + o.path() + "': " + why);
}

// Transform channels of one object, gathered before writing. Index 0 is position, 1 Euler angles
// and 2 scale; a flag marks a vector already loaded from the transform.
struct TransformWrite {
    glm::vec3 v[3];
    bool set[3] = {false, false, false};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool rotationSet = false;
};

bool writeMaterial(GameObject& o, const std::string& rest, float value) {
    auto* r = o.getComponent<MeshRenderer>();
    if (!r) return false;
    Material& m = r->material();
    size_t dot = rest.rfind('.');
    // "tint.g" sets channel 1 of the color "tint" and keeps its other channels. A name without a
    // channel suffix is set whole as a float.
    int ch = dot == std::string::npos ? -1 : channelIndex(std::string_view(rest).substr(dot + 1));
    if (ch >= 0) {
        std::string prop = rest.substr(0, dot);
        Color c = m.getColor(prop);
        c[ch] = value;
        m.setColor(prop, c);
    } else {
        m.setFloat(rest, value);
    }
    return true;
}

// Takes "Type.field" or "Type.field.channel": "Light.color.g" means component Light, field color,
// element 1. Material properties branch off first, as they are not reflected fields.
void writeField(GameObject& o, const std::string& property, float value) {
    size_t dot = property.find('.');
    if (dot == std::string::npos) return reportOnce(o, property, "unknown property");
    std::string type = property.substr(0, dot), rest = property.substr(dot + 1);
    if (type == "MeshRenderer" && rest.rfind("material.", 0) == 0) {
        if (!writeMaterial(o, rest.substr(9), value)) reportOnce(o, property, "no MeshRenderer");
        return;
    }
    Component* c = o.getComponent(type);
    if (!c) return reportOnce(o, property, "no " + type);
    size_t dot2 = rest.find('.');
    std::string field = rest.substr(0, dot2);
    const FieldInfo* f = c->typeInfo().findField(field);
    if (!f) return reportOnce(o, property, type + " has no field '" + field + "'");
    // A type mismatch ends as a report here, so it does not stop apply() halfway through its
    // writes.
    try {
        if (dot2 == std::string::npos) {
            // Blended values are fractions: a bool needs more than half, so true at weight 0.3
            // against false at 0.7 stays false. Integers round to the nearest, 2.5 to 3.
            if (f->type.kind == Kind::Bool) f->set(c, Value(value > 0.5f));
            else if (f->type.kind == Kind::Int) f->set(c, Value(static_cast<int>(std::lround(value))));
            else f->set(c, Value(value));
            return;
        }
        int ch = channelIndex(std::string_view(rest).substr(dot2 + 1));
        Value cur = f->get(c);
        if (ch < 0 || !cur.isList() || ch >= static_cast<int>(cur.asList().size()))
            return reportOnce(o, property, "no such channel");
        cur.list()[ch] = Value(value);
        f->set(c, cur);
    } catch (const TypeError& e) {
        reportOnce(o, property, e.what());
    }
}

}  // namespace

namespace {
// The curves' targets under `root`, found again only once the scene's objects, names or
// parents changed (or the clip's curves did).
const AnimationClip::Binding& bindingOf(GameObject& root, const AnimationClip& clip) {
    const std::uint64_t at = root.engine().sceneChanges();
    AnimationClip::Binding* b = nullptr;
    // The address alone could match a new object placed where a dead one was, so the weak
    // reference must be alive too.
    for (auto& e : clip.bindings)
        if (e.rootAt == &root && !e.root.expired()) b = &e;
    if (b && b->sceneAt == at && b->targets.size() == clip.curves.size()) return *b;
    if (!b) {
        // Entries of dead roots are dropped only when a new root is bound, which keeps the list
        // from growing. The returned reference points into this list, so use it before binding
        // another root to the clip.
        std::erase_if(clip.bindings, [](const AnimationClip::Binding& e) { return e.root.expired(); });
        b = &clip.bindings.emplace_back();
        b->root = root.weak_from_this();
        b->rootAt = &root;
    }
    b->sceneAt = at;
    b->targets.clear();
    for (auto& curve : clip.curves) b->targets.push_back(curve.path.empty() ? &root : root.findChild(curve.path));
    // False when two curves drive the same property of the same target. The pairwise search is
    // quadratic but runs only when the binding is rebuilt.
    b->distinct = true;
    for (size_t i = 0; i < b->targets.size() && b->distinct; ++i)
        for (size_t j = i + 1; j < b->targets.size() && b->distinct; ++j)
            b->distinct = !(b->targets[i] == b->targets[j] && clip.curves[i].property == clip.curves[j].property);
    return *b;
}
}  // namespace

void Pose::addClip(GameObject& root, const AnimationClip& clip, float t, float weight) {
    const AnimationClip::Binding& binding = bindingOf(root, clip);
    const std::vector<GameObject*>& targets = binding.targets;
    // The first clip of a pose whose curves all drive different things has nothing to add
    // up: each curve is a property of its own.
    const bool fresh = values_.empty() && binding.distinct;
    // Appending without a search is right only if no property repeats; a repeat would leave two
    // sums, and apply() would write both instead of their mean.
    if (fresh) values_.reserve(clip.curves.size());
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationCurve& curve = clip.curves[i];
        GameObject* target = targets[i];
        if (!target) {
            reportOnce(root, curve.path + ":" + curve.property, "no child '" + curve.path + "'");
            continue;
        }
        const float value = curve.evaluate(t);
        if (fresh) values_.push_back(Sum{target, &curve.property, 0.0f + value * weight, 0.0f + weight});
        else add(*target, curve.property, value, weight);
    }
}

// The search starts after the last match and wraps round. When a second clip lists its curves in
// the first one's order, each lookup hits at the first try. An empty list skips the loop, so the
// modulo never sees zero.
void Pose::add(GameObject& target, const std::string& property, float value, float weight) {
    const size_t n = values_.size();
    Sum* s = nullptr;
    for (size_t k = 0; k < n && !s; ++k) {
        Sum& e = values_[(next_ + k) % n];
        if (e.target == &target && *e.property == property) s = &e;
    }
    if (!s) s = &values_.emplace_back(Sum{&target, &property});
    next_ = static_cast<size_t>(s - values_.data()) + 1;
    s->value += value * weight;
    s->weight += weight;
}

void Pose::apply() {
    // writeOf below looks only at the last entry, so an object's sums must be adjacent. std::less
    // gives unrelated pointers a defined order.
    std::sort(values_.begin(), values_.end(), [](const Sum& a, const Sum& b) {
        return a.target != b.target ? std::less<GameObject*>()(a.target, b.target) : *a.property < *b.property;
    });
    // The list is in object order, so each object's writes gather at the back.
    std::vector<std::pair<GameObject*, TransformWrite>> transforms;
    auto writeOf = [&](GameObject* o) -> TransformWrite& {
        if (transforms.empty() || transforms.back().first != o) transforms.emplace_back(o, TransformWrite{});
        return transforms.back().second;
    };
    for (const Sum& sum : values_) {
        if (sum.weight <= 0.0f) continue;
        GameObject* o = sum.target;
        const std::string& p = *sum.property;
        // Values 2 at weight 0.75 and 6 at 0.25 give 3. A property driven by one clip alone gets
        // its full value whatever the weight, with no blend towards the object's current one.
        float v = sum.value / sum.weight;
        int which = p.rfind("localPosition.", 0) == 0 ? 0 : p.rfind("localEulerAngles.", 0) == 0 ? 1
                    : p.rfind("localScale.", 0) == 0                                              ? 2
                                                                                                  : -1;
        if (p.rfind("localRotation.", 0) == 0) {
            // Quaternion curves (from model files): the components blend, then the
            // rotation is made whole again.
            int ch = channelIndex(std::string_view(p).substr(p.find('.') + 1));
            if (ch < 0) {
                reportOnce(*o, p, "unknown axis");
                continue;
            }
            TransformWrite& w = writeOf(o);
            if (!w.rotationSet) {
                // Starting from the current rotation lets components without a curve keep their
                // value.
                w.rotation = o->transform().localRotation();
                w.rotationSet = true;
            }
            // Picked by member name, so the order does not depend on how glm lays out a
            // quaternion.
            float* q[4] = {&w.rotation.x, &w.rotation.y, &w.rotation.z, &w.rotation.w};
            *q[ch] = v;
        } else if (which >= 0) {
            int ch = channelIndex(std::string_view(p).substr(p.find('.') + 1));
            if (ch < 0 || ch > 2) {
                reportOnce(*o, p, "unknown axis");
                continue;
            }
            TransformWrite& w = writeOf(o);
            if (!w.set[which]) {
                Transform& t = o->transform();
                w.v[which] = which == 0 ? t.localPosition() : which == 1 ? t.localEulerAngles() : t.localScale();
                w.set[which] = true;
            }
            w.v[which][ch] = v;
        } else if (p == "active") {
            o->setActive(v > 0.5f);
        } else {
            writeField(*o, p, v);
        }
    }
    for (auto& [o, w] : transforms) {
        Transform& t = o->transform();
        if (w.set[0]) t.setLocalPosition(w.v[0]);
        if (w.set[1]) t.setLocalEulerAngles(w.v[1]);
        // Comes after the Euler write, so quaternion curves win if both exist. Opposite
        // quaternions at equal weight cancel to zero, which cannot be normalized; the rotation is
        // then left alone.
        if (w.rotationSet && glm::dot(w.rotation, w.rotation) > 1e-12f) t.setLocalRotation(glm::normalize(w.rotation));
        if (w.set[2]) t.setLocalScale(w.v[2]);
    }
    values_.clear();
    next_ = 0;
}

void fireClipEvents(GameObject& receiver, const AnimationClip& clip, float from, float to, bool fromStart,
                    WrapMode mode) {
    if (clip.events.empty()) return;
    if (to < from) std::swap(from, to);
    const float len = clip.duration();
    const bool cyclic = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    // A ping-pong cycle is there and back: with length 2, an event at 0.5 is due at 0.5 and 3.5,
    // then at 4.5 and 7.5.
    const float period = mode == WrapMode::PingPong ? 2.0f * len : len;
    // Names and arguments are copied out before any message is sent, so a handler that changes the
    // clip's events cannot disturb the loop.
    std::vector<std::pair<std::string, Value>> due;
    auto consider = [&](float at, const ClipEvent& e) {
        bool after = fromStart ? at >= from - kSlack : at > from + kSlack;
        if (after && at <= to + kSlack) due.emplace_back(e.functionName, e.argument);
    };
    if (!cyclic) {
        for (auto& e : clip.events) consider(e.time, e);
    } else {
        // Only cycles the span touches are tried. For a loop of length 2, the span 3.9 to 4.1
        // covers cycles 1 and 2, and an event at 0 fires through cycle 2, at 4.
        long first = static_cast<long>(std::floor((from - kSlack) / period));
        long last = static_cast<long>(std::floor((to + kSlack) / period));
        for (long k = std::max(first, 0L); k <= last; ++k)
            for (auto& e : clip.events) {
                consider(e.time + static_cast<float>(k) * period, e);
                // An event exactly at the end is its own mirror image and would otherwise fire
                // twice at the turn.
                if (mode == WrapMode::PingPong && e.time < len)
                    consider(2.0f * len - e.time + static_cast<float>(k) * period, e);
            }
    }
    auto keep = receiver.weak_from_this();
    for (auto& [name, arg] : due) {
        // A handler may destroy the receiver, so this is checked before each message and the
        // remaining events are dropped.
        if (keep.expired() || receiver.destroyed()) return;
        receiver.sendMessage(name, arg);
    }
}

}  // namespace dusk

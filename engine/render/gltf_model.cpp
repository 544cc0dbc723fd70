/*
 * Reads binary glTF files into the engine's meshes, skeletons and animation tracks. Both readers
 * load the file, build a Tree of its nodes and pull numbers through readFloats, which hides how
 * they are stored. For a mesh, the tree is walked from its tops and each matching primitive is
 * appended to one shared vertex list, with its own index range and material; the first skin met
 * supplies the bones. Bones and tracks name nodes by the same Tree::path, so a track can be
 * matched to its bone. Damaged accessors throw, while unusable textures are left out.
 */
#include "engine/render/gltf_model.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace dusk {
namespace {

// The mirror that turns glTF's right-handed space into ours.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
glm::vec3 mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// Mirrors a transform by going into the mirrored space and back. kMirror is its own inverse, so
// mirror(a) * mirror(b) equals mirror(a * b), and transforms may be mirrored before or after
// chaining.
glm::mat4 mirror(const glm::mat4& m) { return kMirror * m * kMirror; }

tinygltf::Model readFile(const std::filesystem::path& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!std::filesystem::exists(file)) throw std::runtime_error("no such file");
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, file.string()))
        throw std::runtime_error("not a glTF binary file: " + (err.empty() ? warn : err));
    return model;
}

// Every accessor as floats, `comps` a row, whatever its stored type.
std::vector<float> readFloats(const tinygltf::Model& m, int index, int comps) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) throw std::runtime_error("an accessor is missing");
    const auto& a = m.accessors[static_cast<size_t>(index)];
    // Zero-filled so that a row narrower than `comps` leaves zeros: asking 3 of a two-part
    // accessor gives (x, y, 0). Wider rows lose their extra parts.
    std::vector<float> out(a.count * static_cast<size_t>(comps), 0.0f);
    if (a.bufferView < 0) return out;  // all zeros, as the format says
    const auto& view = m.bufferViews.at(static_cast<size_t>(a.bufferView));
    const auto& buffer = m.buffers.at(static_cast<size_t>(view.buffer));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (size <= 0 || have <= 0) throw std::runtime_error("an accessor of an unknown type");
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size * have);
    const size_t start = view.byteOffset + a.byteOffset;
    // The last row needs only its own bytes, not a full stride: three rows of 12 bytes at stride
    // 32 end at 64 + 12 = 76, so interleaved data is not refused.
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(size * have) > buffer.data.size())
        throw std::runtime_error("an accessor runs past its buffer");
    for (size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < std::min(comps, have); ++c) {
            const unsigned char* p = buffer.data.data() + start + i * stride + static_cast<size_t>(c * size);
            float v = 0.0f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0f : *p; break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    auto b = static_cast<std::int8_t>(*p);
                    // Signed types have one more step below zero: -128 / 127 is about -1.008, so
                    // it is held at -1.
                    v = a.normalized ? std::max(b / 127.0f, -1.0f) : b;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = a.normalized ? s / 65535.0f : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s;
                    std::memcpy(&s, p, 2);
                    v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u;
                    std::memcpy(&u, p, 4);
                    v = static_cast<float>(u);
                    break;
                }
                default: throw std::runtime_error("an accessor of an unknown component type");
            }
            out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
        }
    return out;
}

glm::mat4 localMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::vec3 t = n.translation.size() == 3 ? glm::vec3(n.translation[0], n.translation[1], n.translation[2]) : glm::vec3(0.0f);
    // glTF writes a quaternion as x, y, z, w; this constructor takes w first.
    glm::quat r = n.rotation.size() == 4 ? glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                     static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))
                                         : glm::quat(1, 0, 0, 0);
    glm::vec3 s = n.scale.size() == 3 ? glm::vec3(n.scale[0], n.scale[1], n.scale[2]) : glm::vec3(1.0f);
    // Scale acts first, then rotation, then translation, as the format demands; absent parts were
    // replaced by neutral ones.
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

// The file's node tree: parents, the model's root (a lone top node with children stands
// for the level object itself) and each node's path below it.
struct Tree {
    std::vector<int> parent;
    // Stays -1 unless there is a single top node with children. Paths and matrices stop below this
    // node, so its own name and transform take no part in them.
    int root = -1;
    std::vector<int> tops;

    explicit Tree(const tinygltf::Model& m) : parent(m.nodes.size(), -1) {
        for (size_t i = 0; i < m.nodes.size(); ++i)
            for (int c : m.nodes[i].children)
                if (c >= 0 && c < static_cast<int>(m.nodes.size())) parent[static_cast<size_t>(c)] = static_cast<int>(i);
        int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
        // Only the chosen scene's nodes become tops, so the mesh walk does not reach nodes outside
        // it. A file without that scene falls back to the nodes that no other lists as a child.
        if (scene < static_cast<int>(m.scenes.size())) tops = m.scenes[static_cast<size_t>(scene)].nodes;
        else
            for (size_t i = 0; i < m.nodes.size(); ++i)
                if (parent[i] < 0) tops.push_back(static_cast<int>(i));
        // A lone top without children is the model itself, not a holder: it stays an ordinary node
        // and keeps its name and transform.
        if (tops.size() == 1 && !m.nodes[static_cast<size_t>(tops[0])].children.empty()) root = tops[0];
    }
    static std::string nameOf(const tinygltf::Model& m, int n) {
        const std::string& s = m.nodes[static_cast<size_t>(n)].name;
        return s.empty() ? "node" + std::to_string(n) : s;
    }
    // "" for the root itself.
    std::string path(const tinygltf::Model& m, int n) const {
        std::string p;
        // Walks upwards and puts each name in front: from "hand" under "arm" under the root this
        // gives "hand", then "arm/hand".
        for (int at = n; at >= 0 && at != root; at = parent[static_cast<size_t>(at)]) p = nameOf(m, at) + (p.empty() ? "" : "/" + p);
        return p;
    }
    // Mirrored, in the root's space.
    glm::mat4 toRoot(const tinygltf::Model& m, int n) const {
        glm::mat4 t(1.0f);
        // Each ancestor multiplies from the left, so the node's own transform acts first. The
        // whole chain is mirrored once at the end.
        for (int at = n; at >= 0 && at != root; at = parent[static_cast<size_t>(at)]) t = localMatrix(m.nodes[static_cast<size_t>(at)]) * t;
        return mirror(t);
    }
};

// Unpacks an image to four 8-bit channels, or gives null when it is missing or has another depth,
// which makes material leave the slot unset. With `copyChannel` set, that channel fills red, green
// and blue alike.
std::shared_ptr<Texture> imageTexture(const tinygltf::Model& m, int textureIndex, const std::string& name, int copyChannel = -1) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m.textures.size())) return nullptr;
    int source = m.textures[static_cast<size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(m.images.size())) return nullptr;
    const auto& img = m.images[static_cast<size_t>(source)];
    if (img.width <= 0 || img.height <= 0 || img.bits != 8 || img.component < 1) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = img.width;
    t->height = img.height;
    // Filled with 255, so an RGB image without alpha comes out opaque.
    t->pixels.assign(static_cast<size_t>(img.width * img.height * 4), 255);
    const size_t n = static_cast<size_t>(img.width * img.height);
    if (img.image.size() < n * static_cast<size_t>(img.component)) return nullptr;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) {
            int from = copyChannel >= 0 && c < 3 ? copyChannel : c;
            if (from < img.component) t->pixels[i * 4 + static_cast<size_t>(c)] = img.image[i * static_cast<size_t>(img.component) + static_cast<size_t>(from)];
            else if (c < 3 && img.component == 1) t->pixels[i * 4 + static_cast<size_t>(c)] = img.image[i];
        }
    return t;
}

// The sRGB curve, straight near black and a power above; 0.5 becomes about 0.735. Input is held to
// 0..1, so stronger light is cut to full.
float linearToSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

std::shared_ptr<Material> material(const tinygltf::Model& m, int index, const std::string& meshName) {
    auto mat = std::make_shared<Material>();
    // Set before the index check, so a primitive without a material gets plain white that does not
    // glow.
    mat->setColor("_Color", Color::white());
    mat->setColor("_EmissionColor", Color{0, 0, 0, 1});
    if (index < 0 || index >= static_cast<int>(m.materials.size())) return mat;
    const auto& g = m.materials[static_cast<size_t>(index)];
    mat->name = g.name.empty() ? meshName + " material " + std::to_string(index) : g.name;
    const auto& pbr = g.pbrMetallicRoughness;
    // Factors are linear in the file, hence the conversion; alpha is coverage rather than light
    // and goes over as it is.
    if (pbr.baseColorFactor.size() == 4)
        mat->setColor("_Color", Color{linearToSrgb(pbr.baseColorFactor[0]), linearToSrgb(pbr.baseColorFactor[1]),
                                      linearToSrgb(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])});
    if (g.emissiveFactor.size() == 3)
        mat->setColor("_EmissionColor", Color{linearToSrgb(g.emissiveFactor[0]), linearToSrgb(g.emissiveFactor[1]),
                                              linearToSrgb(g.emissiveFactor[2]), 1.0f});
    mat->setFloat("_Roughness", static_cast<float>(pbr.roughnessFactor));
    mat->setFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
    if (auto t = imageTexture(m, pbr.baseColorTexture.index, mat->name + " albedo")) mat->setTexture("_MainTex", t);
    if (auto t = imageTexture(m, g.normalTexture.index, mat->name + " normal")) mat->setTexture("_BumpMap", t);
    // glTF keeps roughness in green; our maps read red.
    if (auto t = imageTexture(m, pbr.metallicRoughnessTexture.index, mat->name + " roughness", 1)) mat->setTexture("_RoughnessMap", t);
    return mat;
}

// The bones of a skin, with every node between them and the model's root, so the bone
// objects can be made in the same tree.
struct SkinMap {
    std::shared_ptr<Skeleton> skeleton;
    std::vector<int> jointEntry;  // skin joint → skeleton entry
};

SkinMap skeletonOf(const tinygltf::Model& m, const Tree& tree, int skinIndex) {
    const auto& skin = m.skins.at(static_cast<size_t>(skinIndex));
    auto sk = std::make_shared<Skeleton>();
    std::map<int, int> entry;
    // Adds a node after its ancestors, so a parent's entry number is smaller than its children's
    // and one pass in order meets parents first. `entry` remembers finished nodes, since joints
    // share ancestors and a node must not be listed twice. The root gets no entry; its children
    // have parent -1.
    std::function<int(int)> add = [&](int node) -> int {
        if (node < 0 || node == tree.root) return -1;
        if (auto it = entry.find(node); it != entry.end()) return it->second;
        int parent = add(tree.parent[static_cast<size_t>(node)]);
        const auto& n = m.nodes[static_cast<size_t>(node)];
        glm::mat4 local = mirror(localMatrix(n));
        // The columns' lengths are the scale; dividing them out leaves the rotation. The floor of
        // 1e-8 keeps a bone scaled to zero from dividing by zero.
        glm::vec3 scale{glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])), glm::length(glm::vec3(local[2]))};
        glm::mat3 rot{glm::vec3(local[0]) / std::max(scale.x, 1e-8f), glm::vec3(local[1]) / std::max(scale.y, 1e-8f),
                      glm::vec3(local[2]) / std::max(scale.z, 1e-8f)};
        sk->names.push_back(Tree::nameOf(m, node));
        sk->paths.push_back(tree.path(m, node));
        sk->parents.push_back(parent);
        sk->restPositions.push_back(glm::vec3(local[3]));
        sk->restRotations.push_back(glm::quat_cast(rot));
        sk->restScales.push_back(scale);
        // An identity to start with; nodes that merely link joints to the root keep it.
        sk->inverseBindMatrices.emplace_back(1.0f);
        int id = static_cast<int>(sk->names.size()) - 1;
        entry[node] = id;
        return id;
    };
    std::vector<float> ibm;
    if (skin.inverseBindMatrices >= 0) ibm = readFloats(m, skin.inverseBindMatrices, 16);
    SkinMap out;
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        int id = add(skin.joints[j]);
        out.jointEntry.push_back(id);
        // Matrices come one per joint in the skin's order, not the skeleton's, so the j-th goes to
        // entry `id`. A joint beyond the supplied data keeps the identity.
        if (id >= 0 && ibm.size() >= (j + 1) * 16) {
            glm::mat4 b;
            std::memcpy(glm::value_ptr(b), &ibm[j * 16], 16 * sizeof(float));
            sk->inverseBindMatrices[static_cast<size_t>(id)] = mirror(b);
        }
    }
    out.skeleton = sk;
    return out;
}

// Appends one primitive's vertices and indices to the mesh. Without positions, or when not made of
// separate triangles, it adds nothing, and the caller then records an empty index range.
void appendPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const glm::mat4& toRoot, const SkinMap* skin, Mesh& mesh) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;  // lines and points are not drawn
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return;
    std::vector<float> p = readFloats(m, pos->second, 3);
    const size_t n = p.size() / 3;
    auto attr = [&](const char* name, int comps) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? std::vector<float>{} : readFloats(m, it->second, comps);
    };
    std::vector<float> nrm = attr("NORMAL", 3), uv = attr("TEXCOORD_0", 2);
    // Primitives share one vertex list while their indices count from 0: with 24 vertices already
    // there, index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // The inverse transpose keeps normals at right angles to their surface under uneven scale; the
    // plain matrix would tilt them.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(toRoot)));
    for (size_t i = 0; i < n; ++i) {
        mesh.vertices.push_back(glm::vec3(toRoot * glm::vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1.0f)));
        if (nrm.size() == n * 3) mesh.normals.push_back(glm::normalize(normalMat * glm::vec3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2])));
        // glTF counts v from the top of the picture, our meshes from the bottom.
        mesh.uvs.push_back(uv.size() == n * 2 ? glm::vec2(uv[i * 2], 1.0f - uv[i * 2 + 1]) : glm::vec2(0.0f));
    }
    if (skin) {
        std::vector<float> j = attr("JOINTS_0", 4), w = attr("WEIGHTS_0", 4);
        for (size_t i = 0; i < n; ++i) {
            std::array<std::pair<float, unsigned>, 4> inf{};
            for (size_t c = 0; c < 4; ++c) {
                float weight = w.size() == n * 4 ? w[i * 4 + c] : (c == 0 ? 1.0f : 0.0f);
                auto joint = j.size() == n * 4 ? static_cast<size_t>(j[i * 4 + c]) : 0;
                int e = joint < skin->jointEntry.size() ? skin->jointEntry[joint] : -1;
                // Joints without a skeleton entry, such as the model's root, lose their weight.
                // Index 0 merely fills the slot, as the stored indices cannot be negative.
                inf[c] = {e >= 0 ? weight : 0.0f, static_cast<unsigned>(std::max(e, 0))};
            }
            // Strongest first, so a lower bone count keeps what matters most.
            std::sort(inf.begin(), inf.end(), [](auto& a, auto& b) { return a.first > b.first; });
            float sum = inf[0].first + inf[1].first + inf[2].first + inf[3].first;
            // With no usable weight left, the vertex is tied wholly to the bone in the first slot,
            // which also avoids dividing by zero.
            if (sum <= 0.0f) inf[0].first = sum = 1.0f;
            mesh.boneIndices.emplace_back(inf[0].second, inf[1].second, inf[2].second, inf[3].second);
            // Rescaled to add up to 1 after the losses above: 0.5 and 0.25 become 0.667 and 0.333.
            mesh.boneWeights.emplace_back(inf[0].first / sum, inf[1].first / sum, inf[2].first / sum, inf[3].first / sum);
        }
    }
    if (prim.indices >= 0) {
        std::vector<float> idx = readFloats(m, prim.indices, 1);
        for (float f : idx) {
            auto v = static_cast<std::uint32_t>(f);
            // Checked against this primitive's own count, before `base` is added; afterwards a bad
            // index could point into another primitive unnoticed.
            if (v >= n) throw std::runtime_error("a triangle names a vertex the mesh does not have");
            mesh.indices.push_back(base + v);
        }
    } else {
        for (std::uint32_t i = 0; i < n; ++i) mesh.indices.push_back(base + i);
    }
}

}  // namespace

ModelPart splitModelPart(const std::filesystem::path& nameWithPart) {
    std::string s = nameWithPart.string();
    // The last '#' divides: "props.glb#crate" gives "props.glb" and "crate". An empty part stands
    // for no choice, so the readers then take all meshes or the first animation.
    auto hash = s.rfind('#');
    if (hash == std::string::npos) return {nameWithPart, ""};
    return {std::filesystem::path(s.substr(0, hash)), s.substr(hash + 1)};
}

std::shared_ptr<Mesh> readGlbMesh(const std::string& name, const std::filesystem::path& file, const std::string& part) {
    tinygltf::Model m = readFile(file);
    Tree tree(m);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::optional<SkinMap> skin;
    int skinIndex = -1;
    bool found = false;
    // `wanted` is true below a node that matched, so naming a node brings in the meshes of
    // everything under it. A matching mesh name brings in just the nodes that use that mesh.
    std::function<void(int, bool)> visit = [&](int node, bool wanted) {
        if (node < 0 || node >= static_cast<int>(m.nodes.size())) return;
        const auto& n = m.nodes[static_cast<size_t>(node)];
        bool here = wanted || (!part.empty() && n.name == part);
        if (n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size())) {
            const auto& gm = m.meshes[static_cast<size_t>(n.mesh)];
            if (part.empty() || here || gm.name == part) {
                found = true;
                const SkinMap* sm = nullptr;
                // A mesh has room for one skeleton: the first skin met is used, and further nodes
                // with the same skin share it.
                if (n.skin >= 0 && n.skin < static_cast<int>(m.skins.size()) && (skinIndex < 0 || skinIndex == n.skin)) {
                    if (!skin) {
                        skin = skeletonOf(m, tree, n.skin);
                        skinIndex = n.skin;
                    }
                    sm = &*skin;
                }
                // A skinned mesh sits where its bones put it; its node's place does not count.
                glm::mat4 place = sm ? kMirror : tree.toRoot(m, node);
                for (const auto& prim : gm.primitives) {
                    // Noted before appending, so the length is the difference afterwards.
                    // subMeshes and materials grow together, one pair per primitive, even for one
                    // that added nothing.
                    const auto first = static_cast<std::uint32_t>(mesh->indices.size());
                    appendPrimitive(m, prim, place, sm, *mesh);
                    mesh->subMeshes.push_back({first, static_cast<std::uint32_t>(mesh->indices.size()) - first});
                    mesh->materials.push_back(material(m, prim.material, name));
                }
            }
        }
        for (int c : n.children) visit(c, here);
    };
    for (int top : tree.tops) visit(top, false);
    if (!found) throw std::runtime_error(part.empty() ? "the file has no mesh" : "the file has no mesh or node '" + part + "'");
    // Bone data is kept only if it covers the vertices one for one. Where an unskinned primitive
    // was added too, the counts differ and the lists are dropped, as they could no longer be
    // matched to vertices.
    if (skin && mesh->boneIndices.size() == mesh->vertices.size()) {
        mesh->skeleton = skin->skeleton;
    } else {
        mesh->boneIndices.clear();
        mesh->boneWeights.clear();
    }
    mesh->recalculateBounds();
    return mesh;
}

ModelAnimation readGlbAnimation(const std::filesystem::path& file, const std::string& part) {
    tinygltf::Model m = readFile(file);
    Tree tree(m);
    const tinygltf::Animation* chosen = nullptr;
    std::string names;
    for (const auto& a : m.animations) {
        // Names are gathered past the match as well, for the message below. Among equal names the
        // first wins, and an empty part takes the file's first animation.
        names += (names.empty() ? "" : ", ") + a.name;
        if (!chosen && (part.empty() || a.name == part)) chosen = &a;
    }
    if (!chosen) throw std::runtime_error("the file has no animation '" + part + "' (it has: " + (names.empty() ? "none" : names) + ")");
    ModelAnimation out;
    out.name = chosen->name;
    for (const auto& ch : chosen->channels) {
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(m.nodes.size())) continue;
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(chosen->samplers.size())) continue;
        ModelTrack t;
        if (ch.target_path == "translation") t.target = ModelTrack::Target::Position;
        else if (ch.target_path == "rotation") t.target = ModelTrack::Target::Rotation;
        else if (ch.target_path == "scale") t.target = ModelTrack::Target::Scale;
        else continue;  // morph weights are not ours
        // Empty when the channel moves the root, so the track then stands for the model as a
        // whole.
        t.path = tree.path(m, ch.target_node);
        const auto& s = chosen->samplers[static_cast<size_t>(ch.sampler)];
        const int comps = t.target == ModelTrack::Target::Rotation ? 4 : 3;
        std::vector<float> times = readFloats(m, s.input, 1), values = readFloats(m, s.output, comps);
        // Cubic splines store in-tangent, value, out-tangent per key; the value is enough.
        const bool cubic = s.interpolation == "CUBICSPLINE";
        const size_t per = cubic ? 3 : 1;
        if (values.size() < times.size() * per * static_cast<size_t>(comps)) throw std::runtime_error("an animation has fewer values than keys");
        for (size_t k = 0; k < times.size(); ++k) {
            // For a cubic position track, key 2 is read from float (2 * 3 + 1) * 3 = 21, past its
            // in-tangent. The size check above keeps this inside `values`.
            const float* v = &values[(k * per + (cubic ? 1 : 0)) * static_cast<size_t>(comps)];
            glm::vec4 value = comps == 4 ? glm::vec4(v[0], v[1], v[2], v[3]) : glm::vec4(v[0], v[1], v[2], 0.0f);
            if (t.target == ModelTrack::Target::Position) value = glm::vec4(mirror(glm::vec3(value)), 0.0f);
            // Mirroring x keeps turns about x and reverses those about y and z, hence the two
            // signs. Scale has no direction and stays as read.
            if (t.target == ModelTrack::Target::Rotation) value = {value.x, -value.y, -value.z, value.w};
            // Keys at 1 and 2 give entries at 1, 1.9999 and 2, the middle one repeating the first
            // value. The max keeps times from running backwards when keys lie closer than that.
            if (s.interpolation == "STEP" && k > 0) {
                // Held until the next key: a copy of the last value just before it.
                t.times.push_back(std::max(times[k] - 1e-4f, t.times.back()));
                t.values.push_back(t.values.back());
            }
            t.times.push_back(times[k]);
            t.values.push_back(value);
            // The latest key of the kept tracks, counted from 0: keys from 1 to 3 give a length of
            // 3.
            out.length = std::max(out.length, times[k]);
        }
        out.tracks.push_back(std::move(t));
    }
    return out;
}

}  // namespace dusk

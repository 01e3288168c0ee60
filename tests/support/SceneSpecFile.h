#ifndef VELMORA_TEST_SUPPORT_SCENE_SPEC_FILE_H
#define VELMORA_TEST_SUPPORT_SCENE_SPEC_FILE_H

// Scene files (.bdae) described by meshes (one geometry, effect and material
// each) and a node tree, written with the scene-file writer:
//
//   SceneSpec s;
//   s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {4, 2, 1}).textured("1122_leaf.tga"));
//   s.nodes.push_back(NodeSpec("ground").withMesh(0));
//   s.nodes.push_back(NodeSpec("lamp").withLight());
//   std::vector<uint8_t> file = sceneBytes(s);
//
// Every geometry is a quad from min to max in x and y at height min.z, with
// vertex colours (and as many more copies of its corners as asked, for
// size); its stored box is min to max. A mesh given its own triangles
// (MeshSpec::triangles) has those instead, and their box. The file has one camera "cam" and
// one light "lamp" that nodes may instance; the visual scene is named
// "World". Animations move a node from the origin to (1, 2, 3).

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace velmora
{
namespace testing
{

namespace bdae = velmora::formats::bdae;
typedef velmora::formats::BdaeWriter::Record Rec;

struct MeshSpec
{
    float min[3] = {0, 0, 0};
    float max[3] = {1, 1, 1};
    //! Vertex colour (r, g, b, a) and the texture's colour.
    uint8_t colour[4] = {255, 255, 255, 255};
    //! Image file name; empty for none.
    std::string texture;
    //! 0 solid, 1 alpha blended (type 14), 2 additive (type 13).
    int kind = 0;
    //! The material culls back faces.
    bool cullBack = false;
    //! Vertices beyond the quad's four (copies of its corners).
    int extraVertices = 0;
    //! Own geometry in place of the quad: x, y, z of each vertex, and three
    //! indices a triangle.
    std::vector<float> positions;
    std::vector<uint16_t> indices;

    static MeshSpec quad(std::initializer_list<float> lo, std::initializer_list<float> hi)
    {
        MeshSpec m;
        std::copy(lo.begin(), lo.end(), m.min);
        std::copy(hi.begin(), hi.end(), m.max);
        return m;
    }
    static MeshSpec triangles(const std::vector<float>& xyz, const std::vector<uint16_t>& triangleIndices)
    {
        MeshSpec m;
        m.positions = xyz;
        m.indices = triangleIndices;
        for (int axis = 0; axis < 3; ++axis)
        {
            m.min[axis] = m.max[axis] = xyz.empty() ? 0.0f : xyz[axis];
            for (size_t i = axis; i < xyz.size(); i += 3)
            {
                m.min[axis] = std::min(m.min[axis], xyz[i]);
                m.max[axis] = std::max(m.max[axis], xyz[i]);
            }
        }
        return m;
    }
    MeshSpec& coloured(uint8_t r, uint8_t g, uint8_t b)
    {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        return *this;
    }
    MeshSpec& textured(const std::string& name)
    {
        texture = name;
        return *this;
    }
    MeshSpec& ofKind(int k)
    {
        kind = k;
        return *this;
    }
    MeshSpec& cullingBack()
    {
        cullBack = true;
        return *this;
    }
};

struct NodeSpec
{
    explicit NodeSpec(const std::string& id) : uid(id) {}

    std::string uid;
    std::vector<float> position;
    std::vector<float> rotation;
    //! Index of a mesh of the scene; -1 for none.
    int mesh = -1;
    bool camera = false;
    bool light = false;
    std::vector<NodeSpec> children;

    NodeSpec& withMesh(int m)
    {
        mesh = m;
        return *this;
    }
    NodeSpec& withCamera()
    {
        camera = true;
        return *this;
    }
    NodeSpec& withLight()
    {
        light = true;
        return *this;
    }
    NodeSpec& at(float x, float y, float z)
    {
        position = {x, y, z};
        return *this;
    }
    NodeSpec& child(const NodeSpec& c)
    {
        children.push_back(c);
        return *this;
    }
};

//! A position track of a node: two keys, at 0 and at length ms.
struct AnimSpec
{
    std::string target;
    int length = 1000;
};

struct SceneSpec
{
    std::vector<MeshSpec> meshes;
    std::vector<NodeSpec> nodes;
    std::vector<AnimSpec> animations;
};

namespace detail
{
template <class T>
velmora::formats::Bytes bytesOf(const std::vector<T>& values)
{
    velmora::formats::Bytes b(values.size() * sizeof(T));
    std::memcpy(b.data(), values.data(), b.size());
    return b;
}

inline void writeNodes(velmora::formats::BdaeWriter& w, const Rec& owner, uint32_t field,
                       const std::vector<NodeSpec>& specs)
{
    if (specs.empty())
        return;
    Rec list = owner.vec(field, static_cast<uint32_t>(specs.size()), bdae::Size::Node);
    for (uint32_t i = 0; i < specs.size(); ++i)
    {
        const NodeSpec& n = specs[i];
        Rec node = list[i];
        node.str(bdae::Node::Uid, n.uid.c_str())
            .str(bdae::Node::Name, n.uid.c_str())
            .f32s(bdae::Node::Rotation, {0, 0, 0, 1})
            .f32s(bdae::Node::Scale, {1, 1, 1});
        if (n.position.size() == 3)
            node.f32s(bdae::Node::Position, {n.position[0], n.position[1], n.position[2]});
        if (n.rotation.size() == 4)
            node.f32s(bdae::Node::Rotation, {n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]});
        const uint32_t count = (n.mesh >= 0 ? 1 : 0) + (n.camera ? 1 : 0) + (n.light ? 1 : 0);
        if (count)
        {
            Rec entries = w.instances(node, count);
            uint32_t e = 0;
            if (n.mesh >= 0)
            {
                const std::string url = "#g" + std::to_string(n.mesh);
                w.bindings(w.instance(entries[e++], bdae::Instance::Geometry, url.c_str()), {n.mesh});
            }
            if (n.camera)
                w.instance(entries[e++], bdae::Instance::Camera, "#cam");
            if (n.light)
                w.instance(entries[e++], bdae::Instance::Light, "#lamp");
        }
        writeNodes(w, node, bdae::Node::Children, n.children);
    }
}
} // namespace detail

//! The scene file of spec.
inline std::vector<uint8_t> sceneBytes(const SceneSpec& spec)
{
    velmora::formats::BdaeWriter w;
    const uint32_t n = static_cast<uint32_t>(spec.meshes.size());
    uint32_t images = 0;
    for (const MeshSpec& m : spec.meshes)
        images += m.texture.empty() ? 0 : 1;
    w.camera(w.library(bdae::Root::Cameras, 1), "cam", false, 60, 1.5f, "");
    w.light(w.library(bdae::Root::Lights, 1), "lamp", 1, {255, 255, 255, 255}, 1, {1, 0, 0});
    if (n)
    {
        Rec imageLib = images ? w.library(bdae::Root::Images, images) : Rec();
        Rec effects = w.library(bdae::Root::Effects, n);
        Rec materials = w.library(bdae::Root::Materials, n);
        Rec geometries = w.library(bdae::Root::Geometries, n);
        uint32_t image = 0;
        for (uint32_t i = 0; i < n; ++i)
        {
            const MeshSpec& m = spec.meshes[i];
            const std::string id = std::to_string(i);
            effects[i].str(bdae::Effect::Id, ("e" + id).c_str()).f32(bdae::Effect::Transparency,
                                                                      m.kind == 1 ? 0.5f : 1.0f);
            w.effectColor(effects[i], bdae::Effect::Diffuse, {m.colour[0], m.colour[1], m.colour[2], m.colour[3]});
            int32_t imageIndex = -1;
            if (!m.texture.empty())
            {
                w.image(imageLib[image], ("i" + id).c_str(), m.texture.c_str());
                imageIndex = static_cast<int32_t>(image++);
            }
            w.material(materials[i], ("m" + id).c_str(), static_cast<int32_t>(i), imageIndex);
            if (m.kind == 2)
                materials[i].s32(bdae::Material::Additive, 1);
            if (m.cullBack)
                materials[i].s32(bdae::Material::BackFaceCulling, 1);
            const float x0 = m.min[0], y0 = m.min[1], x1 = m.max[0], y1 = m.max[1], z = m.min[2];
            std::vector<float> positions = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
            std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
            int vertices = 4 + std::max(0, m.extraVertices);
            for (int v = 4; v < vertices; ++v)
                positions.insert(positions.end(), positions.begin() + 3 * (v % 4), positions.begin() + 3 * (v % 4) + 3);
            if (!m.positions.empty())
            {
                positions = m.positions;
                indices = m.indices;
                vertices = static_cast<int>(positions.size() / 3);
            }
            std::vector<uint8_t> colours;
            for (int v = 0; v < vertices; ++v)
                colours.insert(colours.end(), {m.colour[0], m.colour[1], m.colour[2], m.colour[3]});
            w.geometrySeparate(geometries[i], ("g" + id).c_str(),
                               {{6, 3 * vertices, detail::bytesOf(positions)}, {1, 4 * vertices, colours}});
            w.meshBuffer(w.meshBuffers(geometries[i], 1)[0], 0, -1, -1, -1, 1, indices);
            geometries[i].f32s(bdae::Geometry::Box, {m.min[0], m.min[1], m.min[2], m.max[0], m.max[1], m.max[2]});
        }
    }
    if (!spec.animations.empty())
    {
        Rec animations = w.library(bdae::Root::Animations, static_cast<uint32_t>(spec.animations.size()));
        for (uint32_t i = 0; i < spec.animations.size(); ++i)
        {
            Rec a = animations[i];
            w.animation(a, ("a" + std::to_string(i)).c_str(), spec.animations[i].target.c_str(), 1);
            Rec sources = a.vec(bdae::Animation::Sources, 2, bdae::Size::Source);
            w.source(sources[0], {0, spec.animations[i].length});
            w.sourceFloats(sources[1], {0, 0, 0, 0, 1, 2, 3, 0});
            w.sampler(a.vec(bdae::Animation::Samplers, 1, bdae::Size::Sampler), 1, 0, 1, -1, 1);
        }
    }
    Rec scene = w.library(bdae::Root::VisualScenes, 1);
    scene.str(bdae::VisualScene::Id, "vs").str(bdae::VisualScene::Name, "World");
    detail::writeNodes(w, scene, bdae::VisualScene::Nodes, spec.nodes);
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    return w.bytes();
}

} // namespace testing
} // namespace velmora

#endif

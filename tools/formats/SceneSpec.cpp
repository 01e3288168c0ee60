/*
 * Turns a SceneSpec into the bytes of a scene file by filling the libraries of one BdaeWriter.
 * sceneBytes writes the camera and light, then the meshes, animations, clips and node tree, and
 * takes the bytes at the end. The parts refer to each other by index and by id text: mesh i owns
 * effect, material and geometry i, and the figure takes the index after the last mesh. writeMeshes
 * and writeNodes must keep to the same numbering.
 */
#include "SceneSpec.h"

#include <cstring>

#include "BdaeAnimation.h"
#include "BdaeWriter.h"

namespace velmora
{
namespace formats
{

namespace
{
typedef BdaeWriter::Record Rec;

// Copies the raw memory of the values, so T must be trivially copyable and the bytes keep the
// host's order. The empty check avoids handing memcpy a null pointer.
template <class T> Bytes bytesOf(const std::vector<T>& values)
{
    Bytes b(values.size() * sizeof(T));
    if (!b.empty())
        std::memcpy(b.data(), values.data(), b.size());
    return b;
}

//! The nodes; a figure's skin binds material figureMaterial.
void writeNodes(BdaeWriter& w, const Rec& owner, uint32_t field, const std::vector<NodeSpec>& specs,
                int32_t figureMaterial)
{
    // Also ends the recursion: a node without children gets no child list.
    if (specs.empty())
        return;
    Rec list = owner.vec(field, static_cast<uint32_t>(specs.size()), bdae::Size::Node);
    for (uint32_t i = 0; i < specs.size(); ++i)
    {
        const NodeSpec& n = specs[i];
        Rec node = list[i];
        // Identity rotation and unit scale go in first; the same fields are written again below
        // when the spec has exactly four or three components. A vector of another length is
        // ignored.
        node.str(bdae::Node::Uid, n.uid.c_str())
            .str(bdae::Node::Name, n.uid.c_str())
            .f32s(bdae::Node::Rotation, {0, 0, 0, 1})
            .f32s(bdae::Node::Scale, {1, 1, 1});
        if (!n.scopeId.empty())
            node.str(bdae::Node::ScopeId, n.scopeId.c_str());
        if (n.position.size() == 3)
            node.f32s(bdae::Node::Position, {n.position[0], n.position[1], n.position[2]});
        if (n.rotation.size() == 4)
            node.f32s(bdae::Node::Rotation, {n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]});
        if (n.scale.size() == 3)
            node.f32s(bdae::Node::Scale, {n.scale[0], n.scale[1], n.scale[2]});
        // The instance list is sized before it is filled, so this sum must test the same
        // conditions as the branches below. Mesh 2 with a light gives 2: entry 0 is "#g2" and
        // entry 1 is "#lamp".
        const uint32_t count = (n.mesh >= 0 ? 1 : 0) + (n.camera ? 1 : 0) + (n.light ? 1 : 0) + (n.figure ? 1 : 0);
        if (count)
        {
            Rec entries = w.instances(node, count);
            uint32_t e = 0;
            if (n.mesh >= 0)
            {
                const std::string url = "#g" + std::to_string(n.mesh);
                // The mesh index serves as material index too, because writeMeshes gives mesh i
                // material i.
                w.bindings(w.instance(entries[e++], bdae::Instance::Geometry, url.c_str()), {n.mesh});
            }
            if (n.camera)
                w.instance(entries[e++], bdae::Instance::Camera, "#cam");
            if (n.light)
                w.instance(entries[e++], bdae::Instance::Light, "#lamp");
            if (n.figure)
                w.bindings(w.instance(entries[e++], bdae::Instance::Controller, "#figure_skin"), {figureMaterial});
        }
        if (n.figure)
            writeFigureJoints(w, node, bdae::Node::Children);
        else
            writeNodes(w, node, bdae::Node::Children, n.children, figureMaterial);
    }
}

//! The meshes' geometries, effects and materials, then the figure's (its
//! texture the last image, its skin the only controller).
void writeMeshes(BdaeWriter& w, const std::vector<MeshSpec>& meshes, const std::optional<FigureSpec>& figure)
{
    const uint32_t n = static_cast<uint32_t>(meshes.size());
    const uint32_t all = n + (figure ? 1 : 0);
    if (!all)
        return;
    // Must equal the number of w.image calls below. With no images, imageLib stays an empty record
    // that is not indexed.
    uint32_t images = figure ? 1 : 0;
    for (const MeshSpec& m : meshes)
        images += m.texture.empty() ? 0 : 1;
    Rec imageLib = images ? w.library(bdae::Root::Images, images) : Rec();
    Rec effects = w.library(bdae::Root::Effects, all);
    Rec materials = w.library(bdae::Root::Materials, all);
    Rec geometries = w.library(bdae::Root::Geometries, all);
    uint32_t image = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const MeshSpec& m = meshes[i];
        const std::string id = std::to_string(i);
        effects[i].str(bdae::Effect::Id, ("e" + id).c_str()).f32(bdae::Effect::Transparency,
                                                                  m.kind == 1 ? 0.5f : 1.0f);
        w.effectColor(effects[i], bdae::Effect::Diffuse, {m.colour[0], m.colour[1], m.colour[2], m.colour[3]});
        int32_t imageIndex = -1;
        if (!m.texture.empty())
        {
            w.image(imageLib[image], ("i" + id).c_str(), m.texture.c_str());
            // Advances only for textured meshes, so it can lag behind i: with meshes 0 and 2
            // textured, mesh 2 has the id "i2" but image index 1.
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
            // Own triangles replace the quad entirely. The vertex count is taken again here
            // because the colour stream below needs one colour for each vertex.
            positions = m.positions;
            indices = m.indices;
            vertices = static_cast<int>(positions.size() / 3);
        }
        std::vector<uint8_t> colours;
        for (int v = 0; v < vertices; ++v)
            colours.insert(colours.end(), {m.colour[0], m.colour[1], m.colour[2], m.colour[3]});
        // The stream lengths count components, not vertices: a plain quad has 12 floats and 16
        // colour bytes.
        w.geometrySeparate(geometries[i], ("g" + id).c_str(),
                           {{6, 3 * vertices, bytesOf(positions)}, {1, 4 * vertices, colours}});
        w.meshBuffer(w.meshBuffers(geometries[i], 1)[0], 0, -1, -1, -1, 1, indices);
        geometries[i].f32s(bdae::Geometry::Box, {m.min[0], m.min[1], m.min[2], m.max[0], m.max[1], m.max[2]});
    }
    if (figure)
    {
        w.image(imageLib[image], "figure_image", figure->texture.c_str());
        effects[n].str(bdae::Effect::Id, "figure_fx").f32(bdae::Effect::Transparency, 1).s32(bdae::Effect::DoubleSided,
                                                                                              1);
        // By now image has passed every mesh texture, so two textured meshes give 2 here. The
        // figure's texture is reached through its effect, and its material is given no image
        // index.
        w.effectSamplers(effects[n], {0}, {static_cast<int32_t>(image)});
        w.effectTextures(effects[n], bdae::Effect::Diffuse, {0});
        w.material(materials[n], "figure_mat", static_cast<int32_t>(n));
        writeFigureSkin(w, geometries[n], w.library(bdae::Root::Controllers, 1)[0], "figure", "figure_skin", nullptr);
    }
}
} // namespace

MeshSpec MeshSpec::triangles(const std::vector<float>& xyz, const std::vector<uint16_t>& triangleIndices)
{
    MeshSpec m;
    m.positions = xyz;
    m.indices = triangleIndices;
    Vec3 lo, hi;
    // With no points the box is zero, and since positions is then empty, writeMeshes falls back to
    // a quad with its corners at the origin.
    Shape::bounds(xyz, lo, hi);
    std::copy(lo.begin(), lo.end(), m.min);
    std::copy(hi.begin(), hi.end(), m.max);
    return m;
}

std::vector<uint8_t> sceneBytes(const SceneSpec& spec)
{
    BdaeWriter w;
    w.camera(w.library(bdae::Root::Cameras, 1), "cam", false, 60, 1.5f, "");
    w.light(w.library(bdae::Root::Lights, 1), "lamp", 1, {255, 255, 255, 255}, 1, {1, 0, 0});
    writeMeshes(w, spec.meshes, spec.figure);
    std::vector<bdae::AnimationSpec> swings;
    if (spec.figure && !spec.figure->poses.empty())
        swings = figureSwings(spec.figure->poses);
    if (!spec.animations.empty() || !swings.empty())
    {
        Rec animations =
            w.library(bdae::Root::Animations, static_cast<uint32_t>(spec.animations.size() + swings.size()));
        // The swings take the slots after the spec's own tracks, so with two tracks the first
        // swing is entry 2.
        for (size_t i = 0; i < swings.size(); ++i)
            bdae::writeAnimation(w, animations[static_cast<uint32_t>(spec.animations.size() + i)], swings[i]);
        for (uint32_t i = 0; i < spec.animations.size(); ++i)
        {
            const AnimSpec& track = spec.animations[i];
            Rec a = animations[i];
            w.animation(a, ("a" + std::to_string(i)).c_str(), track.target.c_str(), 1);
            // Source 0 holds the two key times and source 1 the two positions, six floats in the
            // order of the times.
            Rec sources = a.vec(bdae::Animation::Sources, 2, bdae::Size::Source);
            w.source(sources[0], {0, track.length});
            // A position key is three floats.
            w.sourceFloats(sources[1],
                           {track.from[0], track.from[1], track.from[2], track.to[0], track.to[1], track.to[2]});
            w.sampler(a.vec(bdae::Animation::Samplers, 1, bdae::Size::Sampler), 1, 0, 1, -1, 1);
        }
    }
    if (!spec.clips.empty())
    {
        std::vector<BdaeWriter::Clip> clips;
        // Taking c by reference keeps the text behind c_str() alive in spec until w.clips has run.
        for (const ClipSpec& c : spec.clips)
            clips.push_back({c.name.c_str(), c.start, c.end});
        w.clips(clips);
    }
    Rec scene = w.library(bdae::Root::VisualScenes, 1);
    scene.str(bdae::VisualScene::Id, "vs").str(bdae::VisualScene::Name, "World");
    // The mesh count is the figure's material index, the n under which writeMeshes stored it. A
    // node marked as showing the figure therefore needs spec.figure to be set.
    writeNodes(w, scene, bdae::VisualScene::Nodes, spec.nodes, static_cast<int32_t>(spec.meshes.size()));
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    return w.bytes();
}

} // namespace formats
} // namespace velmora

#ifndef VELMORA_TEST_SKIN_FILE_H
#define VELMORA_TEST_SKIN_FILE_H

// Writer-made files of skins and morphs.
//
// Skin file ("strip" skinned by "skin" over joints j0 and j1):
//   geometry "strip": five float vertices (v, 1, 0), normals (0, 0, -1),
//     one buffer 0 1 2 2 3 4; separate sources, or one interleaved block
//     (stride 32, texture coordinates (v, 0) after the normal)
//   influences: v0 j0 x 1.0; v1 j0 x 0.25 + j1 x 0.25; v2 j0 x 1.0 +
//     j1 x 0.0; v3 j1 x 0.0 only; v4 none
//   scene "vs": "body" instancing "#skin"; "j0" (scope j0) and "j1" (scope
//     j1), moved by the options; "body" a top node or a child of j0
//
// Morph file:
//   geometries "base" (4, 8, 12) (0, 4, 8) (-4, 0, 4) with normals (0, 0, 4)
//     (4, 0, 0) (0, 4, 0); "t1" base + (4, 4, 4), normals (0, 0, 8); "t2"
//     base x 2, normals (8, 0, 0); "flat" and "flat_t" like base and t1
//     without normals
//   controllers: "m_abs" over base, t1 x 0.25 (method 0); "m_rel" the same
//     with method 1; "m_two" t1 x 0.75 + t2 x 0.5 (method 0); "m_zero" t1 x
//     0; "m_flat" flat, flat_t x 0.5; "skin_m" a skin over "#m_abs" with
//     joint j0 (identity binds), every vertex j0 x 1.0; "m_rel_i" as m_rel
//     over "base_i" and "t1_i", base and t1 in interleaved blocks (stride 32)
//   scene "vs": "morphed" instancing "#m_abs", "skinned" instancing
//     "#skin_m", "j0" (scope j0) at (0, 0, 10)

#include <functional>
#include <string>
#include <vector>

#include "BdaeWriter.h"
#include "CRecordingVideoDriver.h"
#include "IMeshBuffer.h"
#include "MeshFile.h"
#include "S3DVertexComponentArrays.h"
#include "irrProcessBufferHeap.h"

namespace skintest
{

namespace bdae = formats::bdae;
typedef formats::BdaeWriter::Record Rec;

struct SkinOptions
{
    //! Empty: identity.
    std::vector<float> bindShape;
    //! Per joint; empty: identity.
    std::vector<std::vector<float>> inverseBinds;
    //! j0 at (10, 0, 0); j1 at (0, 20, 0) with scale 2. Else both at the
    //! origin, unscaled.
    bool moveJoints = true;
    bool jointBoxes = false;
    bool normals = true;
    //! Positions stored as unsigned 16-bit values.
    bool shortPositions = false;
    //! One interleaved vertex block of 32 bytes a vertex (position, normal,
    //! texture coordinates) instead of separate sources.
    bool interleaved = false;
    //! A second buffer over a position source of six vertices, indexing the
    //! sixth.
    bool longerSecondBuffer = false;
    //! "body" a child of j0 rather than a top node.
    bool bodyUnderJoint = false;
    //! Changes to the skin's data before it is written, and to its record
    //! after.
    std::function<void(formats::BdaeWriter::SkinData&)> tweak;
    std::function<void(formats::BdaeWriter&, const Rec&)> damage;
};

inline std::vector<float> translation(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

//! The joint nodes j0 and j1 (scope ids as UIDs) as written by nodes().
inline void placeJoints(const Rec& nodes, uint32_t first, bool move)
{
    nodes[first].str(bdae::Node::ScopeId, "j0");
    nodes[first + 1].str(bdae::Node::ScopeId, "j1");
    if (move)
    {
        nodes[first].f32s(bdae::Node::Position, {10, 0, 0});
        nodes[first + 1].f32s(bdae::Node::Position, {0, 20, 0}).f32s(bdae::Node::Scale, {2, 2, 2});
    }
}

//! Returns the body's controller instance.
inline Rec writeSkinFile(formats::BdaeWriter& w, const SkinOptions& o = SkinOptions())
{
    std::vector<float> positions, normals;
    for (int v = 0; v < 5; ++v)
    {
        positions.insert(positions.end(), {float(v), 1, 0});
        normals.insert(normals.end(), {0, 0, -1});
    }
    Rec geometry = w.library(bdae::Root::Geometries, 1);
    if (o.interleaved)
    {
        std::vector<float> block;
        for (int v = 0; v < 5; ++v)
            block.insert(block.end(), {float(v), 1, 0, 0, 0, -1, float(v), 0});
        w.geometryInterleaved(geometry, "strip", 32, 5, {0, 12, 24}, {6, 6, 6}, scenetest::bytesOf(block));
        w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, o.normals ? 1 : -1, 2, -1, -1, {0, 1, 2, 2, 3, 4});
    }
    else
    {
        std::vector<formats::BdaeWriter::SourceData> sources = {{6, 15, scenetest::bytesOf(positions)}};
        if (o.shortPositions)
            sources[0] = {3, 15, scenetest::bytesOf(std::vector<uint16_t>(positions.begin(), positions.end()))};
        if (o.normals)
            sources.push_back({6, 15, scenetest::bytesOf(normals)});
        std::vector<float> six = positions;
        six.insert(six.end(), {5, 1, 0});
        sources.push_back({6, 18, scenetest::bytesOf(six)});
        w.geometrySeparate(geometry, "strip", sources);
        Rec buffers = w.meshBuffers(geometry, o.longerSecondBuffer ? 2 : 1);
        w.meshBuffer(buffers[0], 0, o.normals ? 1 : -1, -1, -1, -1, {0, 1, 2, 2, 3, 4});
        if (o.longerSecondBuffer)
            w.meshBuffer(buffers[1], int8_t(sources.size() - 1), -1, -1, -1, -1, {0, 1, 5});
    }
    geometry.f32s(bdae::Geometry::Box, {0, 1, 0, 4, 1, 0});

    formats::BdaeWriter::SkinData skin;
    skin.bindShape = o.bindShape;
    skin.joints = {"j0", "j1"};
    skin.inverseBinds = o.inverseBinds;
    skin.weights = {1.0f, 0.25f, 0.0f};
    skin.influenceCounts = {1, 2, 2, 1, 0};
    skin.pairs = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 2}, {1, 2}};
    if (o.jointBoxes)
        skin.jointBoxes = {{-1, -1, -1, 1, 1, 1}, {-1, -1, -1, 1, 1, 1}};
    if (o.tweak)
        o.tweak(skin);
    Rec record = w.skin(w.library(bdae::Root::Controllers, 1), "skin", "#strip", skin);
    if (o.damage)
        o.damage(w, record);

    Rec scenes = w.library(bdae::Root::VisualScenes, 1);
    Rec top = o.bodyUnderJoint ? w.visualScene(scenes, "vs", "vs", {"j0", "j1"})
                               : w.visualScene(scenes, "vs", "vs", {"body", "j0", "j1"});
    Rec body = o.bodyUnderJoint ? w.nodes(top[0], bdae::Node::Children, {"body"})[0] : top[0];
    Rec instance = w.instance(w.instances(body, 1), bdae::Instance::Controller, "#skin");
    placeJoints(top, o.bodyUnderJoint ? 0 : 1, o.moveJoints);
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    return instance;
}

//! Three vertices: positions and, unless null, normals.
inline void writeTriangle(formats::BdaeWriter& w, const Rec& geometry, const char* id,
                          const std::vector<float>& positions, const std::vector<float>* normals)
{
    std::vector<formats::BdaeWriter::SourceData> sources = {{6, 9, scenetest::bytesOf(positions)}};
    if (normals)
        sources.push_back({6, 9, scenetest::bytesOf(*normals)});
    w.geometrySeparate(geometry, id, sources);
    w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, normals ? 1 : -1, -1, -1, -1, {0, 1, 2});
    geometry.f32s(bdae::Geometry::Box, {-4, 0, 4, 4, 8, 12});
}

//! Three vertices in one interleaved block of 32 bytes a vertex: position,
//! normal, texture coordinates (0, 0).
inline void writeInterleavedTriangle(formats::BdaeWriter& w, const Rec& geometry, const char* id,
                                     const std::vector<float>& positions, const std::vector<float>& normals)
{
    std::vector<float> block;
    for (size_t v = 0; v < 3; ++v)
        block.insert(block.end(), {positions[3 * v], positions[3 * v + 1], positions[3 * v + 2], normals[3 * v],
                                   normals[3 * v + 1], normals[3 * v + 2], 0, 0});
    w.geometryInterleaved(geometry, id, 32, 3, {0, 12, 24}, {6, 6, 6}, scenetest::bytesOf(block));
    w.meshBuffer(w.meshBuffers(geometry, 1)[0], 0, 1, 2, -1, -1, {0, 1, 2});
    geometry.f32s(bdae::Geometry::Box, {-4, 0, 4, 4, 8, 12});
}

inline const std::vector<float>& basePositions()
{
    static const std::vector<float> p = {4, 8, 12, 0, 4, 8, -4, 0, 4};
    return p;
}
inline const std::vector<float>& baseNormals()
{
    static const std::vector<float> n = {0, 0, 4, 4, 0, 0, 0, 4, 0};
    return n;
}

inline void writeMorphFile(formats::BdaeWriter& w)
{
    std::vector<float> t1, t2;
    for (float v : basePositions())
    {
        t1.push_back(v + 4);
        t2.push_back(v * 2);
    }
    const std::vector<float> n1 = {0, 0, 8, 0, 0, 8, 0, 0, 8};
    const std::vector<float> n2 = {8, 0, 0, 8, 0, 0, 8, 0, 0};
    Rec g = w.library(bdae::Root::Geometries, 7);
    writeTriangle(w, g[0], "base", basePositions(), &baseNormals());
    writeTriangle(w, g[1], "t1", t1, &n1);
    writeTriangle(w, g[2], "t2", t2, &n2);
    writeTriangle(w, g[3], "flat", basePositions(), nullptr);
    writeTriangle(w, g[4], "flat_t", t1, nullptr);
    writeInterleavedTriangle(w, g[5], "base_i", basePositions(), baseNormals());
    writeInterleavedTriangle(w, g[6], "t1_i", t1, n1);

    Rec c = w.library(bdae::Root::Controllers, 7);
    w.morph(c[0], "m_abs", "#base", {1}, {0.25f});
    w.morph(c[1], "m_rel", "#base", {1}, {0.25f}).s32(bdae::Morph::Method, 1);
    w.morph(c[2], "m_two", "#base", {1, 2}, {0.75f, 0.5f});
    w.morph(c[3], "m_zero", "#base", {1}, {0.0f});
    w.morph(c[4], "m_flat", "#flat", {4}, {0.5f});
    formats::BdaeWriter::SkinData skin;
    skin.joints = {"j0"};
    skin.weights = {1.0f};
    skin.influenceCounts = {1, 1, 1};
    skin.pairs = {{0, 0}, {0, 0}, {0, 0}};
    w.skin(c[5], "skin_m", "#m_abs", skin);
    w.morph(c[6], "m_rel_i", "#base_i", {6}, {0.25f}).s32(bdae::Morph::Method, 1);

    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"morphed", "skinned", "j0"});
    w.instance(w.instances(top[0], 1), bdae::Instance::Controller, "#m_abs");
    w.instance(w.instances(top[1], 1), bdae::Instance::Controller, "#skin_m");
    top[2].str(bdae::Node::ScopeId, "j0").f32s(bdae::Node::Position, {0, 0, 10});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

//! Three floats at data + stride x i.
inline irr::core::vector3df vectorAt(const void* data, irr::u32 stride, irr::u32 i)
{
    const float* f = reinterpret_cast<const float*>(static_cast<const irr::u8*>(data) + size_t(stride) * i);
    return irr::core::vector3df(f[0], f[1], f[2]);
}

//! The positions (and normals) an arrays record shows for n vertices.
inline std::vector<irr::core::vector3df> positionsOf(const irr::video::S3DVertexComponentArrays& a, irr::u32 n)
{
    std::vector<irr::core::vector3df> out;
    for (irr::u32 i = 0; a.Position.Data && i < n; ++i)
        out.push_back(vectorAt(a.Position.Data, a.Position.Stride, i));
    return out;
}
inline std::vector<irr::core::vector3df> normalsOf(const irr::video::S3DVertexComponentArrays& a, irr::u32 n)
{
    std::vector<irr::core::vector3df> out;
    for (irr::u32 i = 0; a.Normal.Data && i < n; ++i)
        out.push_back(vectorAt(a.Normal.Data, a.Normal.Stride, i));
    return out;
}

//! A recording driver that also keeps, for each mesh buffer drawn, what its
//! vertices were at the draw, the arrays' strides and the scratch heap's
//! free bytes.
class CapturingDriver : public irr::video::CRecordingVideoDriver
{
public:
    struct Draw
    {
        const irr::scene::IMeshBuffer* buffer;
        irr::video::S3DVertexComponentArrays arrays;
        std::vector<irr::core::vector3df> positions;
        std::vector<irr::core::vector3df> normals;
        int heapFree;
        irr::core::matrix4 world;
    };

    void drawMeshBuffer(const irr::scene::IMeshBuffer* mb) override
    {
        CRecordingVideoDriver::drawMeshBuffer(mb);
        Draw d;
        d.buffer = mb;
        d.arrays = *static_cast<const irr::video::S3DVertexComponentArrays*>(mb->getVertices());
        d.positions = positionsOf(d.arrays, mb->getVertexCount());
        d.normals = normalsOf(d.arrays, mb->getVertexCount());
        d.heapFree = irr::getProcessBufferHeapAvailableMemory();
        d.world = getTransform(irr::video::ETS_WORLD);
        Draws.push_back(d);
    }

    std::vector<Draw> Draws;
};

} // namespace skintest

#endif

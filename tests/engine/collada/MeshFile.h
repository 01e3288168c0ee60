#ifndef VELMORA_TEST_MESH_FILE_H
#define VELMORA_TEST_MESH_FILE_H

// A writer-made file of meshes and materials:
//
//   images:     "tex" still "tex.tga"
//   effects:    0 "solid_fx" diffuse (10, 20, 30, 200), opaque;
//               1 "alpha_fx" the same with transparency 0.5
//   materials:  0 "solid" over effect 0; 1 "alpha" over effect 1
//   geometries: "sep" of separate sources: 0 positions (100 float
//               vertices), 1 normals, 2 colours (bytes); buffers b0 and b1
//               over all three with indices 0 1 2, b2 without positions
//               "inter" of one interleaved block (stride 16, 4 vertices):
//               source 0 16-bit positions at 0 (scale 0.5, offset 1, 2, 3),
//               1 16-bit texture coordinates at 8 (scale 1/100), 2 colour
//               bytes at 12; one buffer 0 2 1 0 3 2 (a square)
//   scene "vs": m_sep  geometry "#sep"   bindings solid, alpha, solid
//               m_inter geometry "#inter" binding alpha
//               m_sep2 geometry "#sep"   bindings solid, solid, alpha, solid
//                      (one more than buffers)

#include <cstring>
#include <vector>

#include "BdaeWriter.h"

namespace scenetest
{

template <class T>
formats::Bytes bytesOf(const std::vector<T>& values)
{
    formats::Bytes b(values.size() * sizeof(T));
    std::memcpy(b.data(), values.data(), b.size());
    return b;
}

//! Positions of vertex i: (i, 2i, 3i); normals (0, 0, -1); colours
//! (i, 100, 200 - i, 255).
inline formats::BdaeWriter::Record writeSeparateGeometry(formats::BdaeWriter& w, const formats::BdaeWriter::Record& g,
                                                         const char* id)
{
    std::vector<float> positions, normals;
    std::vector<uint8_t> colours;
    for (int i = 0; i < 100; ++i)
    {
        positions.insert(positions.end(), {float(i), float(2 * i), float(3 * i)});
        normals.insert(normals.end(), {0, 0, -1});
        colours.insert(colours.end(), {uint8_t(i), 100, uint8_t(200 - i), 255});
    }
    return w.geometrySeparate(g, id, {{6, 300, bytesOf(positions)}, {6, 300, bytesOf(normals)}, {1, 400, colours}});
}

inline void writeMeshFile(formats::BdaeWriter& w)
{
    namespace bdae = formats::bdae;
    typedef formats::BdaeWriter::Record Rec;

    w.image(w.library(bdae::Root::Images, 1), "tex", "tex.tga");
    Rec effects = w.library(bdae::Root::Effects, 2);
    effects[0].str(bdae::Effect::Id, "solid_fx").f32(bdae::Effect::Transparency, 1);
    w.effectColor(effects[0], bdae::Effect::Diffuse, {10, 20, 30, 200});
    effects[1].str(bdae::Effect::Id, "alpha_fx").f32(bdae::Effect::Transparency, 0.5f);
    w.effectColor(effects[1], bdae::Effect::Diffuse, {10, 20, 30, 200});
    Rec materials = w.library(bdae::Root::Materials, 2);
    w.material(materials[0], "solid", 0);
    w.material(materials[1], "alpha", 1);

    Rec geometries = w.library(bdae::Root::Geometries, 2);
    writeSeparateGeometry(w, geometries[0], "sep");
    Rec b = w.meshBuffers(geometries[0], 3);
    w.meshBuffer(b[0], 0, 1, -1, -1, 2, {0, 1, 2});
    w.meshBuffer(b[1], 0, 1, -1, -1, 2, {0, 1, 2});
    w.meshBuffer(b[2], -1, -1, -1, -1, -1, {});
    geometries[0].f32s(bdae::Geometry::Box, {0, 0, 0, 99, 198, 297});

    // Four vertices of 16 bytes: s16 x, y, z, pad; s16 u, v; colour bytes.
    std::vector<int16_t> words;
    const int16_t corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (int i = 0; i < 4; ++i)
        words.insert(words.end(), {corners[i][0], corners[i][1], 0, 0, int16_t(corners[i][0] > 0 ? 100 : 0),
                                   int16_t(corners[i][1] > 0 ? 0 : 100), 0, 0});
    formats::Bytes vertices = bytesOf(words);
    for (int i = 0; i < 4; ++i)
    {
        vertices[16 * i + 12] = 255;
        vertices[16 * i + 13] = 255;
        vertices[16 * i + 14] = 255;
        vertices[16 * i + 15] = 255;
    }
    Rec block = w.geometryInterleaved(geometries[1], "inter", 16, 4, {0, 8, 12}, {2, 2, 1}, vertices);
    w.quantization(block, {{0.5f, 0.5f, 0.5f, 1, 2, 3}, {0.01f, 0.01f, 0, 0, 0, 0}, {}});
    w.meshBuffer(w.meshBuffers(geometries[1], 1)[0], 0, -1, 1, -1, 2, {0, 2, 1, 0, 3, 2});

    Rec top = w.visualScene(w.library(bdae::Root::VisualScenes, 1), "vs", "vs", {"m_sep", "m_inter", "m_sep2"});
    w.bindings(w.instance(w.instances(top[0], 1), bdae::Instance::Geometry, "#sep"), {0, 1, 0});
    w.bindings(w.instance(w.instances(top[1], 1), bdae::Instance::Geometry, "#inter"), {1});
    w.bindings(w.instance(w.instances(top[2], 1), bdae::Instance::Geometry, "#sep"), {0, 0, 1, 0});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
}

} // namespace scenetest

#endif

#include "SampleScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "BdaeAnimation.h"
#include "BdaeWriter.h"
#include "ImageFiles.h"
#include "ZipWriter.h"

namespace velmora
{
namespace formats
{
namespace sample
{
float leftArmTurn(int32_t ms)
{
    if (ms >= 1100)
        return 45;
    if (ms <= 0 || ms >= 1000)
        return 0;
    return ms <= 500 ? 90.0f * ms / 500 : 90.0f * (1000 - ms) / 500;
}
} // namespace sample

namespace
{
typedef BdaeWriter::Record Rec;

//! Joints: UID, parent (-1: a top node), world position in the bind pose.
struct Joint
{
    const char* uid;
    int parent;
    float x, y;
};
const Joint kJoints[sample::JointCount] = {
    {"root", -1, 0, 0},     {"hips", 0, 0, 0},      {"spine", 1, 0, 2},      {"head", 2, 0, 10},
    {"arm_l", 2, 5, 9},     {"forearm_l", 4, 5, 5}, {"arm_r", 2, -5, 9},     {"forearm_r", 6, -5, 5},
    {"leg_l", 1, 2, -1},    {"shin_l", 8, 2, -6},   {"leg_r", 1, -2, -1},    {"shin_r", 10, -2, -6},
};

//! A flat panel of the figure: the joint that carries it, its rectangle,
//! its cells across and down, and the texture half it shows.
struct Panel
{
    int joint;
    float x0, x1, y0, y1;
    int columns, rows;
    bool limb;
};
const Panel kPanels[] = {
    {1, -3, 3, -1, 0, 6, 1, false},  // pelvis
    {2, -3, 3, 0, 9, 6, 9, false},   // torso
    {3, -2, 2, 10, 14, 4, 4, false}, // head
    {4, 4, 6, 5, 9, 2, 4, true},     {5, 4, 6, 1, 5, 2, 4, true},     // left arm
    {6, -6, -4, 5, 9, 2, 4, true},   {7, -6, -4, 1, 5, 2, 4, true},   // right arm
    {8, 1, 3, -6, -1, 2, 5, true},   {9, 1, 3, -11, -6, 2, 5, true},  // left leg
    {10, -3, -1, -6, -1, 2, 5, true}, {11, -3, -1, -11, -6, 2, 5, true}, // right leg
};

template <class T> Bytes bytesOf(const std::vector<T>& values)
{
    Bytes b(values.size() * sizeof(T));
    if (!b.empty())
        std::memcpy(b.data(), values.data(), b.size());
    return b;
}

//! The engine's quaternion (x, y, z, w) of a turn about z by degrees,
//! counter-clockwise as seen from the camera's side with +x to the right.
std::vector<float> turnZ(float degrees)
{
    const float half = degrees * 3.14159265358979f / 360.0f;
    return {0, 0, -std::sin(half), std::cos(half)};
}

std::vector<float> translation(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

//! A skinned mesh of flat panels facing the camera (normals -z), every
//! vertex on one joint with weight 1.
struct SkinnedPanels
{
    std::vector<float> positions, normals, uvs;
    std::vector<uint16_t> indices;
    BdaeWriter::SkinData skin;

    //! A panel of columns x rows cells over the rectangle, on joint, showing
    //! the texel centres of the texture's left (body) or right (limb) half;
    //! facing the camera (-z) at z 0, or, as a back, facing away (+z) at
    //! depth z.
    void add(const Panel& p, bool back = false, float z = 0)
    {
        const uint16_t first = static_cast<uint16_t>(positions.size() / 3);
        const float u = p.limb ? 0.75f : 0.25f;
        for (int r = 0; r <= p.rows; ++r)
            for (int k = 0; k <= p.columns; ++k)
            {
                positions.insert(positions.end(),
                                 {p.x0 + (p.x1 - p.x0) * k / p.columns, p.y0 + (p.y1 - p.y0) * r / p.rows, z});
                normals.insert(normals.end(), {0, 0, back ? 1.0f : -1.0f});
                uvs.insert(uvs.end(), {u, 0.5f});
                skin.influenceCounts.push_back(1);
                skin.pairs.push_back({static_cast<uint16_t>(p.joint), 0});
            }
        const int across = p.columns + 1;
        for (int r = 0; r < p.rows; ++r)
            for (int k = 0; k < p.columns; ++k)
            {
                const uint16_t a = static_cast<uint16_t>(first + r * across + k);
                const uint16_t b = static_cast<uint16_t>(a + across);
                if (back)
                    indices.insert(indices.end(), {a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b});
                else
                    indices.insert(indices.end(), {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)});
            }
    }

    //! The geometry (one buffer) and the skin controller over it; returns
    //! the skin record and, when asked, the index data.
    Rec write(BdaeWriter& w, const Rec& geometry, const Rec& controller, const char* geometryId, const char* skinId,
              Rec* indexData) const
    {
        const int32_t n = static_cast<int32_t>(positions.size() / 3);
        w.geometrySeparate(geometry, geometryId,
                           {{6, 3 * n, bytesOf(positions)}, {6, 3 * n, bytesOf(normals)}, {6, 2 * n, bytesOf(uvs)}});
        Rec buffer = w.meshBuffers(geometry, 1)[0];
        w.meshBuffer(buffer, 0, 1, 2, -1, -1, {});
        Rec data = w.blob(bytesOf(indices));
        buffer.u32(bdae::MeshBuffer::IndexCount, static_cast<uint32_t>(indices.size()))
            .ptr(bdae::MeshBuffer::Indices, data);
        if (indexData)
            *indexData = data;
        float box[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < positions.size(); i += 3)
            for (int a = 0; a < 3; ++a)
            {
                box[a] = std::min(box[a], positions[i + a]);
                box[3 + a] = std::max(box[3 + a], positions[i + a]);
            }
        geometry.f32s(bdae::Geometry::Box, {box[0], box[1], box[2], box[3], box[4], box[5]});
        const std::string url = std::string("#") + geometryId;
        return w.skin(controller, skinId, url.c_str(), skin);
    }
};

SkinnedPanels buildCharacter()
{
    SkinnedPanels c;
    for (const Joint& j : kJoints)
    {
        c.skin.joints.push_back(j.uid);
        c.skin.inverseBinds.push_back(translation(-j.x, -j.y, 0));
    }
    c.skin.weights = {1.0f};
    // Every panel twice, back to back a little apart: the lights reach the
    // side that faces them, whichever way the figure is turned, and the
    // nearer side hides the other.
    for (const Panel& p : kPanels)
    {
        c.add(p);
        c.add(p, true, sample::FigureDepth);
    }
    return c;
}

//! One module of the modular character: a panel of 2 x 3 cells in its bind
//! pose around the origin, on one joint (identity inverse bind).
void writeModule(BdaeWriter& w, const Rec& geometry, const Rec& controller, const char* id, const char* joint,
                 float x0, float x1, bool limb)
{
    SkinnedPanels m;
    m.skin.joints = {joint};
    m.skin.weights = {1.0f};
    m.add({0, x0, x1, -3, 3, 2, 3, limb});
    m.write(w, geometry, controller, (std::string(id) + "_geo").c_str(), id, nullptr);
}

//! A rotation track of one joint through the poses: turns of the left side
//! (arm or leg), mirrored for the right.
bdae::AnimationSpec swing(const char* id, const char* target, const std::vector<sample::Pose>& poses, bool leg,
                          bool mirrored)
{
    bdae::AnimationSpec s;
    s.id = id;
    s.type = bdae::ChannelType::Rotation;
    s.target = target;
    std::vector<float> values;
    for (const sample::Pose& p : poses)
    {
        s.times.push_back(p.ms);
        const float turn = leg ? p.leg : p.arm;
        const float degrees = mirrored ? 0.0f - turn : turn;
        const std::vector<float> q = turnZ(degrees);
        values.insert(values.end(), q.begin(), q.end());
    }
    s.values = bdae::floatKeys(values);
    return s;
}

//! A joint node and its children, placed relative to the parent joint.
void placeJoints(BdaeWriter& w, const Rec& owner, uint32_t field, int parent = -1)
{
    std::vector<int> children;
    for (int i = 0; i < static_cast<int>(sample::JointCount); ++i)
        if (kJoints[i].parent == parent)
            children.push_back(i);
    if (children.empty())
        return;
    Rec nodes = owner.vec(field, static_cast<uint32_t>(children.size()), bdae::Size::Node);
    for (uint32_t n = 0; n < children.size(); ++n)
    {
        const Joint& j = kJoints[children[n]];
        const float px = parent < 0 ? 0 : kJoints[parent].x;
        const float py = parent < 0 ? 0 : kJoints[parent].y;
        nodes[n]
            .str(bdae::Node::Uid, j.uid)
            .str(bdae::Node::Name, j.uid)
            .str(bdae::Node::ScopeId, j.uid)
            .f32s(bdae::Node::Position, {j.x - px, j.y - py, 0})
            .f32s(bdae::Node::Rotation, {0, 0, 0, 1})
            .f32s(bdae::Node::Scale, {1, 1, 1});
        placeJoints(w, nodes[n], bdae::Node::Children, children[n]);
    }
}

Bytes solidTga(uint16_t width, uint16_t height, const sample::Colour& left, const sample::Colour& right)
{
    TgaFile tga;
    tga.width = width;
    tga.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const sample::Colour& c = x < width / 2 ? left : right;
            tga.pixels.insert(tga.pixels.end(), {c.b, c.g, c.r});
        }
    return writeTga(tga);
}
} // namespace

BdaeWriter::Record writeFigureSkin(BdaeWriter& w, const BdaeWriter::Record& geometry,
                                   const BdaeWriter::Record& controller, const char* geometryId, const char* skinId,
                                   BdaeWriter::Record* indexData)
{
    return buildCharacter().write(w, geometry, controller, geometryId, skinId, indexData);
}

void writeFigureJoints(BdaeWriter& w, const BdaeWriter::Record& owner, uint32_t field)
{
    placeJoints(w, owner, field);
}

std::vector<bdae::AnimationSpec> figureSwings(const std::vector<sample::Pose>& poses)
{
    return {swing("swing_arm_l", "arm_l", poses, false, false), swing("swing_arm_r", "arm_r", poses, false, true),
            swing("swing_leg_l", "leg_l", poses, true, false), swing("swing_leg_r", "leg_r", poses, true, true)};
}

SampleSceneFile writeSampleScene()
{
    BdaeWriter w;
    w.root();

    // Images, effects and materials: 0 the character's skin, 1 the sparks.
    Rec images = w.library(bdae::Root::Images, 2);
    w.image(images[0], "skin_image", sample::SkinTexture);
    w.image(images[1], "spark_image", sample::SparkTexture);
    Rec effects = w.library(bdae::Root::Effects, 2);
    effects[0].str(bdae::Effect::Id, "skin_fx").f32(bdae::Effect::Transparency, 1).s32(bdae::Effect::DoubleSided, 1);
    w.effectSamplers(effects[0], {0}, {0});
    w.effectTextures(effects[0], bdae::Effect::Diffuse, {0});
    effects[1].str(bdae::Effect::Id, "spark_fx").f32(bdae::Effect::Transparency, 0.5f);
    w.effectSamplers(effects[1], {0}, {1});
    w.effectTextures(effects[1], bdae::Effect::Diffuse, {0});
    Rec materials = w.library(bdae::Root::Materials, 2);
    w.material(materials[0], "skin_mat", 0);
    w.material(materials[1], "spark_mat", 1);

    // The character's geometry and skin.
    Rec geometries = w.library(bdae::Root::Geometries, 3);
    Rec controllers = w.library(bdae::Root::Controllers, 4);
    Rec indices;
    Rec skin = writeFigureSkin(w, geometries[0], controllers[0], "figure", "character_skin", &indices);
    // The modular character: two skins, each on a joint of its own, merged.
    writeModule(w, geometries[1], controllers[1], "bot_left", sample::ModuleJoints[0], -4, -0.5f, false);
    writeModule(w, geometries[2], controllers[2], "bot_right", sample::ModuleJoints[1], 0.5f, 4, true);
    w.modularSkin(controllers[3], "bot", {{"#bot_left", {0}}, {"#bot_right", {0}}});

    w.camera(w.library(bdae::Root::Cameras, 1), "eye", false, 90, 1.5f, "#character");
    w.light(w.library(bdae::Root::Lights, 1), "lamp", 1,
            {sample::LightColour[0], sample::LightColour[1], sample::LightColour[2], sample::LightColour[3]},
            sample::LightIntensity,
            {sample::LightAttenuation[0], sample::LightAttenuation[1], sample::LightAttenuation[2]});
    w.emitter(w.library(bdae::Root::Emitters, 1), "sparks");
    w.force(w.library(bdae::Root::Forces, 1), "gravity", 0);

    // The scene.
    Rec scene = w.library(bdae::Root::VisualScenes, 1).str(bdae::VisualScene::Id, "sample").str(
        bdae::VisualScene::Name, "Sample");
    Rec top = w.nodes(scene, bdae::VisualScene::Nodes,
                      {sample::Character, sample::CameraNode, sample::LightNode, sample::EmitterNode, sample::ForceNode,
                       "skeleton", sample::ModularNode, sample::ModuleJoints[0], sample::ModuleJoints[1]});
    w.bindings(w.instance(w.instances(top[0], 1), bdae::Instance::Controller, "#character_skin"), {0});
    top[1].f32s(bdae::Node::Position,
                {sample::CameraPosition[0], sample::CameraPosition[1], sample::CameraPosition[2]});
    w.instance(w.instances(top[1], 1), bdae::Instance::Camera, "#eye");
    top[2].f32s(bdae::Node::Position, {sample::LightPosition[0], sample::LightPosition[1], sample::LightPosition[2]});
    w.instance(w.instances(top[2], 1), bdae::Instance::Light, "#lamp");
    top[3].f32s(bdae::Node::Position,
                {sample::EmitterPosition[0], sample::EmitterPosition[1], sample::EmitterPosition[2]});
    Rec sparks = w.instance(w.instances(top[3], 1), bdae::Instance::Emitter, "#sparks");
    w.bindings(sparks, {1});
    const std::string forceUrl = std::string("#") + sample::ForceNode;
    sparks.strings(bdae::Instance::Forces, {forceUrl.c_str()});
    top[4].f32s(bdae::Node::Position, {0, -14, 0});
    w.instance(w.instances(top[4], 1), bdae::Instance::Force, "#gravity");
    writeFigureJoints(w, top[5], bdae::Node::Children);
    w.bindings(w.instance(w.instances(top[6], 1), bdae::Instance::Controller, "#bot"), {0});
    for (uint32_t i = 0; i < 2; ++i)
        top[7 + i]
            .str(bdae::Node::ScopeId, sample::ModuleJoints[i])
            .f32s(bdae::Node::Position, {0, sample::ModuleJointY[i], 0});
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#sample");

    // Animation: clips, the joints' swings, then the events.
    w.clips({{sample::Walk.name, sample::Walk.start, sample::Walk.end},
             {sample::Idle.name, sample::Idle.start, sample::Idle.end}});
    bdae::writeAnimations(w,
                          figureSwings(std::vector<sample::Pose>(std::begin(sample::Poses), std::end(sample::Poses))));
    w.triggeredEvents(std::vector<int32_t>(std::begin(sample::EventTimes), std::end(sample::EventTimes)),
                      std::vector<uint32_t>(std::begin(sample::EventValues), std::end(sample::EventValues)));

    SampleSceneFile file;
    file.bytes = w.bytes();
    file.firstIndex = w.fileOffset(indices);
    file.jointCount = w.fileOffset(skin) + bdae::Skin::Joints;
    return file;
}

Bytes writeSkinTexture(const sample::Colour& body, const sample::Colour& limb) { return solidTga(8, 8, body, limb); }

Bytes writeSampleSkinTexture() { return writeSkinTexture(sample::Body, sample::Limb); }

Bytes writeSampleSparkTexture() { return solidTga(2, 2, sample::Spark, sample::Spark); }

void addSampleScene(ZipWriter& zip)
{
    zip.add(sample::SceneFile, writeSampleScene().bytes);
    zip.add(sample::SkinTexture, writeSampleSkinTexture());
    zip.add(sample::SparkTexture, writeSampleSparkTexture());
}

} // namespace formats
} // namespace velmora

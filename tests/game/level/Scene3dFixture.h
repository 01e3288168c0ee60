#ifndef VELMORA_TEST_SCENE3D_FIXTURE_H
#define VELMORA_TEST_SCENE3D_FIXTURE_H

// Writer-made scene files for the scene wrapper's tests, and a device (null
// driver unless a test asks for GL ES) working in a temporary folder with a
// Scene3d over it.
//
// A scene file is described by meshes (one geometry, effect and material
// each) and a node tree:
//
//   SceneSpec s;
//   s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {4, 2, 1}).textured("1122_leaf.tga"));
//   s.nodes.push_back(NodeSpec("ground").withMesh(0));
//   s.nodes.push_back(NodeSpec("lamp").withLight());
//   saveScene("level_1_1.bdae", s);
//
// Every geometry is a quad from min to max in x and y at height min.z, with
// vertex colours; its stored box is min to max. A textured mesh gets its
// image (a 2 x 2 TGA of the mesh colour, written beside the scene file).

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BdaeWriter.h"
#include "CResFileManager.h"
#include "Folders.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "Scene3d.h"

namespace scene3dtest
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

    static MeshSpec quad(std::initializer_list<float> lo, std::initializer_list<float> hi)
    {
        MeshSpec m;
        std::copy(lo.begin(), lo.end(), m.min);
        std::copy(hi.begin(), hi.end(), m.max);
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

struct SceneSpec
{
    std::vector<MeshSpec> meshes;
    std::vector<NodeSpec> nodes;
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
            const std::vector<float> positions = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
            std::vector<uint8_t> colours;
            for (int v = 0; v < 4; ++v)
                colours.insert(colours.end(), {m.colour[0], m.colour[1], m.colour[2], m.colour[3]});
            w.geometrySeparate(geometries[i], ("g" + id).c_str(),
                               {{6, 12, detail::bytesOf(positions)}, {1, 16, colours}});
            w.meshBuffer(w.meshBuffers(geometries[i], 1)[0], 0, -1, -1, -1, 1, {0, 1, 2, 0, 2, 3});
            geometries[i].f32s(bdae::Geometry::Box, {m.min[0], m.min[1], m.min[2], m.max[0], m.max[1], m.max[2]});
        }
    }
    Rec scene = w.library(bdae::Root::VisualScenes, 1);
    scene.str(bdae::VisualScene::Id, "vs").str(bdae::VisualScene::Name, "World");
    detail::writeNodes(w, scene, bdae::VisualScene::Nodes, spec.nodes);
    w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
    return w.bytes();
}

//! A device in a temporary working folder with a scene wrapper over it.
class Scene3dTest : public ::testing::Test
{
protected:
    void SetUp() override { open(irr::video::EDT_NULL); }

    void TearDown() override
    {
        Scene.reset();
        if (Device)
            Device->drop();
        Device = nullptr;
    }

    //! Drops what SetUp made and opens a device of that driver instead.
    void open(irr::video::E_DRIVER_TYPE type)
    {
        TearDown();
        ASSERT_FALSE(Folder.path().empty());
        Device = irr::createDevice(type, irr::core::dimension2d<irr::s32>(320, 480), 32);
        ASSERT_NE(Device, nullptr);
        ASSERT_TRUE(Device->getFileSystem()->changeWorkingDirectoryTo(Folder.path().c_str()));
        Scene.reset(new Scene3d(Device));
    }

    irr::scene::ISceneManager* smgr() { return Device->getSceneManager(); }
    irr::collada::CResFileManager* cache() { return irr::collada::CResFileManager::s_Inst; }

    //! Writes the scene file and the TGA of every textured mesh.
    void saveScene(const std::string& name, const SceneSpec& spec)
    {
        ASSERT_TRUE(velmora::formats::saveBytes(Folder.file(name), sceneBytes(spec)));
        for (const MeshSpec& m : spec.meshes)
            if (!m.texture.empty())
                saveTga(m.texture, m.colour[0], m.colour[1], m.colour[2]);
    }

    //! A scene of one small solid quad.
    void saveSimpleScene(const std::string& name)
    {
        SceneSpec s;
        s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
        s.nodes.push_back(NodeSpec("only").withMesh(0));
        saveScene(name, s);
    }

    void saveTga(const std::string& name, uint8_t r, uint8_t g, uint8_t b)
    {
        velmora::formats::TgaFile tga;
        tga.width = 2;
        tga.height = 2;
        for (int i = 0; i < 4; ++i)
            tga.pixels.insert(tga.pixels.end(), {b, g, r});
        ASSERT_TRUE(velmora::formats::saveBytes(Folder.file(name), velmora::formats::writeTga(tga)));
    }

    //! Whether the cache holds the file of that name.
    bool cached(const std::string& name) { return cache() && cache()->get(name.c_str(), false) != nullptr; }

    velmora::testing::TempFolder Folder;
    velmora::testing::WorkingFolderGuard Guard;
    irr::IrrlichtDevice* Device = nullptr;
    std::unique_ptr<Scene3d> Scene;
};

} // namespace scene3dtest

#endif

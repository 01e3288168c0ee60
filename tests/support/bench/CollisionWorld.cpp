/*
 * Turns a level description into scene nodes held wholly in memory and has the scene build its
 * collision lists from them. Each shape becomes one buffer in one mesh under one named node, and
 * the nodes are hung as ground, collision meshes, gravity zones and path, in that order. Nodes and
 * meshes are reference counted, so each creator drops its own reference once the next owner holds
 * one.
 */
#include "CollisionWorld.h"

#include "IMeshSceneNode.h"
#include "ISceneManager.h"
#include "SMesh.h"
#include "SMeshBuffer.h"
#include "Scene3d.h"
#include "irrMemHint.h"

namespace velmora
{
namespace testing
{

namespace
{
//! A mesh node of the scene database's node type over a mesh built in
//! memory; it draws nothing.
class MemoryMeshNode : public irr::scene::IMeshSceneNode
{
public:
    MemoryMeshNode(irr::scene::ISceneNode* parent, irr::scene::IMesh* mesh) : Mesh(mesh)
    {
        Mesh->grab();
        parent->addChild(this);
    }
    ~MemoryMeshNode() override { Mesh->drop(); }

    irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_COLLADA_MESH; }
    void render() override {}
    const irr::core::aabbox3df& getBoundingBox() const override { return Mesh->getBoundingBox(); }
    void setMesh(irr::scene::IMesh* mesh) override
    {
        if (!mesh)
            return;
        mesh->grab();
        // The new mesh is grabbed before the old one is dropped, so setting the mesh the node
        // already holds cannot delete it.
        Mesh->drop();
        Mesh = mesh;
    }
    irr::scene::IMesh* getMesh() override { return Mesh; }
    void setReadOnlyMaterials(bool) override {}
    bool isReadOnlyMaterials() const override { return false; }

private:
    irr::scene::IMesh* Mesh;
};

void hang(irr::scene::ISceneNode* root, const std::string& name, const formats::Shape& shape)
{
    irr::scene::SMeshBuffer* buffer = new (irr::MEMHINT_NONE) irr::scene::SMeshBuffer();
    // Three floats make a vertex and an incomplete tail is ignored: with 10 floats, i stops at 9
    // because 11 < 10 fails, leaving 3 vertices.
    for (size_t i = 0; i + 2 < shape.xyz.size(); i += 3)
    {
        irr::video::S3DVertex v;
        v.Position.set(shape.xyz[i], shape.xyz[i + 1], shape.xyz[i + 2]);
        buffer->Vertices.push_back(v);
    }
    for (uint16_t index : shape.indices)
        buffer->Indices.push_back(index);
    buffer->recalculateBoundingBox();
    irr::scene::SMesh* mesh = new (irr::MEMHINT_NONE) irr::scene::SMesh();
    mesh->addMeshBuffer(buffer);
    mesh->setBoundingBox(buffer->getBoundingBox());
    buffer->drop();
    MemoryMeshNode* node = new (irr::MEMHINT_NONE) MemoryMeshNode(root, mesh);
    mesh->drop();
    node->setName(name.c_str());
    // The parent took its reference in the node's constructor, so the node now lives as long as
    // root keeps it.
    node->drop();
}
} // namespace

irr::scene::ISceneNode* buildCollisionWorld(Scene3d& scene, const formats::LevelSpec& spec)
{
    if (!scene.m_pLevelRoot || !scene.m_pSceneManager)
        return nullptr;
    irr::scene::ISceneNode* root = scene.m_pSceneManager->addEmptySceneNode(scene.m_pLevelRoot, -1);
    if (spec.ground)
        hang(root, "ground", *spec.ground);
    for (const formats::LevelMesh& m : spec.collision)
        hang(root, m.name, m.shape);
    for (const formats::LevelMesh& m : spec.gravity)
        hang(root, m.name, m.shape);
    if (spec.path)
        hang(root, "col_path", *spec.path);
    root->updateAbsolutePosition(false);
    // Must follow the last hang(), since the lists are built from the nodes present at this
    // moment.
    scene.BuildCollisionMeshes();
    return root;
}

} // namespace testing
} // namespace velmora

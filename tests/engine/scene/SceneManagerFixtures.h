#ifndef VELMORA_TEST_SCENE_MANAGER_FIXTURES_H
#define VELMORA_TEST_SCENE_MANAGER_FIXTURES_H

// Small nodes, animators and a log recorder for the scene manager's tests.

#include "LogRecorder.h"
#include "ILogger.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "SMaterial.h"
#include "irrMemHint.h"
#include "os.h"

#include <string>
#include <vector>

namespace test
{

using namespace irr;

//! A node with a box and materials that registers in one pass and records
//! its render calls (with the pass in force) in a shared journal.
class CTestNode : public scene::ISceneNode
{
public:
    struct SRender
    {
        const CTestNode* Node;
        scene::E_SCENE_NODE_RENDER_PASS Pass;
    };

    CTestNode(std::vector<SRender>* journal, scene::E_SCENE_NODE_RENDER_PASS pass, s32 id = -1,
              const core::vector3df& position = core::vector3df(0, 0, 0))
        : scene::ISceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
          Journal(journal), Pass(pass), Box(-1, -1, -1, 1, 1, 1), Type(MAKE_IRR_ID('t', 'e', 's', 't'))
    {
    }

    void OnRegisterSceneNode() override
    {
        if (isVisible() && getSceneManager())
            getSceneManager()->registerNodeForRendering(this, Pass);
        scene::ISceneNode::OnRegisterSceneNode();
    }

    void render() override
    {
        if (Journal)
            Journal->push_back(SRender{this, getSceneManager() ? getSceneManager()->getSceneNodeRenderPass()
                                                                : scene::ESNRP_NONE});
    }

    ISceneNode* clone() override
    {
        CTestNode* copy = new (MEMHINT_NONE) CTestNode(Journal, Pass, getID());
        copy->cloneMembers(this);
        return copy;
    }

    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    u32 getMaterialCount() const override { return (u32)Materials.size(); }
    video::SMaterial& getMaterial(u32 i) override { return Materials[i]; }
    scene::ESCENE_NODE_TYPE getType() const override { return (scene::ESCENE_NODE_TYPE)Type; }

    //! One material of the given type with a first texture at a chosen address.
    void addMaterial(video::E_MATERIAL_TYPE type, uintptr_t texture = 0)
    {
        video::SMaterial m;
        m.MaterialType = type;
        m.TextureLayer[0].Texture = reinterpret_cast<video::ITexture*>(texture);
        Materials.push_back(m);
    }

    std::vector<SRender>* Journal;
    scene::E_SCENE_NODE_RENDER_PASS Pass;
    core::aabbox3d<f32> Box;
    std::vector<video::SMaterial> Materials;
    u32 Type;
};

using CLogRecorder = velmora::testing::LogRecorder;

} // namespace test

#endif

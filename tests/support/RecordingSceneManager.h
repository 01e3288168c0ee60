#ifndef VELMORA_TEST_SUPPORT_RECORDING_SCENE_MANAGER_H
#define VELMORA_TEST_SUPPORT_RECORDING_SCENE_MANAGER_H

// Header only: it needs the scene-node base, which only the test programs
// that use it link.

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

#include <vector>

namespace velmora
{
namespace testing
{

// A stand-in scene manager for node tests. Like the real one it is also the
// root node of its tree, so nodes added under it take it as their manager.
// It records every registration and answers with a settable driver and
// active camera; it draws nothing itself.
class RecordingSceneManager : public irr::scene::ISceneManager, public irr::scene::ISceneNode
{
public:
    struct Registration
    {
        irr::scene::ISceneNode* node;
        irr::scene::E_SCENE_NODE_RENDER_PASS pass;
    };

    explicit RecordingSceneManager(irr::video::IVideoDriver* driver = 0)
        : irr::scene::ISceneNode(-1), Driver(driver), ActiveCamera(0), Pass(irr::scene::ESNRP_NONE)
    {
        SceneManager = this;
    }

    ~RecordingSceneManager() override
    {
        if (ActiveCamera)
            ActiveCamera->drop();
        removeAll();
    }

    // ISceneManager
    irr::video::IVideoDriver* getVideoDriver() override { return Driver; }
    irr::scene::ISceneNode* getRootSceneNode() override { return this; }
    irr::scene::ICameraSceneNode* getActiveCamera() override { return ActiveCamera; }
    void setActiveCamera(irr::scene::ICameraSceneNode* camera) override
    {
        if (camera)
            camera->grab();
        if (ActiveCamera)
            ActiveCamera->drop();
        ActiveCamera = camera;
    }
    irr::u32 registerNodeForRendering(irr::scene::ISceneNode* node,
                                      irr::scene::E_SCENE_NODE_RENDER_PASS pass) override
    {
        Registrations.push_back(Registration{node, pass});
        return 1;
    }
    bool postEventFromUser(const irr::SEvent& event) override
    {
        return ActiveCamera ? ActiveCamera->OnEvent(event) : false;
    }
    irr::scene::E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return Pass; }

    // ISceneNode (root)
    void render() override {}
    const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return Box; }
    irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_SCENE_MANAGER; }

    // Test controls
    void setVideoDriver(irr::video::IVideoDriver* driver) { Driver = driver; }
    void setSceneNodeRenderPass(irr::scene::E_SCENE_NODE_RENDER_PASS pass) { Pass = pass; }

    // How often the node registered for the pass.
    int registrationsOf(const irr::scene::ISceneNode* node, irr::scene::E_SCENE_NODE_RENDER_PASS pass) const
    {
        int n = 0;
        for (const Registration& r : Registrations)
            if (r.node == node && r.pass == pass)
                ++n;
        return n;
    }

    std::vector<Registration> Registrations;

private:
    irr::video::IVideoDriver* Driver;
    irr::scene::ICameraSceneNode* ActiveCamera;
    irr::scene::E_SCENE_NODE_RENDER_PASS Pass;
    irr::core::aabbox3d<irr::f32> Box;
};

} // namespace testing
} // namespace velmora

#endif

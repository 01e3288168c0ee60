// Drawing of the scene, the interface pass and pausing.

#include "Scene3d.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "SMaterial.h"
#include "os.h"

using irr::scene::ISceneNode;

namespace
{
//! The scene manager's update takes the engine clock for this time.
const float k_timeFromTimer = -123456.0f;
} // namespace

void Scene3d::Render()
{
    if (!m_pSceneManager)
        return;
    m_pSceneManager->update(k_timeFromTimer, false);
    m_pSceneManager->drawAll();
    DoDrawBBox();
}

void Scene3d::DoDrawBBox()
{
    if (!m_pDriver)
        return;
    // The driver may still hold the world transform of the last node drawn; identity makes the box
    // corners count as world coordinates.
    m_pDriver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
    irr::video::SMaterial plain;
    plain.MaterialType = irr::video::EMT_SOLID;
    plain.Lighting = false;
    m_pDriver->setMaterial(plain);
    for (int i = 0; i < m_DebugBoxCount; ++i)
        m_pDriver->draw3DBox(m_DebugBoxes[i].box, m_DebugBoxes[i].colour);
    // Emptying the list makes a box last for one drawing only.
    m_DebugBoxCount = 0;
}

void Scene3d::DrawBBox(const irr::core::aabbox3d<float>& box, const irr::video::SColor& colour)
{
    (void)box;
    (void)colour;
}

// Parks the node under the interface root until DrawUIMeshs draws it. The camera applies to that
// whole pass, so the last valid index wins; one out of range keeps the earlier choice.
void Scene3d::DrawSingleMesh(ISceneNode* node, int camera)
{
    if (m_pUIRoot && node)
        m_pUIRoot->addChild(node);
    if (camera >= 0 && camera < m_CameraCount)
        m_UICamera = camera;
}

namespace
{
//! Animates and registers the children of a root, over a copy of the list.
void AnimateAndRegisterChildren(ISceneNode* root)
{
    // The callbacks may take a child off the root, which would break an iterator over the live
    // list.
    const irr::core::list<ISceneNode*> children = root->getChildren();
    for (irr::core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
    {
        (*it)->OnAnimate(irr::os::Timer::getTime());
        (*it)->OnRegisterSceneNode();
    }
}
} // namespace

void Scene3d::DrawUIMeshs(bool flag)
{
    if (!m_pUIRoot || !m_pSceneManager)
        return;
    // With the flag set the pass runs even without meshes, because the overlay may still need
    // drawing.
    if (!flag && m_pUIRoot->getChildren().empty())
        return;
    // Camera 0 shows the overlay whatever the flag says; camera 1 with a false flag hides it.
    const bool drawOverlay = m_UICamera != 0 ? flag : true;
    const bool levelVisible = m_pLevelRoot && m_pLevelRoot->isVisible();

    m_pSceneManager->setActiveCamera(m_Cameras[m_UICamera]);
    // Without this, depth left by the world could hide interface meshes.
    if (m_pDriver)
        m_pDriver->clearZBuffer();

    m_pUIRoot->setVisible(true);
    if (m_pLevelRoot)
        m_pLevelRoot->setVisible(false);
    if (m_pOverlayRoot)
        m_pOverlayRoot->setVisible(drawOverlay);

    AnimateAndRegisterChildren(m_pUIRoot);
    if (drawOverlay && m_pOverlayRoot)
        AnimateAndRegisterChildren(m_pOverlayRoot);
    m_pSceneManager->drawAll();

    m_pUIRoot->setVisible(false);
    // A level that was hidden before the pass stays hidden.
    if (m_pLevelRoot)
        m_pLevelRoot->setVisible(levelVisible);
    if (m_pOverlayRoot)
        m_pOverlayRoot->setVisible(true);

    m_pSceneManager->setActiveCamera(m_Cameras[0]);
    // Meshes must be handed in again through DrawSingleMesh for the next pass.
    m_pUIRoot->removeAll();
}

void Scene3d::PauseScene(bool pause)
{
    if (m_pLevelRoot)
        m_pLevelRoot->SetOption(irr::scene::EOF_PAUSE, pause);
}

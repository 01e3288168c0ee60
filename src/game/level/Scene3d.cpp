/*
 * Builds and tears down the scene graph that the game's 3D content hangs in. ClearScene is the
 * centre: the constructor and destructor both call it, and it releases the old content before
 * making fresh cameras and roots. The scene manager owns those nodes, so the member pointers are
 * borrowed and become invalid with each clear. Init then sets the projection again and adds the
 * light. The free functions at the end delete node trees and unload animator files by name.
 */
#include "Scene3d.h"

#include <cassert>
#include <cstdio>

#include "CCameraControl.h"
#include "CMainGame.h"
#include "CDotLineSceneNode.h"
#include "CMySceneCollisionManager.h"
#include "CResFileManager.h"
#include "CollisionState.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITriangleSelector.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "Scene3dInternal.h"
#include "MenuManager.h"
#include "SpecialFXManager.h"
#include "irrMemHint.h"

using irr::core::vector3df;
using irr::scene::ICameraSceneNode;
using irr::scene::ISceneNode;

namespace
{
//! Landscape field of view and far plane of both cameras.
const float k_camFov = 0.58290505f;
// Geometry more than 70 units in front of either camera is clipped.
const float k_camFar = 70.0f;

//! True while the game's current or pending state builds the menus.
bool Scene3dMenuIsLoading()
{
    const CMainGame* game = getGame();
    return game->m_nGameState == GAME_STATE_MENU_LOADING || game->m_nNextGameState == GAME_STATE_MENU_LOADING;
}

//! Camera 0's near plane: 6.5 while the menus are being built, else 1.
float GameCameraNear()
{
    return Scene3dMenuIsLoading() ? 6.5f : 1.0f;
}

// The near plane follows the game state at the moment of the call, so ClearScene and a later Init
// can give the same camera different values.
void SetGameCameraProjection(ICameraSceneNode* camera)
{
    CCameraControl::SetCamFov(camera, k_camFov);
    CCameraControl::SetCamFar(camera, k_camFar);
    CCameraControl::SetCamNear(camera, GameCameraNear());
}
} // namespace

Scene3d::Scene3d(irr::IrrlichtDevice* device)
    : m_UICamera(1), m_CurLevel(-1), m_pSceneManager(device ? device->getSceneManager() : nullptr),
      m_pDriver(m_pSceneManager ? m_pSceneManager->getVideoDriver() : nullptr), m_pLight(nullptr),
      m_pLevelRoot(nullptr), m_pUIRoot(nullptr), m_pOverlayRoot(nullptr), m_Cameras(), m_CameraCount(0),
      m_CurCamera(0), m_pCollisionManager(nullptr), m_DebugBoxCount(0), m_nNoRecord(0)
{
    // The flag affects only textures created after it, so it is set before anything is loaded.
    if (m_pDriver)
        m_pDriver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
    if (m_pSceneManager)
        m_pSceneManager->setAmbientLight(irr::video::SColorf(1.0f, 1.0f, 1.0f, 1.0f));
    m_pCollisionManager = new (irr::MEMHINT_NONE) CMySceneCollisionManager(m_pSceneManager, m_pDriver);
    ClearScene();
}

Scene3d::~Scene3d()
{
    ClearScene();
    // ClearScene has just made new cameras and roots, so a second clear is needed to remove those
    // too.
    if (m_pSceneManager)
        m_pSceneManager->clear();
    m_pCollisionManager->drop();
    for (int k = 0; k < COL_MESH_COUNT; ++k)
    {
        m_ColSelectors[k].clear();
        m_ColBoxes[k].clear();
    }
    // The ignore list is global and outlives the scene, while its entries refer to this scene's
    // triangles.
    s_collision_data.ignoredTriangles.clear();
}

void Scene3d::Init()
{
    if (!m_pSceneManager)
        return;
    if (m_CameraCount > 0)
        SetGameCameraProjection(m_Cameras[0]);
    m_pLight = m_pSceneManager->addLightSceneNode(nullptr, vector3df(-85.0f, -140.0f, 70.0f),
                                                  irr::video::SColorf(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, -1);
    if (!m_pLight)
        return;
    irr::video::SLight& light = m_pLight->getLightData();
    light.SpecularColor = irr::video::SColorf(0.7f, 0.7f, 0.7f, 1.0f);
    // A directional light is aimed by its node's rotation below; its position does not matter for
    // the direction.
    light.Type = irr::video::ELT_DIRECTIONAL;
    m_pLight->setRotation(irr::core::quaternion(-0.0025061667f, -0.6526624f, -0.7576391f, -0.0029092685f));
}

void Scene3d::ClearScene()
{
    // The effects and the menus hold nodes of the game's scene: they let
    // them go first, whichever way the scene is cleared (a level started
    // from the title finds the menus' nodes in it).
    CMainGame* game = getGame();
    // Only the game's own scene may trigger this; clearing another Scene3d must leave the effects
    // and menus alone.
    if (game->m_pScene == this)
    {
        if (game->m_pSpecialFX)
            game->m_pSpecialFX->Clear();
        if (game->m_pMenuManager)
            game->m_pMenuManager->ReleaseScene();
    }
    if (m_pSceneManager)
    {
        m_pSceneManager->clear();
        // The nodes are gone by now, so the cache is not emptied under nodes that still draw its
        // meshes.
        if (irr::scene::IMeshCache* cache = m_pSceneManager->getMeshCache())
            cache->clear();
    }
    // Every node went with the clear.
    m_pLight = nullptr;
    m_pLevelRoot = m_pOverlayRoot = m_pUIRoot = nullptr;
    for (int i = 0; i < MAX_CAMERAS; ++i)
        m_Cameras[i] = nullptr;
    m_CameraCount = 0;

    for (int k = 0; k < COL_MESH_COUNT; ++k)
    {
        // The array holds plain pointers and drops nothing itself, so each selector's reference is
        // given back before the list is emptied.
        for (irr::u32 i = 0; i < m_ColSelectors[k].size(); ++i)
            if (m_ColSelectors[k][i])
                m_ColSelectors[k][i]->drop();
        m_ColSelectors[k].clear();
        m_ColBoxes[k].clear();
    }

    if (m_pSceneManager)
    {
        const vector3df origin(0.0f, 0.0f, 0.0f);
        const vector3df lookAt(0.0f, 0.0f, 100.0f);
        m_Cameras[0] = m_pSceneManager->addCameraSceneNode(nullptr, origin, lookAt, -1);
        SetGameCameraProjection(m_Cameras[0]);

        // The interface camera keeps the node's own near plane and aspect.
        m_Cameras[1] = m_pSceneManager->addCameraSceneNode(nullptr, origin, lookAt, -1);
        if (m_Cameras[1])
        {
            m_Cameras[1]->setFOV(k_camFov);
            m_Cameras[1]->setFarValue(k_camFar);
            // Replaces the look-at point given above: from the origin this camera looks along
            // positive x, with z up.
            m_Cameras[1]->setTarget(vector3df(1.0f, 0.0f, 0.0f));
            m_Cameras[1]->setUpVector(vector3df(0.0f, 0.0f, 1.0f));
            // Its picture is turned to the landscape screen as the game
            // camera's is, so that a model placed under a screen point
            // (ConvertScreen2World) shows under that point.
            CCameraControl::UpdateIPhoneViewMatrix(m_Cameras[1]);
        }

        m_pLevelRoot = m_pSceneManager->addEmptySceneNode(nullptr, -1);
        m_pOverlayRoot = m_pSceneManager->addEmptySceneNode(nullptr, -1);
        m_pUIRoot = m_pSceneManager->addEmptySceneNode(nullptr, -1);
        // Without a scene manager the count stays 0, so SetCurCamera refuses every index and
        // GetCurCameraNode returns null.
        m_CameraCount = 2;
    }
    m_CurCamera = 0;

    // Needs the old level number, so m_CurLevel is reset only afterwards.
    if (m_CurLevel != -1)
        UnloadLevelSceneAnimatorFiles(m_CurLevel);
    UnloadAllMenuSceneAnimatorFiles();
    m_CurLevel = -1;
}

void Scene3d::SetNodeCullMode(ISceneNode* node, irr::scene::E_CULLING_TYPE c)
{
    if (!node)
        return;
    // A node of another type gets culling off, but its children are still visited and may be mesh
    // nodes.
    node->setAutomaticCulling(node->getType() == irr::scene::ESNT_COLLADA_MESH ? c : irr::scene::EAC_OFF);
    const irr::core::list<ISceneNode*> children = node->getChildren();
    for (irr::core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
        SetNodeCullMode(*it, c);
}

CDotLineSceneNode* Scene3d::AddDotLine(vector3df start, vector3df end, int count)
{
    if (!m_pLevelRoot)
        return nullptr;
    CDotLineSceneNode* line = new CDotLineSceneNode("spot.tga", start, end, count);
    m_pLevelRoot->addChild(line);
    // addChild took its own reference, so the one from new is given back; the returned pointer is
    // borrowed from the level root.
    line->drop();
    return line;
}

int Scene3d::SetCurCamera(int i)
{
    if (i < 0 || i >= m_CameraCount)
        return 0;
    m_CurCamera = i;
    if (m_pSceneManager)
        m_pSceneManager->setActiveCamera(m_Cameras[i]);
    return 1;
}

ICameraSceneNode* Scene3d::GetCurCameraNode()
{
    // The index is in range as long as it changes only through SetCurCamera, which checks it, and
    // ClearScene, which sets it to 0.
    return m_CameraCount > 0 ? m_Cameras[m_CurCamera] : nullptr;
}

void Scene3d::ShowAllScene(bool flag)
{
    if (m_pLevelRoot)
        m_pLevelRoot->setVisible(flag);
}

void DeleteSceneNode(ISceneNode*& node)
{
    if (!node)
        return;
    // A copy of the list, because each deleted child removes itself from the node's own list
    // during the loop.
    const irr::core::list<ISceneNode*> children = node->getChildren();
    for (irr::core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
    {
        ISceneNode* child = *it;
        DeleteSceneNode(child);
    }
    node->removeAnimators();
    // The parent's reference becomes ours; a node without parent brings the
    // caller's. Whoever else still held the node would be left with freed
    // memory if it were forced away, so it is only given back.
    if (node->getParent())
    {
        // Grabbing must come first, or remove could destroy the node at once. With only the parent
        // holding it the count goes 1, 2, then 1 after remove, and the final drop destroys it.
        node->grab();
        node->remove();
    }
    assert(node->getReferenceCount() == 1 && "a deleted scene node is still held elsewhere");
    node->drop();
    node = nullptr;
}

void UnloadAnimatorFile(const char* name)
{
    if (irr::collada::CResFileManager::s_Inst && name)
        irr::collada::CResFileManager::s_Inst->unload(name, true);
}

void UnloadLevelSceneAnimatorFiles(int level)
{
    if (level < 0 || level >= Scene3d::LEVEL_COUNT)
        return;
    int w = 0, s = 0;
    Scene3dLevelFileNumbers(level, w, s);
    char name[64];
    for (int i = 1; i <= k_levelAnimCount[level]; ++i)
    {
        // With w 1, s 2 and i 3 this gives level_1_2_ani3.bdae. Even three numbers of 11
        // characters fit in the 64 bytes.
        std::snprintf(name, sizeof(name), "level_%d_%d_ani%d.bdae", w, s, i);
        UnloadAnimatorFile(name);
    }
}

void UnloadAllMenuSceneAnimatorFiles()
{
    char name[64];
    // m_CurLevel records only levels, so the files of every menu scene are unloaded, whichever was
    // shown.
    for (int n = 0; n < Scene3d::MENU_SCENE_COUNT; ++n)
        for (int i = 1; i <= k_menuAnimCount[n]; ++i)
        {
            std::snprintf(name, sizeof(name), "level_0_%d_ani%d.bdae", n, i);
            UnloadAnimatorFile(name);
        }
}

// Takes away a single reference per call: a count of 3 becomes 2, 2 becomes 1, and 1 stays.
void DropAnimatorToOne(irr::scene::ISceneNodeAnimator* animator)
{
    if (animator && animator->getReferenceCount() != 1)
        animator->drop();
}

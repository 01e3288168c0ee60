/*
 * Holds a wall at a screen edge by casting a ray through that edge and placing itself where the
 * ray meets the path strip. ReInit must run first: it sets the box, clears m_bPlaced and builds
 * the triangle selector, without which Update leaves the wall inactive. Update then checks the
 * player's screen position, moves the wall and, for the first wall, sends the player a push as a
 * message rather than moving him itself.
 */
#include "CPlayerObstacle.h"

#include <cstdio>

#include "CBoy.h"
#include "CCameraControl.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CMySceneCollisionManager.h"
#include "GameUtils.h"
#include "IMeshSceneNode.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "CStaticOctTreeTriangleSelector.h"
#include "ITriangleSelector.h"
#include "Scene3d.h"

using irr::core::aabbox3df;
using irr::core::vector3df;

CPlayerObstacle::CPlayerObstacle(int typeId)
    : CDynamicObject(typeId), m_pPathSelector(nullptr), m_ObstacleIndex(0), m_bPlaced(false),
      m_bNoPathReported(false)
{
    m_ActiveRange = 8;
}

CPlayerObstacle::~CPlayerObstacle()
{
    if (m_pPathSelector)
        m_pPathSelector->drop();
}

void CPlayerObstacle::ReInit()
{
    m_bPlaced = false;
    m_bVisible = false;
    m_bHarmful = false;
    m_bActive = true;
    const bool finalBoss = g_pLevel && g_pLevel->m_nLevel == LEVEL_INDEX_FINAL_BOSS;
    // In y the box is 0.2 thick in the final boss's level and 1.2 elsewhere, and it reaches 100
    // units up and down.
    m_ModelBox = aabbox3df(-10.0f, finalBoss ? -0.1f : -1.1f, -100.0f, 10.0f, 0.1f, 100.0f);
    if (m_pPathSelector)
        return;

    Scene3d* scene = getScene();
    irr::scene::ISceneNode* root = scene ? scene->m_pLevelRoot : nullptr;
    irr::scene::ISceneNode* path = root ? root->getSceneNodeFromName("col_path") : nullptr;
    irr::scene::ISceneNode* meshNode = path ? path->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH) : nullptr;
    irr::scene::IMeshSceneNode* withMesh = dynamic_cast<irr::scene::IMeshSceneNode*>(meshNode);
    if (!withMesh || !withMesh->getMesh())
    {
        // Without the strip there is nowhere to stand: a selector over
        // nothing would put the obstacle at the origin.
        if (!m_bNoPathReported)
            std::fprintf(stderr, "CPlayerObstacle %d: level %d has no \"col_path\" mesh; the screen edge is open\n",
                         m_ObstacleIndex, g_pLevel ? g_pLevel->m_nLevel : -1);
        m_bNoPathReported = true;
        return;
    }
    path->setVisible(true);
    path->setAutomaticCulling(irr::scene::EAC_OFF);
    // The node's transform is refreshed before its child's, which builds on it, and both before
    // the selector is made from them.
    path->updateAbsolutePosition(false);
    meshNode->updateAbsolutePosition(false);
    m_pPathSelector = scene->CreateStaticTriSelector(withMesh->getMesh(), path, 32);
    path->setVisible(false);
}

void CPlayerObstacle::Update(long)
{
    m_InboxRead = m_InboxWrite;
    CLevel* level = g_pLevel;
    CBoy* player = level ? dynamic_cast<CBoy*>(level->m_pPlayer) : nullptr;
    Scene3d* scene = getScene();
    const bool pathCamera = level && (level->m_Camera.m_nMode == CAM_PATH || level->m_nLevel >= LEVEL_INDEX_FINAL_BOSS);
    if (!pathCamera || !player || player->m_Motion == MOTION_WAIT || level->m_bSkipped || !m_pPathSelector ||
        !scene || !scene->m_pCollisionManager)
    {
        // The conditions are tested anew in each call, so a wall turned off here can come back,
        // for instance when the player leaves MOTION_WAIT.
        m_bActive = false;
        return;
    }
    m_bActive = true;

    irr::core::dimension2d<irr::s32> screen(0, 0);
    if (scene->m_pDriver)
        screen = scene->m_pDriver->getScreenSize();
    const irr::s32 top = level->m_nLevel == LEVEL_INDEX_FINAL_BOSS ? 0 : 10;
    const irr::core::position2d<irr::s32> at(screen.Width / 2, m_ObstacleIndex == 0 ? screen.Height : top);
    irr::scene::ICameraSceneNode* camera = scene->GetCurCameraNode();
    const irr::core::line3df ray = scene->m_pCollisionManager->getRayFromScreenCoordinates(at, camera);

    // The first call that gets this far after a ReInit ends here, so neither the fail test nor the
    // push runs in it.
    if (!m_bPlaced)
    {
        m_bPlaced = true;
        return;
    }

    vector3df onScreen = player->m_Pos;
    const irr::core::position2d<irr::s32> p = scene->GetScreenPos(onScreen, true);
    // Pixels are brought to unscaled units: at a scale of 2, pixel -60 gives -30, which is beyond
    // the limit of -25. The right side has no limit.
    const float x = static_cast<float>(p.X) / g_fScreenScale;
    const float y = static_cast<float>(p.Y) / g_fScreenScale;
    if ((x < -25.0f || y < -300.0f || y > 400.0f) && player->m_Motion != MOTION_FLY_OUT &&
        player->m_Motion != MOTION_FAIL)
        player->SetMotion(MOTION_FAIL, "fail");

    vector3df point(0.0f, 0.0f, 0.0f);
    irr::core::triangle3df tri;
    if (!scene->m_pCollisionManager->getCollisionPoint(ray, m_pPathSelector, point, tri))
        point = vector3df(0.0f, 0.0f, 0.0f);
    m_Pos = point;
    UpdateBBox();

    if (m_ObstacleIndex != 0)
        return;
    const aabbox3df own = GetBox();
    const aabbox3df his = player->GetBox();
    if (!own.intersectsWithBox(his))
        return;
    // Copies are adjusted, so the two centres give the push as a difference: from y 2.0 to 1.7 it
    // is (0, -0.3, 0). Height is dropped, which keeps the push horizontal.
    aabbox3df wall = own;
    aabbox3df pushed = his;
    AdjustIntersectsBoxes(wall, pushed, CUBE_FACE_NEG_Y, 0.0f);
    const vector3df d = pushed.getCenter() - his.getCenter();
    ExtraMsg extra = {};
    extra.m_Vec = vector3df(d.X, d.Y, 0.0f);
    extra.m_Int = 0;
    SendMsg(MSG_PUSH_PLAYER, player->m_ActorUid, &extra);
}

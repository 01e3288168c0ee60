#include "CSpriteSceneNode.h"

#include <algorithm>
#include <cmath>

#include "ASprite.h"
#include "CMainGame.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "Scene3d.h"

using irr::core::vector3df;

namespace
{
//! Size of the picture per unit of sprite scale in the painter's terms.
const float k_paintScale = 0.023255814f;

irr::scene::ICameraSceneNode* gameCamera()
{
    Scene3d* scene = getGame()->m_pScene;
    if (!scene || !scene->m_pSceneManager)
        return nullptr;
    return scene->m_pSceneManager->getActiveCamera();
}
} // namespace

CSpriteSceneNode::CSpriteSceneNode(ASprite* sprite, float scale, bool zWrite)
    : irr::scene::ISceneNode(-1, vector3df(0, 0, 0), irr::core::quaternion(0, 0, 0, 1)),
      m_pInstance(nullptr), m_LastTime(0), m_Angle(0)
{
    setScale(vector3df(scale, scale, scale));
    if (sprite)
        sprite->m_material.ZWriteEnable = zWrite;

    // One sprite pixel is 0.02 units; the box is as deep in Y as the picture
    // is wide. A sprite without frame rectangles gives the origin.
    m_Box.reset(0, 0, 0);
    if (sprite)
    {
        const float x = static_cast<float>(sprite->GetFrameBoxX(0));
        const float y = static_cast<float>(sprite->GetFrameBoxY(0));
        const float w = static_cast<float>(sprite->GetFrameBoxWidth(0));
        const float h = static_cast<float>(sprite->GetFrameBoxHeight(0));
        m_Box.addInternalPoint(vector3df(0.02f * x, -0.01f * w, -0.02f * y) * scale);
        m_Box.addInternalPoint(vector3df(0.02f * (x + w), 0.01f * w, -0.02f * (y + h)) * scale);
    }

    setAutomaticCulling(irr::scene::EAC_FRUSTUM_BOX);

    m_pInstance = new AspriteInstance(sprite);
    m_pInstance->PlayAnim(0, true);
}

CSpriteSceneNode::~CSpriteSceneNode() { delete m_pInstance; }

void CSpriteSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CSpriteSceneNode::OnAnimate(irr::u32 timeMs)
{
    if (!isVisible())
        return;

    if (irr::scene::ICameraSceneNode* camera = gameCamera())
    {
        vector3df v = camera->getAbsolutePosition() - camera->getTarget();
        v.normalize();
        RelativeRotation.rotationFromTo(v, vector3df(0, 1, 0));
        Flags |= irr::scene::ESNF_ROTATION_CHANGED;
    }

    // The u32 difference of scene times: a clock that went back gives a
    // huge step, which the instance caps.
    const irr::u32 step = m_LastTime ? timeMs - m_LastTime : 0;
    m_pInstance->Update(step);
    m_LastTime = timeMs;

    ISceneNode::OnAnimate(timeMs);
}

void CSpriteSceneNode::render()
{
    vector3df position = getAbsolutePosition();
    const float s = k_paintScale * RelativeScale.X;
    m_pInstance->Paint3D(position, 0, s, s, m_Angle);
}

irr::video::SMaterial& CSpriteSceneNode::getMaterial(irr::u32)
{
    return m_pInstance->m_pSprite ? m_pInstance->m_pSprite->m_material : m_NoSpriteMaterial;
}

void CSpriteSceneNode::setRotation(const irr::core::quaternion& q)
{
    // Rounding of a unit quaternion can take the sine past 1.
    const double sine = std::min(1.0, std::max(-1.0, 2.0 * (static_cast<double>(q.X) * q.Z -
                                                            static_cast<double>(q.Y) * q.W)));
    double degrees = -std::asin(sine) * 57.29577951308232;
    if (degrees < 0)
        degrees += 360;
    m_Angle = static_cast<float>(degrees) * 0.017453292f;
}

void CSpriteSceneNode::StartAnim(int n, bool loop) { m_pInstance->PlayAnim(n, loop); }

bool CSpriteSceneNode::IsAnimEnd() const { return m_pInstance->m_bStopped; }

void CSpriteSceneNode::setAngle(float a) { m_Angle = a + 1.5707964f; }

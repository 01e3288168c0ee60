// The effects made of several pool nodes: the expanding rings, the airflow
// of reversed gravity and the boss's hit and death rings. The manager gives
// them their nodes when it builds the pools; a node it has taken back
// (null) is skipped.

#include "SpecialFXManager.h"

#include <algorithm>
#include <cmath>

#include "CLevel.h"
#include "CMainGame.h"
#include "GameUtils.h"
#include "IBillboardSceneNode.h"
#include "IParticleEmitter.h"
#include "IParticleSystemSceneNode.h"

using irr::core::dimension2d;
using irr::core::vector3df;
using irr::scene::IBillboardSceneNode;
using irr::scene::IParticleSystemSceneNode;

const unsigned int BOSS_CIRCLE_COLOR[5] = {0xFFD9FFB1, 0xFFFCA7A7, 0xFFFDF299, 0xFFF1FBFA, 0xFF7FFFFD};

namespace
{
const float k_degToRad = 3.14159265358979f / 180.0f;

//! How long the rings last at speed 1, ms.
const int k_ringPeriod = 500;
//! Boss rings: how long one lasts (ms) and how far they grow and fade.
const int k_bossRingTime = 400;

//! Both the least and the most particles per second of the node's emitter.
void SetRate(IParticleSystemSceneNode* node, irr::u32 rate)
{
    if (!node)
        return;
    if (irr::scene::IParticleEmitter* emitter = node->getEmitter())
    {
        emitter->setMinParticlesPerSecond(rate);
        emitter->setMaxParticlesPerSecond(rate);
    }
}

void SetSquareSize(IBillboardSceneNode* node, float size)
{
    if (node)
        node->setSize(dimension2d<irr::f32>(size, size));
}

void SetColor(IBillboardSceneNode* node, irr::video::SColor color)
{
    if (node)
        node->setColor(color);
}

void SetVisible(irr::scene::ISceneNode* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

void SetPosition(irr::scene::ISceneNode* node, const vector3df& p)
{
    if (node)
        node->setPosition(p);
}

//! A running star or snow of the boss effect: its clock moves on, its node
//! follows the effect and stops emitting once the clock reaches end.
void AdvanceParticlePart(int& time, IParticleSystemSceneNode* node, unsigned int dt, int end, const vector3df& at)
{
    if (time < 0)
        return;
    time += static_cast<int>(dt);
    SetPosition(node, at);
    if (time >= end)
    {
        SetRate(node, 0);
        time = -1;
    }
}
} // namespace

// ---- Expanding rings ------------------------------------------------------------

void Get_1_Up_SFXSceneNode::Active(bool active, bool allRings, int speed, float scale)
{
    m_bActive = active;
    m_bAllRings = allRings;
    // The rings last 500 / speed ms: a speed of 0 would have no period.
    m_nSpeed = std::max(speed, 1);
    m_fScale = scale;
    const unsigned int now = GetCurrentTimeMiliseconds();
    for (int i = 0; i < 3; ++i)
    {
        SetVisible(m_pNode[i], active);
        m_nStartTime[i] = now;
    }
}

void Get_1_Up_SFXSceneNode::Update(unsigned int)
{
    if (!m_bActive)
        return;
    static const float k_baseSize[3] = {2.0f, 3.5f, 3.0f};
    static const int k_fade[3] = {255, 179, 179};
    // A speed above 500 would leave no period either.
    const int period = std::max(k_ringPeriod / std::max(m_nSpeed, 1), 1);
    const unsigned int now = GetCurrentTimeMiliseconds();
    const CLevel* level = getGame()->m_pLevel;

    for (int i = 0; i < 3; ++i)
    {
        IBillboardSceneNode* node = m_pNode[i];
        const int t = static_cast<int>(now - m_nStartTime[i]);
        if (t > period)
        {
            m_bActive = false;
            SetVisible(node, false);
        }
        else
        {
            // Without all rings the second and third keep their last size
            // and colour until their time is over.
            if (i > 0 && !m_bAllRings)
                return;
            SetPosition(node, m_Position);
            m_fAngle += 1.2f;
            if (m_fAngle > 360.0f)
                m_fAngle -= 360.0f;
            // Rolled about the camera's view vector as it stands (its length
            // scales the quaternion); the third ring rolls the other way.
            if (node && level)
            {
                const float half = (i == 2 ? -m_fAngle : m_fAngle) * k_degToRad * 0.5f;
                const vector3df v = level->m_Camera.m_vDir * std::sin(half);
                node->setRotation(irr::core::quaternion(v.X, v.Y, v.Z, std::cos(half)));
            }
        }
        const float ratio = static_cast<float>(t) / static_cast<float>(period);
        m_fSize[i] = (1.5f * ratio + k_baseSize[i]) * m_fScale;
        // The faded part is truncated: 127.5 faded leaves 128.
        const int alpha = 255 - static_cast<int>(static_cast<float>(k_fade[i]) * ratio);
        m_Color[i].setAlpha(static_cast<irr::u32>(std::min(std::max(alpha, 0), 255)));
        SetSquareSize(node, m_fSize[i]);
        SetColor(node, m_Color[i]);
    }
}

// ---- Reversed-gravity airflow ---------------------------------------------------

void ReverseGravitySFXSceneNode::Active(bool active)
{
    m_bActive = active;
    for (IBillboardSceneNode* node : m_pNode)
        SetVisible(node, active);
}

void ReverseGravitySFXSceneNode::Update(unsigned int)
{
    for (int k = 0; k < 3; ++k)
    {
        const float a = static_cast<float>(m_nAngle + 120 * k) * k_degToRad;
        SetPosition(m_pNode[k], vector3df(m_Centre.X + m_fRadius * std::cos(a),
                                          m_Centre.Y + m_fRadius * std::sin(a), m_Centre.Z));
    }
    m_nAngle += 5;
    if (m_nAngle > 360)
        m_nAngle -= 360;
}

void ReverseGravitySFXSceneNode::Reset()
{
    m_nAngle = 0;
    m_bActive = false;
    m_fRadius = 1.0f;
}

void SFX_REVERSE_GRAVITY::Update(unsigned int) {}

// ---- Boss hit and death ---------------------------------------------------------

void BossDieAttacked_SFX::Active(bool customColor, bool ring, bool burst, bool star, bool snow, int count,
                                 float baseSize)
{
    m_bCustomColor = customColor;
    m_nRingTime = m_nBurstTime = m_nStarTime = m_nSnowTime = -1;
    if (ring)
    {
        m_nRingTime = 0;
        SetVisible(m_pRingNode, true);
    }
    if (burst)
    {
        m_nBurstTime = 0;
        for (IParticleSystemSceneNode* node : m_pBurstNode)
            SetRate(node, 10);
        SetRate(m_pStarNode, 10);
    }
    if (star)
    {
        m_nStarTime = 0;
        SetRate(m_pStarNode, 50);
    }
    if (snow)
    {
        m_nSnowTime = 0;
        SetRate(m_pSnowNode, 50);
    }
    m_fBaseSize = baseSize;
    m_nCount = count;
}

void BossDieAttacked_SFX::Update(unsigned int dt)
{
    if (m_nRingTime >= 0)
    {
        m_nRingTime = std::min(m_nRingTime + static_cast<int>(dt), k_bossRingTime);
        SetPosition(m_pRingNode, m_Position);
        const float ratio = static_cast<float>(m_nRingTime) / static_cast<float>(k_bossRingTime);
        m_fSize = m_fBaseSize * (1.0f + 3.0f * ratio);
        SetSquareSize(m_pRingNode, m_fSize);
        // A count below 0 from a caller still picks a table entry.
        m_Color = m_bCustomColor ? m_CustomColor
                                 : irr::video::SColor(BOSS_CIRCLE_COLOR[((m_nCount % 5) + 5) % 5]);
        m_Color.setAlpha(static_cast<irr::u32>(static_cast<int>(255.0f - 135.0f * ratio)));
        SetColor(m_pRingNode, m_Color);
        if (m_nRingTime >= k_bossRingTime)
        {
            --m_nCount;
            if (m_nCount >= 2)
                m_nRingTime = 0;
            else
            {
                m_fSize = 0.0f;
                m_nRingTime = -1;
                SetVisible(m_pRingNode, false);
            }
        }
    }

    // Bursts, star and snow end with the ring that leaves count x 400 ms
    // behind them, the count as it stands now.
    const int end = k_bossRingTime * m_nCount;
    if (m_nBurstTime >= 0)
    {
        m_nBurstTime += static_cast<int>(dt);
        for (IParticleSystemSceneNode* node : m_pBurstNode)
            SetPosition(node, m_Position);
        SetPosition(m_pStarNode, m_Position);
        if (m_nBurstTime >= end)
        {
            for (IParticleSystemSceneNode* node : m_pBurstNode)
                SetRate(node, 0);
            SetRate(m_pStarNode, 0);
            m_nBurstTime = -1;
        }
    }
    AdvanceParticlePart(m_nStarTime, m_pStarNode, dt, end, m_Position);
    AdvanceParticlePart(m_nSnowTime, m_pSnowNode, dt, end, m_Position);
}

void BossDieAttacked_SFX::Reset()
{
    const CLevel* level = getGame()->m_pLevel;
    const int world = level ? level->GetCurWorld() : 0;
    m_CustomColor = irr::video::SColor(BOSS_CIRCLE_COLOR[std::min(std::max(world, 0), 4)]);
}

// ---- The manager's frame step ---------------------------------------------------

void SpecialFXManager::UpdateComposites(unsigned int dt)
{
    m_reverseGravitySFX.Update(dt);
    for (Get_1_Up_SFXSceneNode& rays : m_circleRaySFX)
        rays.Update(dt);
    m_bossDieSFX.Update(dt);
}

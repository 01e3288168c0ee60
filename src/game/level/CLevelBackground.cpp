// The level's 2D sky behind the scene: a 512-pixel panorama that scrolls
// as the camera turns and moves, three drifting clouds, a second layer or a
// decoration in some worlds; the level's drawing and its music.

#include "CLevel.h"

#include <cmath>
#include <cstdint>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CMainGame.h"
#include "CSfxPlayer.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"
#include "Scene3d.h"

using irr::core::vector3df;

const int MUSIC_INDEX[MUSIC_INDEX_COUNT] = {
    73, 73, 74, 81, // world 0
    75, 75, 76, 82, // world 1
    69, 69, 70, 79, // world 2
    71, 71, 72, 83, // world 3
    77, 77, 78, 84, // world 4
    74, 76, 70, 72, 78, 80,
    90, 93, // ending, opening
};

namespace
{
const float k_panoramaWidth = 512.0f;
const int k_panoramaPixels = 512;
//! Cloud x where a cloud re-enters on the left.
const int k_cloudLeft = -195;
//! Beyond any offset the turns and moves of a frame can give.
const float k_scrollBound = 1e6f;
//! Milliseconds between cloud steps.
const uint32_t k_cloudStepMs = 50;

bool Differs(const vector3df& a, const vector3df& b)
{
    return std::fabs(a.X - b.X) > 1e-6f || std::fabs(a.Y - b.Y) > 1e-6f || std::fabs(a.Z - b.Z) > 1e-6f;
}

float Degrees(float radians)
{
    return radians * 180.0f / 3.14159265358979f;
}

//! Keeps an offset in [-512, 512]; what the clouds' x must gain to stay
//! where they were on the screen.
int Wrap(float& scroll)
{
    // Only a finite offset of a sane size can be wrapped (and drawn); one
    // that is not (no frame's turn or move can make it) starts afresh.
    if (!(std::fabs(scroll) <= k_scrollBound))
    {
        scroll = 0.0f;
        return 0;
    }
    int shift = 0;
    while (scroll < -k_panoramaWidth)
    {
        scroll += k_panoramaWidth;
        shift -= k_panoramaPixels;
    }
    while (scroll > k_panoramaWidth)
    {
        scroll -= k_panoramaWidth;
        shift += k_panoramaPixels;
    }
    return shift;
}
} // namespace

void CLevel::UpdateBackground()
{
    const int world = GetCurWorld();
    const int W = getGame()->m_nScreenWidth;
    const bool secondLayer = world == 2 || m_nLevel == 22;

    if (world != 4 && m_nLevel != LEVEL_INDEX_FINAL_BOSS)
    {
        vector3df dir = m_Camera.m_vDir;
        dir.Z = 0.0f;
        dir.normalize();
        if (Differs(dir, m_vPrevCamDir))
        {
            if (m_vPrevCamDir.X != 100.0f)
            {
                float a = Degrees(GetVectorRadius(m_vPrevCamDir, dir));
                if (m_vPrevCamDir.Y * dir.X - m_vPrevCamDir.X * dir.Y < 0.0f)
                    a = -a;
                const float step = -k_panoramaWidth * a / 90.0f;
                m_fBgScroll += step;
                if (secondLayer)
                    m_fBgScroll2 += step;
            }
            m_vPrevCamDir = dir;
        }

        const vector3df& eye = m_Camera.m_vEye;
        if (m_nLevel != 24 && Differs(eye, m_vPrevCamEye))
        {
            const float m = std::fabs(std::sqrt(eye.X * eye.X + eye.Y * eye.Y) -
                                      std::sqrt(m_vPrevCamEye.X * m_vPrevCamEye.X +
                                                m_vPrevCamEye.Y * m_vPrevCamEye.Y));
            const vector3df player = m_pPlayer ? m_pPlayer->m_Pos : m_vPrevPlayerPos;
            if (!(m < 1.0f))
            {
                // A jump of the camera: the clouds start afresh. So does a
                // distance that is not a number (an eye too far out to
                // measure): it moves nothing.
                for (BgCloud& cloud : m_Clouds)
                    cloud.x = BG_CLOUD_NOT_PLACED;
            }
            else
            {
                vector3df right = m_Camera.m_vDir.crossProduct(m_Camera.m_vUp);
                right.Z = 0.0f;
                right.normalize();
                vector3df moved = player - m_vPrevPlayerPos;
                moved.Z = 0.0f;
                moved.normalize();
                const float sign = Degrees(GetVectorRadius(right, moved)) < 90.0f ? -1.0f : 1.0f;
                m_fBgScroll += sign * 10.0f * m;
                if (secondLayer)
                    m_fBgScroll2 += sign * 13.0f * m;
            }
            m_vPrevCamEye = eye;
            m_vPrevPlayerPos = player;
        }
    }

    const int shift = Wrap(m_fBgScroll);
    if (shift != 0)
        for (BgCloud& cloud : m_Clouds)
            if (cloud.x != BG_CLOUD_NOT_PLACED)
                cloud.x += shift;
    if (secondLayer)
        Wrap(m_fBgScroll2);

    const int o = static_cast<int>(m_fBgScroll);
    const uint32_t now = GetCurrentTimeMiliseconds();
    if (m_nCloudTime == 0)
        m_nCloudTime = static_cast<int32_t>(now);
    for (int i = 0; i < 3; ++i)
    {
        BgCloud& cloud = m_Clouds[i];
        if (cloud.x == BG_CLOUD_NOT_PLACED)
            cloud.x = getRand(170 * i, 170 * (i + 1)) - o;
        if (o + cloud.x > W)
            cloud.x = k_cloudLeft - o;
        else if (o + cloud.x < k_cloudLeft)
            cloud.x = W - o;
    }
    if (now - static_cast<uint32_t>(m_nCloudTime) > k_cloudStepMs)
    {
        for (BgCloud& cloud : m_Clouds)
            ++cloud.x;
        m_nCloudTime = static_cast<int32_t>(now);
    }

    // A frame and its copy one panorama width away, where the screen shows it.
    auto pair = [&](int frame, int p, bool firstToo) {
        if (firstToo)
            RenderBackgroundFrame(frame, p, 0);
        if (p < W - k_panoramaPixels)
            RenderBackgroundFrame(frame, p + k_panoramaPixels, 0);
        else if (p >= 0)
            RenderBackgroundFrame(frame, p - k_panoramaPixels, 0);
    };
    m_nBgFrames = 0;
    pair(0, o, m_nLevel != LEVEL_INDEX_FINAL_BOSS);
    if (world == 1)
        RenderBackgroundFrame(4, 160, -22);
    if (secondLayer)
        pair(4, static_cast<int>(m_fBgScroll2), true);
    for (int i = 0; i < 3; ++i)
        RenderBackgroundFrame(1 + i, o + m_Clouds[i].x, m_Clouds[i].y);
}

void CLevel::RenderBackgroundFrame(int frame, int x, int y)
{
    if (m_nBgFrames < 0 || m_nBgFrames >= BG_FRAME_COUNT)
        return;
    m_BgFrames[m_nBgFrames++] = {frame, x, y};
}

void CLevel::Render()
{
    irr::video::IVideoDriver* driver = m_pScene ? m_pScene->m_pDriver : nullptr;
    if (m_bShowBackground && driver)
    {
        driver->beginScene2D(true);
        if (m_pBgSprite)
            for (int i = 0; i < m_nBgFrames && i < BG_FRAME_COUNT; ++i)
                m_pBgSprite->PaintFrame(m_BgFrames[i].frame, m_BgFrames[i].x, m_BgFrames[i].y, 0, 0, 0, 255, 0,
                                        100, 100, 0, 0, nullptr, nullptr);
        driver->endScene2D();
    }
    if (m_pScene)
        m_pScene->Render();
    if (m_bPlayMusic)
    {
        // The bosses and the cut-scenes start their own music.
        const bool ownMusic = (m_nLevel <= 19 && m_nLevel % 4 == 3) || m_nLevel == LEVEL_INDEX_FINAL_BOSS ||
                              m_nLevel == LEVEL_INDEX_ENDING;
        if (!ownMusic && m_nLevel >= 0 && m_nLevel < MUSIC_INDEX_COUNT)
            CSfxPlayer::m_instance.PlayMusic(MUSIC_INDEX[m_nLevel], -1);
        m_bPlayMusic = false;
    }
}

void CLevel::PlaySceneAnim(int n, int clip)
{
    if (!m_pLevelRoot)
        return;
    const irr::core::list<irr::scene::ISceneNodeAnimator*>& animators = m_pLevelRoot->getAnimators();
    irr::core::list<irr::scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin();
    for (int step = 0; step <= n && it != animators.end(); ++step)
        ++it;
    if (it == animators.end())
        return;
    irr::scene::ITimelineController* timeline = (*it)->getTimelineCtrl();
    if (!timeline)
        return;
    timeline->setClip(clip);
    timeline->setLoop(false);
}

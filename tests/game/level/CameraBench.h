#ifndef VELMORA_TESTS_CAMERA_BENCH_H
#define VELMORA_TESTS_CAMERA_BENCH_H

// The level's camera controller following the player bench's player, who
// stands on a path list of straight segments that the test lays out, each
// with one camera direction.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CCameraControl.h"
#include "CLevel.h"
#include "CameraCallLog.h"
#include "GameFlags.h"
#include "ICameraSceneNode.h"
#include "PlayerBench.h"
#include "Scene3d.h"

namespace cameratest
{

using irr::core::vector3df;
using velmora::testing::CameraCallLog;

inline void expectVec(const vector3df& v, const vector3df& want, float tol = 1e-5f)
{
    EXPECT_NEAR(v.X, want.X, tol);
    EXPECT_NEAR(v.Y, want.Y, tol);
    EXPECT_NEAR(v.Z, want.Z, tol);
}

//! The controller's default pitch applied to a direction, as every computed
//! view direction gets it.
inline vector3df pitched(vector3df v)
{
    v.Z = std::tan(-0.0072256629f);
    return v.normalize();
}

struct CameraBench : velmora::testing::PlayerBench
{
    explicit CameraBench(velmora::testing::LevelContext::Options options = {}) : PlayerBench(options)
    {
        velmora::testing::resetGameFlags();
        if (boy)
        {
            boy->m_Motion = MOTION_IDLE;
            cam().m_pTarget = boy;
        }
    }

    CCameraControl& cam() { return bench.level().m_Camera; }
    irr::scene::ICameraSceneNode* node() { return bench.scene().GetCurCameraNode(); }

    //! The player's path list through the points, every segment with the
    //! camera direction camDir; he stands on segment `at`, dist along it.
    PathList* lay(const std::vector<vector3df>& points, const vector3df& camDir, int at = 0, float dist = 0.0f)
    {
        PlayerPathGraph& g = boy->m_PathGraph;
        g.m_PathListStore.push_back(PathList());
        PathList* list = &*g.m_PathListStore.getLast();
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            Path* p = new Path(points[i], points[i + 1]);
            p->m_CamDirStart = p->m_CamDirEnd = camDir;
            list->push_back(p);
        }
        g.m_pCurPathList = list;
        boy->m_CurPath = list->begin();
        for (int i = 0; i < at; ++i)
            ++boy->m_CurPath;
        boy->m_PathPos = dist;
        return list;
    }

    //! The player at p, still.
    void place(const vector3df& p)
    {
        boy->m_Pos = boy->m_LastPos = p;
    }
};

} // namespace cameratest

#endif

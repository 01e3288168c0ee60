#ifndef VELMORA_TESTS_PATH_FIXTURES_H
#define VELMORA_TESTS_PATH_FIXTURES_H

// Path tests' fixtures: the path fields of an actor, owned here, for driving
// the path operations and the player's path graph without an actor; and a
// level entry written into "scripts.bar" and loaded the way the level loads
// it.

#include "CGameResource.h"
#include "Folders.h"
#include "LevelResource.h"
#include "Path.h"
#include "PlayerPathGraph.h"

#include <unistd.h>

namespace velmora
{
namespace testing
{

struct PathTestActor
{
    PathTestActor() = default;
    PathTestActor(const PathTestActor&) = delete;
    PathTestActor& operator=(const PathTestActor&) = delete;
    ~PathTestActor() { paths::DeletePathList(m_PathList); }

    PathActor path()
    {
        return {m_PathList, m_CurPath, m_PathPos, m_bPathForward, m_fSpeed, m_Step, m_Pos, m_LastPos, m_FaceDir,
                m_CircleCenter, m_CircleSpeed, m_CircleAxis};
    }
    PlayerPathActor player() { return {path(), m_ScriptRow, m_SpawnPos}; }

    PathList m_PathList;
    PathList::Iterator m_CurPath;
    irr::f32 m_PathPos = 0;
    bool m_bPathForward = true;
    irr::f32 m_fSpeed = 0;
    irr::f32 m_Step = 0;
    irr::core::vector3df m_Pos;
    irr::core::vector3df m_LastPos;
    irr::core::vector3df m_FaceDir = k_right_vec;
    irr::core::vector3df m_CircleCenter;
    irr::f32 m_CircleSpeed = 0;
    irr::core::vector3df m_CircleAxis;
    irr::s32 m_ScriptRow = -1;
    irr::core::vector3df m_SpawnPos;
};

//! A level entry as "scripts.bar" in a folder of its own, loaded as level 0
//! from the working folder.
class WrittenLevel
{
public:
    //! True when the entry was written and loaded into Res.
    bool load(const formats::LevelEntry& entry)
    {
        return formats::writeScriptsBar(Dir.file("scripts.bar"), {entry.bytes()}) && chdir(Dir.path().c_str()) == 0 &&
               Res.Load(0) == 0;
    }

    CGameResource Res;

private:
    TempFolder Dir;
    WorkingFolderGuard Guard;
};

} // namespace testing
} // namespace velmora

#endif

// Level entries of "scripts.bar": the input is one entry, packed as entry 0
// of a scripts file and loaded by the level's resource reader; everything
// it accepts is then walked as the level, the actors and the script engine
// would: every way point with its parameters, linked way points and extra
// points, every category, every script with its actions, every cut-scene
// with its steps and keys; the actor recipe the factory chooses for every
// way point; and the paths the way-point chains make, for an actor and for
// the player. The same entry is then loaded by the level from its actor
// steps on (no scene: plain actors for every kind), with its grids, masks,
// groups and script sounds, and cleared again.
//
// Loader: src/game/level/CGameResource.cpp

#include <unistd.h>

#include <cstdio>
#include <string>

#include "ActorFactory.h"
#include "CDynamicObject.h"
#include "CGameResource.h"
#include "CLevel.h"
#include "FuzzInput.h"
#include "LZMAFile.h"
#include "LevelResource.h"
#include "PackedFile.h"
#include "PathFixtures.h"
#include "WaypointKinds.h"

namespace
{
std::string scriptsPath()
{
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/velmora_fuzz_scripts_" + std::to_string(getpid()) + ".bar";
}

//! Every way point's path walked a few steps; the player's way points in one
//! graph, each switched to and queried.
void walkPaths(const CGameResource& r)
{
    velmora::testing::PathTestActor player;
    PlayerPathGraph graph(player.player());
    for (int i = 0; i < r.m_nWaypoints; ++i)
    {
        const WAYPOINT* wp = &r.m_pWaypoints[i];
        velmora::testing::PathTestActor actor;
        actor.m_fSpeed = 3;
        actor.m_Step = 0.25f;
        paths::InitializePathList(actor.path(), wp, &r, (i & 1) != 0);
        for (int k = 0; k < 8; ++k)
            paths::UpdatePos(actor.path(), 250);
        if (wp->kind == WP_PLAYER)
            graph.AddWayPoint(wp, &r);
    }
    for (int i = 0; i < r.m_nWaypoints; ++i)
        if (r.m_pWaypoints[i].kind == WP_PLAYER)
        {
            graph.ActiveWayPoint(i, &r);
            irr::core::vector3df at = r.m_pWaypoints[i].pos;
            graph.GetMoveDirThoughWayPoint(at, true, false);
            graph.SetPos(at + irr::core::vector3df(1, 1, 0));
        }
}

void walk(const CGameResource& r)
{
    for (int i = 0; i < r.m_nWaypoints; ++i)
    {
        const WAYPOINT& wp = r.m_pWaypoints[i];
        fuzz::touch(&wp, sizeof wp);
        fuzz::touch(wp.params, sizeof(short) * (size_t)wp.paramCount);
        volatile short param = 0;
        for (int k = 0; k < 7; ++k)
            param = param + wp.GetParam(k);
        for (int k = 0; k <= wp.linkCount; ++k)
            if (const WAYPOINT* next = r.GetLinkedWaypoint(&wp, k))
                fuzz::touch(&next->pos, sizeof next->pos);
        fuzz::touch(wp.offsets, sizeof(WAYPOINT_OFFSET) * (size_t)wp.offsetCount);
        r.WaypointById(wp.id);
        r.GetScriptID(wp.script);
        // The recipe in a level of world 0, in level 24 and in world 4,
        // with the way point's own values as index and collected mask.
        for (int level : {2, 24, 17})
        {
            ActorContext ctx;
            ctx.level = level;
            ctx.world = level == 24 ? 5 : level / 4;
            ctx.index = wp.GetParam(5) - 2;
            ctx.collectedMask = wp.GetParam(6);
            ActorRecipe recipe;
            if (ChooseActorRecipe(wp, &r, ctx, recipe))
                fuzz::touch(recipe.args.data(), sizeof(float) * recipe.args.size());
        }
    }
    for (int i = 0; i < r.m_nCategories; ++i)
        fuzz::touch(r.m_pCategories[i].members, sizeof(short) * (size_t)r.m_nCategoryMembers);
    for (int i = 0; i < r.m_nScripts; ++i)
    {
        const SCRIPT& s = r.m_pScripts[i];
        r.GetScriptID(&s);
        for (int a = 0; a < s.actionCount; ++a)
            fuzz::touch(s.actions[a].params, sizeof(short) * (size_t)s.actions[a].paramCount);
    }
    for (int i = 0; i < r.m_nCutscenes; ++i)
    {
        const CUTSCENE& c = r.m_pCutscenes[i];
        fuzz::touch(c.steps, 4 * sizeof(short) * (size_t)c.stepCount);
        for (int k = 0; k < c.keyCountA; ++k)
            fuzz::touch(c.keysA[k].params, sizeof(short) * (size_t)c.keysA[k].paramCount);
        for (int k = 0; k < c.keyCountB; ++k)
            fuzz::touch(c.keysB[k].params, sizeof(short) * (size_t)c.keysB[k].paramCount);
    }
    walkPaths(r);
}
CDynamicObject* makePlain(const ActorRecipe& recipe)
{
    return new CDynamicObject(recipe.typeId);
}

//! The level's actor steps over the entry the file is positioned at, in a
//! level of mode 2 with bullets, until it is loaded or refused.
void loadAsLevel(LZMAFile* file)
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        for (int kind = 0; kind <= BULLET_WIZARD_FIRE; ++kind)
            RegisterActorCreator(kind, &makePlain);
    }
    CLevel level;
    level.m_nLevel = 2;
    if (level.m_Resource.Load(file) != 0)
        return;
    level.m_nLoadStep = 2;
    int answer = 0;
    for (int call = 0; call < 3000 && answer == 0; ++call)
        answer = level.DoLoad();
    level.ClearLevel();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scriptsPath();
    formats::PackedFileOptions fast;
    fast.level = 1;
    if (!formats::writePackedFile(path, formats::buildScriptsContent({formats::Bytes(data, data + size)}), fast))
        return 0;
    if (LZMAFile* file = LZMAFile::Open(path.c_str()))
    {
        CGameResource resource;
        if (file->findEntry(0) && resource.Load(file) == 0)
        {
            walk(resource);
            if (file->findEntry(0))
                loadAsLevel(file);
        }
        LZMAFile::Close(file);
    }
    std::remove(path.c_str());
    return 0;
}

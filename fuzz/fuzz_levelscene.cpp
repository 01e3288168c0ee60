// A level scene from a fuzzed .bdae, taken as the level takes it: the input
// saved as level 1's scene ("level_1_2.bdae", taken out of the sample data's
// "data.bar" before start-up, as the engine would open the archive's entry
// before a loose file) beside the sample data, and loaded by
// Scene3d::LoadScene in the game started once on the null driver (animator
// files, materials, cameras and lights removed, the collision meshes of
// every kind found and given selectors); then the level's collision
// queries: ground rays down and up through a grid over the scene's box, and
// an ellipsoid swept along and across it; the scene drawn once, and cleared
// as the level clears it (the file unloaded: one left cached is a finding).
// An empty input must be refused: a scene built from it was not read from
// the input, which is a finding too. Leak detection stays on.
//
// Loader: src/game/level/Scene3dLoad.cpp src/game/level/Scene3dCollision.cpp src/game/level/CMySceneCollisionManager.cpp src/game/level/CStaticOctTreeTriangleSelector.cpp src/game/level/CTriangleAABBSelector.cpp

#include <cstdio>
#include <string>

#include "ByteOutput.h"
#include "CResFileManager.h"
#include "CollisionState.h"
#include "ISceneNode.h"
#include "SampleGame.h"
#include "Scene3d.h"
#include "aabbox3d.h"
#include "line3d.h"
#include "triangle3d.h"

using irr::core::vector3df;

namespace
{
const int kLevel = 1;
const char* const kFile = "level_1_2.bdae";
const int kGrid = 4;

//! A finite box around the scene for the queries (the unit box when the
//! scene's is empty or not finite).
irr::core::aabbox3df queryBox(irr::scene::ISceneNode* root)
{
    irr::core::aabbox3df box = root->getTransformedBoundingBox();
    const vector3df e = box.MaxEdge - box.MinEdge;
    const float size = e.X + e.Y + e.Z;
    if (!(size > 0.0f && size < 1e6f) || !(box.MinEdge.getLength() < 1e6f))
        box = irr::core::aabbox3df(-1, -1, -1, 1, 1, 1);
    return box;
}

//! Level 1's scene out of the archive, so that the input stands in for it.
void split()
{
    fuzz::takeOutOfArchive([](const std::string& name) { return name == kFile; });
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startBeforeInputs(argc, argv, [] { fuzz::sampleGame(&split); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMainGame* g = fuzz::sampleGame();
    fuzz::resetGame(g);
    formats::saveBytes(kFile, formats::Bytes(data, data + size));
    Scene3d* scene = g->m_pScene;
    if (irr::scene::ISceneNode* root = scene->LoadScene(kLevel))
    {
        if (size == 0)
        {
            std::fprintf(stderr, "fuzz_levelscene: an empty %s built a scene: the input is not what loads\n", kFile);
            std::abort();
        }
        const irr::core::aabbox3df box = queryBox(root);
        const vector3df lo = box.MinEdge, hi = box.MaxEdge, span = hi - lo;
        vector3df point;
        irr::core::triangle3df triangle;
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j)
            {
                const float x = lo.X + span.X * i / kGrid, y = lo.Y + span.Y * j / kGrid;
                irr::core::line3df down(x, y, hi.Z + 1, x, y, lo.Z - 1);
                scene->GetCollisionGround(down, point, triangle, true);
                irr::core::line3df up(x, y, lo.Z - 1, x, y, hi.Z + 1);
                scene->GetCollisionGround(up, point, triangle, false);
            }
        const vector3df radius(0.3f, 0.3f, 0.6f);
        const vector3df centre = box.getCenter();
        for (const vector3df& move : {vector3df(span.X, 0, 0), vector3df(0, span.Y, 0), vector3df(0, 0, -span.Z - 1),
                                      vector3df(span.X, span.Y, -span.Z)})
        {
            irr::core::aabbox3df swept(centre - radius);
            swept.addInternalPoint(centre + radius);
            swept.addInternalPoint(centre + move + radius);
            swept.addInternalPoint(centre + move - radius);
            for (bool reversed : {false, true})
                scene->GetCollisionWorld(swept, centre, radius, move, point, triangle, reversed);
        }
        scene->Render();
        // As the level clears its scene.
        DeleteSceneNode(root);
    }
    scene->ClearScene();
    if (irr::collada::CResFileManager::s_Inst->get(kFile, false))
    {
        std::fprintf(stderr, "fuzz_levelscene: %s is still cached after ClearScene\n", kFile);
        std::abort();
    }
    return 0;
}

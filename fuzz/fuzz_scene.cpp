// Scene database files (.bdae) the whole way the game takes a model: the
// input saved as a file and loaded through the scene manager on the null
// driver (getMesh, whose loader builds the scene with its animator), a
// database handle on the cached file building a second animator for the
// scene, as animator files are added; every clip played for a few frames
// with the timeline looping (tracks bound and evaluated, skins skinned,
// morphs blended, events fired, the timeline wrapped), the scene drawn once
// through its own camera, removed, and the file unloaded. Leak detection
// stays on (libFuzzer's default), and a file still cached once its scene is
// gone is a finding of its own.
//
// Loader: src/engine/collada/CColladaBinaryFileLoader.cpp src/engine/collada/CResFileManager.cpp src/engine/collada/SceneFileValidation.cpp src/engine/collada/CColladaDatabaseScene.cpp src/engine/collada/CColladaDatabaseTracks.cpp src/engine/collada/CColladaSkinnedMesh.cpp src/engine/collada/CColladaMorphingMesh.cpp src/engine/collada/CColladaModularSkinnedMesh.cpp src/engine/collada/CSceneNodeAnimator.cpp src/engine/collada/AnimationTracks.cpp src/engine/collada/CTimelineController.cpp src/engine/collada/CEventsManager.cpp src/engine/collada/CColladaCameraSceneNode.cpp

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ByteOutput.h"
#include "CColladaCameraSceneNode.h"
#include "CColladaDatabase.h"
#include "CColladaMeshSceneNode.h"
#include "CEventsManager.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CSceneNodeAnimator.h"
#include "FuzzInput.h"
#include "IColladaMesh.h"
#include "IFileSystem.h"
#include "ILogger.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SampleScene.h"

using namespace irr;

namespace
{
const char* const kModel = "model.bdae";
// Clips played per animator (each after the whole range).
const s32 kMaxClips = 4;

//! The null-driver device, made once, working in a private folder that
//! holds the sample scene's textures (files that name them get them).
IrrlichtDevice* device()
{
    static IrrlichtDevice* d = [] {
        fuzz::enterPrivateFolder();
        namespace formats = velmora::formats;
        formats::saveBytes(formats::sample::SkinTexture, formats::writeSampleSkinTexture());
        formats::saveBytes(formats::sample::SparkTexture, formats::writeSampleSparkTexture());
        IrrlichtDevice* made = createDevice(video::EDT_NULL, core::dimension2d<s32>(64, 64));
        if (!made || !collada::CResFileManager::s_Inst)
        {
            std::fprintf(stderr, "fuzz_scene: no null-driver device\n");
            std::abort();
        }
        made->getLogger()->setLogLevel(ELL_NONE);
        // The engine opens files under its working folder: this one.
        made->getFileSystem()->getWorkingDirectory();
        return made;
    }();
    return d;
}

void countEvent(const collada::STriggeredEvent& e, void* sum) { *static_cast<u32*>(sum) += e.value; }

//! The scene root the loader added last under the scene manager's root.
collada::CRootSceneNode* loadedRoot(scene::ISceneManager* smgr)
{
    core::array<scene::ISceneNode*> roots;
    smgr->getRootSceneNode()->getSceneNodesFromType(scene::ESNT_COLLADA_ROOT, roots);
    return roots.empty() ? 0 : static_cast<collada::CRootSceneNode*>(roots[roots.size() - 1]);
}

//! Skins, morphs and modular skins deform as the node's drawing asks them to.
void prepareMeshes(const core::array<scene::ISceneNode*>& meshNodes)
{
    for (u32 i = 0; i < meshNodes.size(); ++i)
    {
        scene::CColladaMeshSceneNode* node = static_cast<scene::CColladaMeshSceneNode*>(meshNodes[i]);
        if (scene::IColladaMesh* mesh = static_cast<scene::IColladaMesh*>(node->getMesh()))
        {
            mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_REGISTER);
            mesh->onPrepareBuffersForRendering(scene::IColladaMesh::EPBS_RENDER);
            fuzz::touch(&mesh->getBoundingBox(), sizeof(core::aabbox3d<f32>));
        }
    }
}

//! Every clip of the root's animators (and the whole range first), each for
//! a few frames that pass its end, so the looping timeline wraps.
void play(scene::ISceneManager* smgr, collada::CRootSceneNode* root, const core::array<scene::ISceneNode*>& meshNodes)
{
    const core::list<scene::ISceneNodeAnimator*>& animators = root->getAnimators();
    s32 clips = 0;
    for (scene::ISceneNodeAnimator* a : animators)
        if (scene::ITimelineController* timeline = a->getTimelineCtrl())
        {
            timeline->setLoop(true);
            clips = std::max(clips, std::min(timeline->getClipCount(), kMaxClips));
        }
    for (s32 clip = -1; clip < clips; ++clip)
    {
        s32 length = 1000;
        for (scene::ISceneNodeAnimator* a : animators)
            if (scene::ITimelineController* timeline = a->getTimelineCtrl())
            {
                if (clip >= 0)
                    a->setAnimationClip(clip);
                length = timeline->getCurrentClipLength();
            }
        const f32 third = static_cast<f32>(std::min(std::max(length / 3, 1), 100000) + 1);
        for (f32 step : {0.0f, third, third, third, 2 * third + 7})
        {
            smgr->update(step);
            prepareMeshes(meshNodes);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IrrlichtDevice* dev = device();
    scene::ISceneManager* smgr = dev->getSceneManager();
    video::IVideoDriver* driver = dev->getVideoDriver();
    collada::CResFileManager* cache = collada::CResFileManager::s_Inst;
    velmora::formats::saveBytes(kModel, velmora::formats::Bytes(data, data + size));

    // A scene gives no mesh: the loader hangs it under the manager's root.
    smgr->getMesh(kModel);
    collada::CRootSceneNode* root = loadedRoot(smgr);
    u32 events = 0;
    if (root)
    {
        {
            collada::CColladaDatabase database(kModel, &collada::CColladaDatabase::DefaultFactory);
            if (scene::ISceneNodeAnimator* animator = database.constructAnimator())
            {
                root->addAnimator(animator);
                animator->drop();
            }
        }
        for (scene::ISceneNodeAnimator* a : root->getAnimators())
            if (collada::CSceneNodeAnimator* own = dynamic_cast<collada::CSceneNodeAnimator*>(a))
                if (collada::CEventsManager* manager = own->getEventsManager())
                    manager->setHandler(countEvent, &events);

        core::array<scene::ISceneNode*> meshNodes;
        root->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshNodes);
        play(smgr, root, meshNodes);

        collada::IRootSceneNode* registry = root;
        if (!registry->Cameras.empty())
            smgr->setActiveCamera(*registry->Cameras.begin());
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        smgr->drawAll();
        driver->endScene();
        smgr->setActiveCamera(0);

        root->remove();
    }
    fuzz::touch(&events, sizeof events);

    // The scene held the file; with the scene gone nothing may.
    cache->unload(kModel, false);
    if (cache->getCachedCount() != 0)
    {
        std::fprintf(stderr, "fuzz_scene: the file stays loaded after its scene was removed\n");
        std::abort();
    }
    return 0;
}

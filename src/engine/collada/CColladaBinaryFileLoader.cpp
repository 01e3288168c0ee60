/*
 * Turns an open scene file into nodes under the scene manager's root instead of returning a mesh.
 * createMesh gets the file from the resource cache, builds the scene and its animator through a
 * temporary database handle, and leaves both in the scene graph. registerWithSceneManager hands
 * the scene manager class two functions, one that makes this loader and one that builds a scene
 * straight from a file.
 */
#include "CColladaBinaryFileLoader.h"

#include "CColladaDatabase.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "CSceneManager.h"
#include "ISceneNodeAnimator.h"
#include "irrMemHint.h"

#include <cstring>

namespace irr
{
namespace scene
{

CColladaBinaryFileLoader::CColladaBinaryFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".bdae") != 0;
}

IAnimatedMesh* CColladaBinaryFileLoader::createMesh(io::IReadFile* file)
{
    // Without a cache or a file, loaded stays null; the handle accepts that, constructScene gives
    // null and the method ends at the root check.
    collada::CResFileManager* cache = collada::CResFileManager::s_Inst;
    collada::CResFile* loaded = cache && file ? cache->load(file, false, 0, false) : 0;
    collada::CColladaDatabase database(loaded, &collada::CColladaDatabase::DefaultFactory);
    collada::CRootSceneNode* root = database.constructScene();
    if (!root)
        return 0;
    if (ISceneNodeAnimator* animator = database.constructAnimator())
    {
        // The root takes its own reference to the animator, so the one from construction is
        // dropped right after.
        root->addAnimator(animator);
        animator->drop();
    }
    // Without a scene manager the root is attached to nothing, and the drop below gives up the
    // reference held here.
    if (SceneManager)
        SceneManager->getRootSceneNode()->addChild(root);
    // The scene graph holds its own reference: otherwise the file would never
    // leave the cache.
    root->drop();
    return 0;
}

ISceneNode* CColladaBinaryFileLoader::createScene(io::IReadFile*) { return 0; }

} // namespace scene

namespace collada
{
namespace
{

scene::IMeshLoader* createLoader(scene::ISceneManager* manager, io::IFileSystem* fileSystem)
{
    return new (MEMHINT_NONE) scene::CColladaBinaryFileLoader(manager, fileSystem);
}

scene::ISceneNode* constructSceneFromFile(io::IReadFile* file, bool addAnimator)
{
    return CColladaDatabase::constructScene(file, addAnimator, &CColladaDatabase::DefaultFactory);
}

} // namespace

void registerWithSceneManager()
{
    scene::CSceneManager::setColladaLoaderFactory(&createLoader);
    scene::CSceneManager::setColladaSceneConstructor(&constructSceneFromFile);
}

} // namespace collada
} // namespace irr

// The scene manager's mesh road (cache and loaders) and its scene-database
// road through the registered scene constructor.

#include "CFileSystem.h"
#include "CMemoryReadFile.h"
#include "CSceneManager.h"
#include "CEmptySceneNode.h"
#include "Folders.h"
#include "IMeshCache.h"
#include "IMeshLoader.h"
#include "IReadFile.h"
#include "SAnimatedMesh.h"
#include "SceneManagerFixtures.h"
#include "irrMemHint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::scene;

namespace
{

//! A loader that takes names ending in its extension, records what it was
//! asked and where the file stood, and makes a mesh when told to.
class CTestLoader : public IMeshLoader
{
public:
    // Checks the two ways the manager turns a file into scene content. getMesh offers the name to
    // its loaders, passes the opened file to those that accept it and caches the mesh;
    // loadColladaScene hands the file to a registered function and gives the built root to the
    // caller. The test loaders record the names, file positions and order in which they were used,
    // and the log recorder catches the messages. Loader factory and scene constructor are static
    // on the manager, so they are cleared again after use.
    CTestLoader(const char* extension, bool makes, std::vector<std::string>* order, const char* tag)
        : Extension(extension), Makes(makes), Order(order), Tag(tag)
    {
    }

    bool isALoadableFileExtension(const c8* fileName) const override
    {
        Asked.push_back(fileName);
        const std::string name(fileName);
        // The size test comes first so that the subtraction cannot wrap: "a" against ".obj" would
        // give 1 - 4. The comparison is case-sensitive, so Ship.OBJ matches only because the
        // manager passes the name in lower case.
        return name.size() >= Extension.size() && name.compare(name.size() - Extension.size(), Extension.size(), Extension) == 0;
    }

    IAnimatedMesh* createMesh(io::IReadFile* file) override
    {
        // Taken before the seek, so a manager that failed to rewind would show as 3 in the next
        // loader's list.
        Positions.push_back(file->getPos());
        file->seek(3, true); // the next loader must still find the start
        Order->push_back(Tag);
        return Makes ? new (MEMHINT_NONE) SAnimatedMesh() : 0;
    }

    std::string Extension;
    bool Makes;
    std::vector<std::string>* Order;
    std::string Tag;
    mutable std::vector<std::string> Asked;
    std::vector<long> Positions;
};

class SceneManagerMesh : public ::testing::Test
{
protected:
    SceneManagerMesh()
    {
        Fs = new (MEMHINT_NONE) io::CFileSystem();
        Smgr = new (MEMHINT_NONE) CSceneManager(0, Fs, 0, 0, 0);
    }
    ~SceneManagerMesh() override
    {
        Smgr->drop();
        Fs->drop();
        // Both hooks are static and would otherwise reach managers built by later tests.
        CSceneManager::setColladaSceneConstructor(0);
        CSceneManager::setColladaLoaderFactory(0);
    }

    std::string writeFile(const std::string& name)
    {
        const std::string path = Folder.file(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("0123456789", f);
        std::fclose(f);
        return path;
    }

    CTestLoader* addLoader(const char* extension, bool makes, const char* tag)
    {
        // The manager holds the only reference after the drop, so the returned pointer is good
        // until the fixture lets the manager go.
        CTestLoader* loader = new (MEMHINT_NONE) CTestLoader(extension, makes, &Order, tag);
        Smgr->addExternalMeshLoader(loader);
        loader->drop();
        return loader;
    }

    velmora::testing::TempFolder Folder;
    test::CLogRecorder Log;
    io::CFileSystem* Fs;
    CSceneManager* Smgr;
    std::vector<std::string> Order;
};

TEST_F(SceneManagerMesh, LoadersAreAskedLastFirstWithTheFileRewoundAndTheMeshIsCached)
{
    // Both loaders accept the name. The second is asked first, moves the file to 3 and returns
    // null, so the first must get the file back at 0 and make the mesh. The null loader added
    // below leaves no trace in the order.
    CTestLoader* first = addLoader(".obj", true, "first");
    CTestLoader* second = addLoader(".obj", false, "second");
    Smgr->addExternalMeshLoader(0);
    const std::string path = writeFile("Ship.OBJ");

    IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ((std::vector<std::string>{"second", "first"}), Order);
    EXPECT_EQ((std::vector<long>{0}), second->Positions);
    EXPECT_EQ((std::vector<long>{0}), first->Positions);
    // The loaders see the lower-case name; the cache keeps the given one.
    ASSERT_EQ(1u, first->Asked.size());
    std::string lower = path;
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = (char)(ch - 'A' + 'a');
    EXPECT_EQ(lower, first->Asked[0]);
    EXPECT_TRUE(Smgr->getMeshCache()->isMeshLoaded(path.c_str()));
    EXPECT_EQ(1, mesh->getReferenceCount()); // the cache's
    EXPECT_TRUE(Log.has("Loaded mesh: " + path, ELL_INFORMATION));

    // The second call costs no file access: the file is gone, the mesh stays.
    std::remove(path.c_str());
    EXPECT_EQ(mesh, Smgr->getMesh(path.c_str()));
    EXPECT_EQ(2u, Order.size());
}

TEST_F(SceneManagerMesh, SavingASceneLeavesAnExistingFileAlone)
{
    const std::string path = writeFile("level.irr");
    EXPECT_FALSE(Smgr->saveScene(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    // Zeroed and longer than the ten bytes written, so the text read back is terminated.
    char text[16] = {};
    EXPECT_EQ(10u, std::fread(text, 1, sizeof text, f));
    std::fclose(f);
    EXPECT_STREQ("0123456789", text);
    EXPECT_FALSE(Smgr->saveScene(Folder.file("new.irr").c_str()));
    EXPECT_EQ(nullptr, std::fopen(Folder.file("new.irr").c_str(), "rb"));
}

TEST_F(SceneManagerMesh, FailureLogLines)
{
    addLoader(".obj", false, "none");
    const std::string missing = Folder.file("missing.obj");
    EXPECT_EQ(nullptr, Smgr->getMesh(missing.c_str()));
    EXPECT_TRUE(Log.has("Could not load mesh, because file could not be opened.: " + missing, ELL_ERROR));

    // This file opens and the loader accepts its name but returns null, which gives the second
    // message and leaves the cache empty.
    const std::string path = writeFile("flat.obj");
    EXPECT_EQ(nullptr, Smgr->getMesh(path.c_str()));
    EXPECT_TRUE(Log.has("Could not load mesh, file format seems to be unsupported: " + path, ELL_ERROR));
    EXPECT_EQ(0u, Smgr->getMeshCache()->getMeshCount());

    // The cast picks the overload for open files, since a bare 0 fits the name overload equally
    // well.
    EXPECT_EQ(nullptr, Smgr->getMesh((io::IReadFile*)0));
}

TEST_F(SceneManagerMesh, AnOpenFileIsLoadedUnderItsOwnName)
{
    addLoader(".obj", true, "only");
    static char data[] = "abc";
    io::IReadFile* file = new (MEMHINT_NONE) io::CMemoryReadFile(data, 3, "inmemory.obj", false);
    file->seek(2);
    IAnimatedMesh* mesh = Smgr->getMesh(file);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(mesh, Smgr->getMeshCache()->getMeshByFilename("inmemory.obj"));
    // The manager kept no reference to the file, so it stays ours to drop.
    EXPECT_EQ(1, file->getReferenceCount());
    file->drop();
}

// The registered scene constructor stands for the scene database.
std::vector<std::string> constructed;
bool parameterDuringBuild = false;
// The hook is a plain function without a context argument, so the manager it must look at is
// passed here and has to be set before loadColladaScene runs.
CSceneManager* building = 0;

ISceneNode* fakeConstructScene(io::IReadFile* file, bool addAnimator)
{
    constructed.push_back(file->getFileName());
    // Sampled here because the manager puts the parameter back before loadColladaScene returns.
    parameterDuringBuild = building->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances");
    EXPECT_TRUE(addAnimator);
    return new (MEMHINT_NONE) CEmptySceneNode(77);
}

TEST_F(SceneManagerMesh, ColladaScenesAreRecognisedAnywhereInTheLowerCaseName)
{
    CSceneManager::setColladaSceneConstructor(fakeConstructScene);
    building = Smgr;
    constructed.clear();

    struct Case
    {
        const char* Name;
        bool Built;
    };
    // The name is lowered and searched for .bdae, so a suffix after it does not matter; .dae alone
    // lacks the b and goes to the unsupported message.
    const Case cases[] = {{"LEVEL_1_0.BDAE", true}, {"menu.bdae.bak", true}, {"scene.dae", false}};
    for (const Case& c : cases)
    {
        const std::string path = writeFile(c.Name);
        // Starting from false shows both halves: the hook sees true during the build, and the
        // value is false again after.
        Smgr->getParameters()->setAttribute("COLLADA_CreateSceneInstances", false);
        ISceneNode* root = Smgr->loadColladaScene(path.c_str());
        EXPECT_EQ(c.Built, root != 0) << c.Name;
        EXPECT_FALSE(Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances")) << c.Name;
        if (root)
        {
            EXPECT_TRUE(parameterDuringBuild);
            EXPECT_EQ(nullptr, root->getParent()); // the caller places it
            EXPECT_TRUE(Log.has("Loaded mesh: " + path, ELL_INFORMATION));
            root->drop();
        }
        else
            EXPECT_TRUE(Log.has("Could not load mesh, file format seems to be unsupported: " + path, ELL_ERROR));
    }
    EXPECT_EQ(2u, constructed.size());

    // A parameter set before the call comes back as it was.
    Smgr->getParameters()->setAttribute("COLLADA_CreateSceneInstances", true);
    const std::string path = writeFile("x.bdae");
    ISceneNode* root = Smgr->loadColladaScene(path.c_str());
    ASSERT_NE(nullptr, root);
    root->drop();
    EXPECT_TRUE(Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));

    EXPECT_EQ(nullptr, Smgr->loadColladaScene(Folder.file("absent.bdae").c_str()));
    EXPECT_TRUE(Log.has("Could not load mesh, because file could not be opened.: " + Folder.file("absent.bdae"),
                        ELL_ERROR));
}

// The scene database's loader comes through the registered factory.
IMeshLoader* registeredLoader = 0;
IMeshLoader* makeLoader(ISceneManager*, io::IFileSystem*)
{
    // The loader does not delete its order list, so the test frees it at the end.
    registeredLoader = new (MEMHINT_NONE) CTestLoader(".bdae", false, new std::vector<std::string>(), "collada");
    return registeredLoader;
}

TEST(SceneManagerLoaderRegistration, TheRegisteredLoaderIsAskedForScenes)
{
    CSceneManager::setColladaLoaderFactory(makeLoader);
    CSceneManager* smgr = new (MEMHINT_NONE) CSceneManager(0, 0, 0, 0, 0);
    // The factory is consulted in the constructor, so it must be set before and may be cleared at
    // once after.
    CSceneManager::setColladaLoaderFactory(0);
    ASSERT_NE(nullptr, registeredLoader);
    CTestLoader* loader = static_cast<CTestLoader*>(registeredLoader);
    // Taken while the loader is alive, as dropping the manager may destroy it.
    std::vector<std::string>* order = loader->Order;

    static char data[] = "abc";
    io::IReadFile* file = new (MEMHINT_NONE) io::CMemoryReadFile(data, 3, "a.bdae", false);
    EXPECT_EQ(nullptr, smgr->getMesh(file));
    EXPECT_EQ(1u, order->size());
    file->drop();
    smgr->drop();
    delete order;
}

} // namespace

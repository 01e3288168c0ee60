/*
 * Runs the scene and is at the same time the root node of its tree. Meshes come from a cache or
 * from the registered loaders, and new nodes are handed to a parent that then owns them. Each
 * frame, update advances the time and animates the tree; drawAll then lets the nodes register
 * themselves, which sorts them into one list per pass, renders the lists in a fixed order and
 * finally releases the nodes queued for deletion. Those lists hold plain pointers, so a registered
 * node must live until drawAll has finished. Many creators for library kinds just return null.
 */
#include "CSceneManager.h"
#include "CParticleSystemSceneNode.h"

#include "CBillboardSceneNode.h"
#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "CEmptySceneNode.h"
#include "CLightSceneNode.h"
#include "CMeshCache.h"
#include "CTriangleSelector.h"
#include "IAnimatedMesh.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "IMaterialRenderer.h"
#include "IMeshLoader.h"
#include "IReadFile.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"
#include "irrMemHint.h"
#include "os.h"

#include <cstring>

namespace irr
{
namespace scene
{

// Static, so all scene managers count into the same numbers, and the drawAll of one manager resets
// them for the others too.
CSceneManager::SStats CSceneManager::Stats = {0, 0};
// Read once, in the constructor: a factory set later reaches just the managers created after that.
CSceneManager::ColladaLoaderFactory CSceneManager::ColladaLoaderFactoryFunction = 0;
// Read on each loadColladaScene call, so a change takes effect at once, for existing managers too.
CSceneManager::ColladaSceneConstructor CSceneManager::ColladaSceneConstructorFunction = 0;

namespace
{
//! The time update() reads as "take the engine clock".
const f32 TimeFromTimer = -123456.0f;

//! A copy of a name with A-Z lowered.
core::stringc lowerCaseName(const c8* name)
{
    // A null name becomes an empty string, so the result can go to strstr and to the loaders
    // without a further test.
    core::stringc lower(name ? name : "");
    lower.make_lower();
    return lower;
}

const video::SMaterial* firstMaterial(ISceneNode* node)
{
    // The address points at the node's own material, not at a copy, so it must not be kept longer
    // than the node. Nodes without materials give null, which the sort operators test for.
    return node->getMaterialCount() ? &node->getMaterial(0) : 0;
}

//! Squared distance from the translation of the node's world matrix.
f32 squaredDistance(const ISceneNode* node, const core::vector3df& camera)
{
    // Elements 12 to 14 hold the translation. The distance stays squared because that orders nodes
    // just as the true distance does and saves a square root.
    const core::matrix4& m = node->getAbsoluteTransformation();
    const core::vector3df p(m[12], m[13], m[14]);
    return p.getDistanceFromSQ(camera);
}

template <class T> void grabIf(T* p)
{
    if (p)
        p->grab();
}

template <class T> void dropIf(T* p)
{
    // The caller's pointer is not cleared. Code that can reach the same member again has to set it
    // to null itself, as the destructor does with ActiveCamera.
    if (p)
        p->drop();
}

//! Registries hold one reference per entry; null entries are not taken.
template <class T> void appendGrabbed(core::array<T*>& list, T* item)
{
    if (!item)
        return;
    // This is the reference that dropAll gives back in the destructor. The same item added twice
    // gets two entries and two references, so the counts still balance.
    item->grab();
    list.push_back(item);
}

template <class T> T* entryAt(const core::array<T*>& list, u32 index)
{
    // An index past the end gives null instead of reading outside the array; with an empty list,
    // index 0 is already past the end.
    return index < list.size() ? list[index] : 0;
}

template <class T> void dropAll(const core::array<T*>& list)
{
    // The entries stay in the list as dangling pointers, so the list must not be used afterwards.
    // The calls stand in the destructor for that reason.
    for (u32 i = 0; i < list.size(); ++i)
        list[i]->drop();
}
} // namespace

// Entries ------------------------------------------------------------------------

CSceneManager::DistanceNodeEntry::DistanceNodeEntry(ISceneNode* node, const core::vector3df& camera) : Node(node)
{
    // This is the node's local box, so the node's scale has no influence on the extent.
    const core::aabbox3d<f32>& box = node->getBoundingBox();
    const f32 extentSq = (box.MaxEdge - box.MinEdge).getLengthSQ();
    // Half the squared box diagonal is taken off, so a large node ranks nearer than a small one at
    // the same place. At distance 10 with a 2 by 2 by 2 box this gives 100 - 0.5 * 12 = 94. The
    // value can be negative: distance 2 with a 4 by 4 by 4 box gives 4 - 24 = -20.
    Distance = (f64)squaredDistance(node, camera) - 0.5 * (f64)extentSq;
}

// Keeps a pointer to the first material, so the sort compares the material as it is in drawAll,
// not as it was at registration.
CSceneManager::DefaultNodeEntry::DefaultNodeEntry(ISceneNode* node) : Node(node), Material(firstMaterial(node))
{
}

bool CSceneManager::DefaultNodeEntry::operator<(const DefaultNodeEntry& other) const
{
    if (!Material || !other.Material)
        return false;
    return Material->MaterialType < other.Material->MaterialType &&
           (uintptr_t)Material->TextureLayer[0].Texture < (uintptr_t)other.Material->TextureLayer[0].Texture;
}

// The camera offset is added to a squared distance and so counts in squared units: a node at
// distance 10 with offset 5 gets 105. A larger sum means the node is drawn earlier within its
// layer.
CSceneManager::TransparentNodeEntry::TransparentNodeEntry(ISceneNode* node, const core::vector3df& camera)
    : Node(node), Distance(node->getCameraOffset() + squaredDistance(node, camera)),
      RenderingLayer(node->getRenderingLayer()), Material(firstMaterial(node))
{
}

bool CSceneManager::TransparentNodeEntry::operator<(const TransparentNodeEntry& other) const
{
    // The layer outranks the distance, and a higher layer is drawn first: anything in layer 2
    // comes before anything in layer 1, however near it is.
    if (RenderingLayer != other.RenderingLayer)
        return RenderingLayer > other.RenderingLayer;
    // Far nodes come first so that nearer ones blend over them: 400 is drawn before 100.
    if (Distance != other.Distance)
        return Distance > other.Distance;
    // Breaks ties at equal distance by material type, the higher one first. If either node has no
    // material, neither goes before the other.
    return Material && other.Material && Material->MaterialType > other.Material->MaterialType;
}

// Registration seams of the scene database ---------------------------------------

void CSceneManager::setColladaLoaderFactory(ColladaLoaderFactory factory)
{
    // Null is a valid value and makes the constructor skip this loader.
    ColladaLoaderFactoryFunction = factory;
}

void CSceneManager::setColladaSceneConstructor(ColladaSceneConstructor constructor)
{
    // With null set, loadColladaScene logs an error and returns null for any file.
    ColladaSceneConstructorFunction = constructor;
}

// Construction ---------------------------------------------------------------------

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                             IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment)
    : ISceneNode(0, this, -1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
      Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment), CursorControl(cursorControl),
      ActiveCamera(0), camWorldPos(0, 0, 0), ShadowColor(150, 0, 0, 0), AmbientLight(0.f, 0.f, 0.f, 0.f),
      Parameters(0), MeshCache(cache), CurrentRendertime(ESNRP_NONE), IRR_XML_FORMAT_SCENE(L"irr_scene"),
      IRR_XML_FORMAT_NODE(L"node"), IRR_XML_FORMAT_NODE_ATTR_TYPE(L"type"), CullingEnabled(true), SceneTime(0.f)
{
    // Needed before anything else runs: drawAll and loadColladaScene use Parameters without a null
    // test.
    Parameters = new (MEMHINT_NONE) io::CAttributes();

    // Each service passed in gets a reference of the manager's own, which the destructor drops
    // again. Any of the four may be null.
    grabIf(Driver);
    grabIf(FileSystem);
    grabIf(CursorControl);
    grabIf(GUIEnvironment);

    // In both branches the manager ends up with exactly one reference to the cache: a shared one
    // is grabbed, a new one starts with its creator's reference. MeshCache is used without null
    // tests from here on.
    if (MeshCache)
        MeshCache->grab();
    else
        MeshCache = new (MEMHINT_NONE) CMeshCache();

    // The library's loaders are left out; the scene database's comes through
    // its registration.
    if (ColladaLoaderFactoryFunction)
    {
        // There is no grab here, unlike in addExternalMeshLoader: the reference the factory
        // returns becomes the list's own. The factory receives a manager whose constructor is
        // still running.
        if (IMeshLoader* loader = ColladaLoaderFactoryFunction(this, FileSystem))
            MeshLoaderList.push_back(loader);
    }
}

CSceneManager::~CSceneManager()
{
    // The queued nodes go first, while the tree they are removed from and the services are still
    // in place.
    clearDeletionList();

    dropIf(FileSystem);
    dropIf(CursorControl);
    dropIf(GUIEnvironment);

    dropAll(MeshLoaderList);

    dropIf(ActiveCamera);
    // The removeAll call below ends in setActiveCamera(0), which drops whatever is stored here.
    // Without this reset the camera would be dropped twice.
    ActiveCamera = 0;

    dropIf(MeshCache);

    dropAll(SceneNodeFactoryList);
    dropAll(SceneNodeAnimatorFactoryList);

    // Releases the child nodes while the driver is still held.
    removeAll();
    removeAnimators();

    dropIf(Parameters);
    // The driver goes last, so that nodes and meshes freed above can still reach it while they
    // clean up.
    dropIf(Driver);
}

// Meshes and scene-database scenes ---------------------------------------------------

IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
    // The cache is asked first, so a mesh that was loaded before under this name costs no file
    // access.
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(filename))
        return cached;

    // A missing file system or a null name takes the same path as a file that can't be opened:
    // null file, log entry, null result.
    io::IReadFile* file = (FileSystem && filename) ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file)
    {
        os::Printer::log("Could not load mesh, because file could not be opened.", filename ? filename : "",
                         ELL_ERROR);
        return 0;
    }

    IAnimatedMesh* mesh = loadMesh(file, filename);
    // The file was opened here and is closed here, whether or not loading worked. The mesh does
    // not depend on this reference.
    file->drop();
    return mesh;
}

IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
    if (!file)
        return 0;
    const c8* name = file->getFileName();
    // The file still belongs to the caller: it is not dropped on any path, and on a cache hit it
    // is not read at all.
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
        return cached;
    return loadMesh(file, name);
}

// Asks the loaders, the last registered first, rewinding the file for each
// one that takes the name; caches what is made under the given name.
IAnimatedMesh* CSceneManager::loadMesh(io::IReadFile* file, const c8* name)
{
    // The lowered name serves the extension test alone, so "A.BDAE" and "a.bdae" find the same
    // loader. The cache and the log get the name in its original spelling.
    const core::stringc lower = lowerCaseName(name);
    IAnimatedMesh* mesh = 0;
    // The test looks at the old value of i before lowering it, so three loaders are visited as 2,
    // 1, 0 and an empty list ends at once, without the unsigned index wrapping into the loop body.
    // The first mesh made ends the search.
    for (u32 i = MeshLoaderList.size(); i-- > 0 && !mesh;)
    {
        if (!MeshLoaderList[i]->isALoadableFileExtension(lower.c_str()))
            continue;
        // A loader that was tried before and failed may have moved the read position.
        file->seek(0);
        mesh = MeshLoaderList[i]->createMesh(file);
    }

    if (mesh)
    {
        MeshCache->addMesh(name, mesh);
        // The cache has taken its own reference, so the creator's one is given up here. The
        // pointer returned is borrowed: a caller that needs the mesh after it leaves the cache
        // must grab it.
        mesh->drop();
        os::Printer::log("Loaded mesh", name ? name : "", ELL_INFORMATION);
    }
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", name ? name : "", ELL_ERROR);
    return mesh;
}

ISceneNode* CSceneManager::loadColladaScene(const c8* filename)
{
    io::IReadFile* file = (FileSystem && filename) ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file)
    {
        os::Printer::log("Could not load mesh, because file could not be opened.", filename ? filename : "",
                         ELL_ERROR);
        return 0;
    }
    // The overload does the work and the logging and leaves the file open, so it is dropped here
    // on success and failure alike.
    ISceneNode* root = loadColladaScene(file);
    file->drop();
    return root;
}

ISceneNode* CSceneManager::loadColladaScene(io::IReadFile* file)
{
    if (!file)
        return 0;

    const bool saved = Parameters->getAttributeAsBool("COLLADA_CreateSceneInstances");
    // Switched on for the duration of this call so that code reading the parameter while the file
    // is being constructed sees it. The old value is put back at the end.
    Parameters->setAttribute("COLLADA_CreateSceneInstances", true);

    const c8* name = file->getFileName();
    const core::stringc lower = lowerCaseName(name);
    ISceneNode* root = 0;
    // The text is searched for anywhere in the lowered name, not just at its end, so
    // "level.bdae.tmp" passes as well. Other names, or no registered constructor, leave root null.
    if (std::strstr(lower.c_str(), ".bdae") && ColladaSceneConstructorFunction)
        root = ColladaSceneConstructorFunction(file, true);

    if (root)
        os::Printer::log("Loaded mesh", name ? name : "", ELL_INFORMATION);
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", name ? name : "", ELL_ERROR);

    // Reached on success and failure alike, since nothing between the two settings returns early.
    // The root is returned as the constructor delivered it; it is not added to this manager's tree
    // here.
    Parameters->setAttribute("COLLADA_CreateSceneInstances", saved);
    return root;
}

IMeshCache* CSceneManager::getMeshCache()
{
    return MeshCache;
}

video::IVideoDriver* CSceneManager::getVideoDriver()
{
    return Driver;
}

gui::IGUIEnvironment* CSceneManager::getGUIEnvironment()
{
    return GUIEnvironment;
}

void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
    // Appended at the end, where loadMesh begins its search, so an external loader is asked before
    // those already present. Null is ignored.
    appendGrabbed(MeshLoaderList, externalLoader);
}

// Library node kinds: left out, so nothing is made -----------------------------------

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode*, s32, u32, u32, video::SColor, video::SColor,
                                                   const core::vector3df&, const core::vector3df&,
                                                   const core::vector3df&)
{
    // Callers must be ready for null from this and the similar functions below; the tree stays
    // unchanged.
    return 0;
}

ISceneNode* CSceneManager::addCubeSceneNode(f32, ISceneNode*, s32, const core::vector3df&, const core::vector3df&,
                                            const core::vector3df&)
{
    return 0;
}

ISceneNode* CSceneManager::addSphereSceneNode(f32, s32, ISceneNode*, s32, const core::vector3df&,
                                              const core::vector3df&, const core::vector3df&)
{
    return 0;
}

ISceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh*, ISceneNode*, s32, const core::vector3df&,
                                                    const core::vector3df&, const core::vector3df&, bool)
{
    return 0;
}

ISceneNode* CSceneManager::addMeshSceneNode(IMesh*, ISceneNode*, s32, const core::vector3df&,
                                            const core::vector3df&, const core::vector3df&, bool)
{
    return 0;
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh*, f32, f32, f32, ISceneNode*, s32, const core::vector3df&,
                                                    const core::vector3df&, const core::vector3df&)
{
    return 0;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh*, ISceneNode*, s32, s32, bool)
{
    return 0;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh*, ISceneNode*, s32, s32, bool)
{
    return 0;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode*, f32, f32, f32, s32)
{
    // Unlike addCameraSceneNode, this leaves the active camera as it was.
    return 0;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode*, f32, f32, s32, SKeyMap*, s32, bool, f32)
{
    return 0;
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture*, video::ITexture*, video::ITexture*,
                                              video::ITexture*, video::ITexture*, video::ITexture*, ISceneNode*, s32)
{
    return 0;
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture*, u32, u32, f64, f64, ISceneNode*, s32)
{
    return 0;
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
                                                                    const core::vector3df& position,
                                                                    const core::vector3df& rotation,
                                                                    const core::vector3df& scale)
{
    // The rotation is passed on as Euler angles. The returned pointer is borrowed from the parent,
    // as adopt explains.
    return adopt(new (MEMHINT_NONE) CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale), parent);
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position,
                                                      const core::vector3df& rotation, const core::vector3df& scale,
                                                      video::SColor vertexColor, s32 maxLOD, s32 patchSize,
                                                      s32 smoothFactor, bool addAlsoIfHeightmapEmpty)
{
    io::IReadFile* file =
        (FileSystem && heightMapFileName) ? FileSystem->createAndOpenFile(heightMapFileName) : 0;
    // A file that can't be opened is an error just when the caller did not allow an empty height
    // map. Otherwise the null file goes on to the overload.
    if (!file && !addAlsoIfHeightmapEmpty)
    {
        os::Printer::log("Could not load terrain, because file could not be opened.",
                         heightMapFileName ? heightMapFileName : "", ELL_ERROR);
        return 0;
    }
    ITerrainSceneNode* node = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
                                                  patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
    // The file can be null here, when addAlsoIfHeightmapEmpty let it pass, hence the tolerant
    // drop.
    dropIf(file);
    return node;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode*, s32,
                                                      const core::vector3df&, const core::vector3df&,
                                                      const core::vector3df&, video::SColor, s32, s32, s32,
                                                      bool addAlsoIfHeightmapEmpty)
{
    // The file decides just whether an error is logged; the result is null in either case.
    if (!heightMapFile && !addAlsoIfHeightmapEmpty)
        os::Printer::log("Could not load terrain, because file could not be opened.", ELL_ERROR);
    return 0;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer*, const quake3::SShader*, ISceneNode*, s32)
{
    return 0;
}

ISceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode*, s32)
{
    return 0;
}

ISceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont*, const wchar_t*, video::SColor, ISceneNode*,
                                            const core::vector3df&, s32)
{
    return 0;
}

IBillboardSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont*, const wchar_t*, ISceneNode*,
                                                              const core::dimension2d<f32>&, const core::vector3df&,
                                                              s32, video::SColor, video::SColor)
{
    return 0;
}

// Built-in meshes: a mesh cached under the name is returned; the geometry
// creator that would build a new one is left out.

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>&,
                                               const core::dimension2d<u32>&, video::SMaterial*, f32,
                                               const core::dimension2d<f32>&, const core::dimension2d<f32>&)
{
    // The size, material and other geometry arguments have no influence: the name alone decides
    // which mesh comes back. The same goes for the three functions below.
    return cachedMesh(name);
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* meshname, video::IImage*, video::IImage*,
                                             const core::dimension2d<f32>&, f32, const core::dimension2d<s32>&)
{
    return cachedMesh(meshname);
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor, video::SColor, u32, u32, f32, f32, f32,
                                           f32)
{
    return cachedMesh(name);
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32, u32, u32)
{
    return cachedMesh(name);
}

IAnimatedMesh* CSceneManager::cachedMesh(const c8* name)
{
    // The name is tested before the cache sees it. The mesh returned carries no extra reference,
    // and null means that nothing is cached under the name.
    if (!name || !MeshCache->isMeshLoaded(name))
        return 0;
    return MeshCache->getMeshByFilename(name);
}

// Engine node kinds -------------------------------------------------------------------

// Puts a new node under the parent (or the root) and gives the parent the
// only reference.
template <class T> T* CSceneManager::adopt(T* node, ISceneNode* parent)
{
    // Lets callers pass the result of new straight in and get null back if there is no node.
    if (!node)
        return 0;
    (parent ? parent : static_cast<ISceneNode*>(this))->addChild(node);
    // The count goes from 1 at creation to 2 in addChild and back to 1 here. The parent's
    // reference then keeps the node alive, so the returned pointer is borrowed and may dangle once
    // the parent lets the node go.
    node->drop();
    return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                    const core::vector3df& lookat, s32 id)
{
    ICameraSceneNode* camera = adopt(new (MEMHINT_NONE) CCameraSceneNode(id, position, lookat), parent);
    // The new camera takes over at once. The manager's reference comes on top of the parent's, so
    // the camera outlives its removal from the tree until another one is set.
    setActiveCamera(camera);
    return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
                                                                ISceneNode* target, s32 id)
{
    ICameraSceneNode* camera = adopt(new (MEMHINT_NONE) CCameraTargetTrackerSceneNode(id, position, target), parent);
    // As with the plain camera, creating this one replaces the active camera.
    setActiveCamera(camera);
    return camera;
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                  video::SColorf color, f32 radius, s32 id)
{
    return adopt(new (MEMHINT_NONE) CLightSceneNode(id, position, color, radius), parent);
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                                          const core::vector3df& position, s32 id,
                                                          video::SColor colorTop, video::SColor colorBottom)
{
    return adopt(new (MEMHINT_NONE) CBillboardSceneNode(id, position, size, colorTop, colorBottom), parent);
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
    return adopt(new (MEMHINT_NONE) CEmptySceneNode(id), parent);
}

// Tree and look-ups ---------------------------------------------------------------------

ISceneNode* CSceneManager::getRootSceneNode()
{
    // The manager itself is the root, so nodes added without a parent become its direct children.
    return this;
}

ISceneNode* CSceneManager::findById(ISceneNode* node, s32 id)
{
    // The node is tested before its children, and each child's subtree is finished before the next
    // child. With duplicate ids the first match in that order wins. The constructor gives the root
    // the id -1, so a search for -1 from there finds the manager itself.
    if (node->getID() == id)
        return node;
    const core::list<ISceneNode*>& children = node->getChildren();
    for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
        if (ISceneNode* found = findById(*it, id))
            return found;
    return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
    return findById(start ? start : this, id);
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
    // The conditional has the type ISceneNode pointer, so the one-argument call goes to the node's
    // own search and does not come back to this function.
    return uid ? (start ? start : this)->getSceneNodeFromUID(uid) : 0;
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
    // A null name matches nothing and is caught before the search starts.
    return name ? (start ? start : this)->getSceneNodeFromName(name) : 0;
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
    return (start ? start : this)->getSceneNodeFromType(type);
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                          ISceneNode* start)
{
    (start ? start : this)->getSceneNodesFromType(type, outNodes);
}

ICameraSceneNode* CSceneManager::getActiveCamera()
{
    return ActiveCamera;
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
    // The new camera is grabbed before the old one is dropped. If both are the same object and
    // this is its last reference, the other order would free it before it is stored again.
    grabIf(camera);
    dropIf(ActiveCamera);
    ActiveCamera = camera;
}

void CSceneManager::removeAll()
{
    // The qualified call runs the node's version; an unqualified one would call this function
    // again without end.
    ISceneNode::removeAll();
    // The manager's own reference would otherwise keep the camera alive and in use after the tree
    // is empty.
    setActiveCamera(0);
}

void CSceneManager::clear()
{
    removeAll();
}

// Frame -------------------------------------------------------------------------------------

void CSceneManager::setShadowColor(video::SColor color)
{
    ShadowColor = color;
}

video::SColor CSceneManager::getShadowColor() const
{
    return ShadowColor;
}

void CSceneManager::setAmbientLight(const video::SColorf& ambientColor)
{
    // Takes effect with the next light pass, where drawAll hands the colour to the driver.
    AmbientLight = ambientColor;
}

const video::SColorf& CSceneManager::getAmbientLight() const
{
    return AmbientLight;
}

void CSceneManager::EnableCull()
{
    CullingEnabled = true;
}

void CSceneManager::DisableCull()
{
    // This switch is read by the isCulled overload that takes a node. The overloads that take a
    // box keep testing against the camera.
    CullingEnabled = false;
}

E_SCENE_NODE_RENDER_PASS CSceneManager::getSceneNodeRenderPass() const
{
    return CurrentRendertime;
}

E_SCENE_NODE_RENDER_PASS CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass)
{
    // The old pass is returned so that a caller can put it back. During drawAll the value is
    // overwritten at the start of each pass.
    const E_SCENE_NODE_RENDER_PASS previous = CurrentRendertime;
    CurrentRendertime = pass;
    return previous;
}

bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, s32 type) const
{
    // Without a camera there is no view to test against, so everything counts as visible.
    if (!ActiveCamera)
        return false;

    const SViewFrustum* frustum = ActiveCamera->getViewFrustum();
    switch (type)
    {
    case EAC_BOX:
    {
        const core::aabbox3d<f32>& view = frustum->getBoundingBox();
        // The box is kept if the ranges overlap on all three axes. Touching counts as overlap: X
        // from 5 to 8 against a view from 8 to 20 passes, since 5 <= 20 and 8 >= 8. The view box
        // encloses the frustum, so some boxes outside the frustum itself pass as well.
        return !(box.MinEdge.X <= view.MaxEdge.X && box.MaxEdge.X >= view.MinEdge.X &&
                 box.MinEdge.Y <= view.MaxEdge.Y && box.MaxEdge.Y >= view.MinEdge.Y &&
                 box.MinEdge.Z <= view.MaxEdge.Z && box.MaxEdge.Z >= view.MinEdge.Z);
    }
    case EAC_FRUSTUM_BOX:
        return frustum->isBoxOutside(box);
    default:
        // Any other culling type means that the box is kept.
        return false;
    }
}

bool CSceneManager::isCulled(const ISceneNode* node)
{
    if (!CullingEnabled)
        return false;
    // The box is taken in world space, which is where the camera's frustum lives.
    return isCulled(node->getTransformedBoundingBox(), node->getAutomaticCulling());
}

bool CSceneManager::isCulled(core::aabbox3d<f32>& box, E_CULLING_TYPE type)
{
    // The casts steer the call to the const overload that does the test. With the arguments passed
    // on as they are, this function would call itself.
    return isCulled(static_cast<const core::aabbox3d<f32>&>(box), (s32)type);
}

u32 CSceneManager::registerNodeForRendering(ISceneNode* node, E_SCENE_NODE_RENDER_PASS pass)
{
    // Counts the calls, not the nodes: rejected ones and repeated ones are included.
    ++Stats.Calls;
    bool taken = true;

    switch (pass)
    {
    case ESNRP_LIGHT:
        // Lights are not culled, since one outside the view can still light what is inside. The
        // entry computes its distance right here, so camWorldPos must already be set for this
        // frame.
        LightList.push_back(DistanceNodeEntry(node, camWorldPos));
        break;
    case ESNRP_SKY_BOX:
        SkyBoxList.push_back(node);
        break;
    case ESNRP_AUTOMATIC:
        taken = !isCulled(node);
        if (taken)
        {
            bool transparent = false;
            // One transparent material is enough to move the whole node to the transparent list,
            // so the loop stops at the first one.
            for (u32 i = 0; i < node->getMaterialCount() && !transparent; ++i)
            {
                // Without a driver, or without a renderer for the material type, the material
                // counts as solid.
                video::IMaterialRenderer* r =
                    Driver ? Driver->getMaterialRenderer(node->getMaterial(i).MaterialType) : 0;
                transparent = r && r->isTransparent();
            }
            if (transparent)
                TransparentNodeList.push_back(TransparentNodeEntry(node, camWorldPos));
            else
                SolidNodeList.push_back(DefaultNodeEntry(node));
        }
        break;
    case ESNRP_SOLID:
        // The caller has chosen the pass, so the materials are not looked at; culling still
        // applies.
        taken = !isCulled(node);
        if (taken)
            SolidNodeList.push_back(DefaultNodeEntry(node));
        break;
    case ESNRP_SHADOW:
        taken = !isCulled(node);
        if (taken)
            ShadowNodeList.push_back(node);
        break;
    case ESNRP_TRANSPARENT:
        taken = !isCulled(node);
        if (taken)
            TransparentNodeList.push_back(TransparentNodeEntry(node, camWorldPos));
        break;
    case ESNRP_NONE:
        // Asking for no pass is counted as culled and returns 0.
        taken = false;
        break;
    default: // the camera pass, and every value outside the table
        // drawAll registers the active camera itself and then walks the tree, where the same
        // camera can turn up again. The search keeps it from being rendered twice; the second call
        // is counted as culled.
        for (u32 i = 0; i < CameraList.size() && taken; ++i)
            taken = CameraList[i] != node;
        if (taken)
            CameraList.push_back(node);
        break;
    }

    if (!taken)
    {
        ++Stats.Culled;
        return 0;
    }
    return 1;
}

void CSceneManager::update(f32 time, bool timeOnly)
{
    // The comparison is exact, which works because callers pass the very same constant. In that
    // case the clock replaces the scene time; any other value is a step added to it.
    if (time == TimeFromTimer)
        SceneTime = (f32)os::Timer::getTime();
    else
        SceneTime += time;

    // The fraction is cut off for the nodes but kept in SceneTime, so small steps add up: two
    // steps of 0.6 from zero give the nodes 0 and then 1.
    const u32 nodeTime = (u32)SceneTime;
    // With timeOnly the nodes learn the new time through OnUpdateTime, and OnAnimate is not
    // called.
    if (timeOnly)
        OnUpdateTime(nodeTime);
    else
        OnAnimate(nodeTime);
}

void CSceneManager::drawAll()
{
    // Without a driver, queued deletions wait for clearDeletionList or the destructor, and the
    // counters run on.
    if (!Driver)
        return;

    Parameters->setAttribute("drawn", 0);
    // Read anew each frame, so a change made through getParameters shows in the next drawAll.
    Driver->setAllowZWriteOnTransparent(Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent"));

    // Without an active camera, distances are measured from the origin.
    camWorldPos.set(0, 0, 0);
    if (ActiveCamera)
    {
        // The camera comes before the tree because the entries made while the tree registers use
        // camWorldPos. Calling it directly also covers a camera that is not part of the tree.
        ActiveCamera->OnRegisterSceneNode();
        camWorldPos = ActiveCamera->getAbsolutePosition();
    }

    // The walk through the tree fills the pass lists; nothing is drawn yet.
    OnRegisterSceneNode();

    // The cameras are rendered first because they set the view that the later passes draw with.
    CurrentRendertime = ESNRP_CAMERA;
    for (u32 i = 0; i < CameraList.size(); ++i)
        CameraList[i]->render();
    // Empties the list but keeps its memory, so the next frame need not allocate again. The other
    // lists are treated the same way.
    CameraList.set_used(0);

    CurrentRendertime = ESNRP_LIGHT;
    // The driver keeps its lights between frames, so last frame's must go before new ones are
    // added.
    Driver->deleteAllDynamicLights();
    Driver->setAmbientLight(AmbientLight);
    LightList.sort();
    u32 lights = Driver->getMaximalDynamicLightAmount();
    // If 20 lights are registered and the driver takes 8, the first 8 in sorted order are rendered
    // and the other 12 are left out of this frame.
    if (lights > LightList.size())
        lights = LightList.size();
    for (u32 i = 0; i < lights; ++i)
        LightList[i].Node->render();
    LightList.set_used(0);

    // The sky comes before the solid nodes so that they cover it.
    CurrentRendertime = ESNRP_SKY_BOX;
    for (u32 i = 0; i < SkyBoxList.size(); ++i)
        SkyBoxList[i]->render();
    SkyBoxList.set_used(0);

    CurrentRendertime = ESNRP_SOLID;
    SolidNodeList.sort();
    for (u32 i = 0; i < SolidNodeList.size(); ++i)
        SolidNodeList[i].Node->render();
    // Counts the nodes of the solid pass alone. Until this point of the frame the parameter reads
    // 0.
    Parameters->setAttribute("drawn", (s32)SolidNodeList.size());
    SolidNodeList.set_used(0);

    CurrentRendertime = ESNRP_SHADOW;
    for (u32 i = 0; i < ShadowNodeList.size(); ++i)
        ShadowNodeList[i]->render();
    // The shadow nodes mark areas in the stencil buffer; one call after all of them darkens the
    // marked areas. It is skipped when there is nothing marked.
    if (ShadowNodeList.size())
        Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);
    ShadowNodeList.set_used(0);

    // Transparent nodes need the finished solid picture behind them, so they come last, sorted by
    // layer and then from far to near.
    CurrentRendertime = ESNRP_TRANSPARENT;
    TransparentNodeList.sort();
    for (u32 i = 0; i < TransparentNodeList.size(); ++i)
        TransparentNodeList[i].Node->render();
    TransparentNodeList.set_used(0);

    // Nodes can be freed here, so this must stay behind the last pass: by now the lists, which
    // hold no references, are empty.
    releaseDeletionQueue();

    CurrentRendertime = ESNRP_NONE;
    // The figures cover all registrations since the previous reset, including any made outside
    // drawAll.
    Parameters->setAttribute("calls", Stats.Calls);
    Parameters->setAttribute("culled", Stats.Culled);
    Stats.Calls = 0;
    Stats.Culled = 0;
}

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
    if (!node)
        return;
    // Keeps the node valid until the queue is released, even if its parent lets it go before that.
    // Each entry has its own reference, so a node queued twice is also dropped twice.
    node->grab();
    DeletionList.push_back(node);
}

void CSceneManager::clearDeletionList()
{
    if (!DeletionList.size())
        return;
    releaseDeletionQueue();
}

// Removes and drops the queued nodes in order. The queue is taken first, so a
// node whose removal queues another leaves that one for the next time.
void CSceneManager::releaseDeletionQueue()
{
    core::array<ISceneNode*> queued(DeletionList);
    DeletionList.clear();
    for (u32 i = 0; i < queued.size(); ++i)
    {
        // Removing gives up the parent's reference. The queue's own reference keeps the node valid
        // during that call and goes afterwards.
        queued[i]->remove();
        queued[i]->drop();
    }
}

// Selectors --------------------------------------------------------------------------------

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
    if (!mesh || !node)
        return 0;
    // The caller receives the creator's reference and has to drop the selector when done.
    return new (MEMHINT_NONE) CTriangleSelector(mesh, node);
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode*)
{
    return 0;
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh*, ISceneNode*, s32)
{
    return 0;
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
    return 0;
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode*, s32)
{
    return 0;
}

// Animators of the library: left out ---------------------------------------------------------

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df&)
{
    // Null for all animator kinds down to createFollowSplineAnimator, so callers must test the
    // result before adding it to a node.
    return 0;
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df&, f32, f32,
                                                           const core::vector3df&)
{
    return 0;
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df&, const core::vector3df&, u32,
                                                             bool)
{
    return 0;
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>&, s32, bool)
{
    return 0;
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32)
{
    return 0;
}

ISceneNodeAnimator* CSceneManager::createCollisionResponseAnimator(ITriangleSelector*, ISceneNode*,
                                                                   const core::vector3df&, const core::vector3df&,
                                                                   const core::vector3df&, f32)
{
    return 0;
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32, const core::array<core::vector3df>&, f32, f32)
{
    return 0;
}

// Services -------------------------------------------------------------------------------------

ISceneCollisionManager* CSceneManager::getSceneCollisionManager()
{
    return 0;
}

IMeshManipulator* CSceneManager::getMeshManipulator()
{
    // The manipulator belongs to the driver and is returned without a reference; with no driver
    // there is none.
    return Driver ? Driver->getMeshManipulator() : 0;
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
    // The active camera is the one receiver here. False means that it did not take the event or
    // that there is no camera.
    return ActiveCamera ? ActiveCamera->OnEvent(event) : false;
}

io::IAttributes* CSceneManager::getParameters()
{
    // This is the live object, not a copy: drawAll reads its settings from it and writes the
    // frame's counts into it.
    return Parameters;
}

// Factories ------------------------------------------------------------------------------------

ISceneNodeFactory* CSceneManager::getDefaultSceneNodeFactory()
{
    // The default is simply the factory registered first, so this returns null until one has been
    // registered.
    return getSceneNodeFactory(0);
}

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
    // The position in the list matters: getSceneNodeTypeName and addSceneNode ask the newest
    // factory first, so a later one can take over a type.
    appendGrabbed(SceneNodeFactoryList, factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeFactoryCount() const
{
    return SceneNodeFactoryList.size();
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
    return entryAt(SceneNodeFactoryList, index);
}

ISceneNodeAnimatorFactory* CSceneManager::getDefaultSceneNodeAnimatorFactory()
{
    return getSceneNodeAnimatorFactory(0);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
    appendGrabbed(SceneNodeAnimatorFactoryList, factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeAnimatorFactoryCount() const
{
    return SceneNodeAnimatorFactoryList.size();
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
    return entryAt(SceneNodeAnimatorFactoryList, index);
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
    // The same newest-first order as in addSceneNode, so the default factory at index 0 is asked
    // last.
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;)
        if (const c8* name = SceneNodeFactoryList[i]->getCreateableSceneNodeTypeName(type))
            return name;
    return 0;
}

ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
    // A factory that does not make the type returns null and the next one is asked. A null parent
    // is passed on unchanged, so its meaning is left to the factory.
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;)
        if (ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent))
            return node;
    return 0;
}

const c8* CSceneManager::getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type)
{
    // Here the oldest factory is asked first, the opposite of the order used for node types.
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i)
        if (const c8* name = SceneNodeAnimatorFactoryList[i]->getCreateableSceneNodeAnimatorTypeName(type))
            return name;
    return 0;
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
    // The new manager shares these services, the mesh cache included, and its constructor takes a
    // reference to each. It gets parameters of its own and starts without this manager's external
    // loaders, factories and active camera.
    CSceneManager* manager =
        new (MEMHINT_NONE) CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
    if (manager && cloneContent)
    {
        // Copying members clears the root's manager; the root is its own.
        manager->cloneMembers(this);
        manager->setSceneManager(manager);
    }
    // The caller owns the creator's reference and must drop it.
    return manager;
}

// Scene files: XML reading and writing are left out, so loading goes down
// the path of a file that is no XML file and saving fails.

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    io::IReadFile* file = (FileSystem && filename) ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file)
    {
        os::Printer::log("Unable to open scene file", filename ? filename : "", ELL_ERROR);
        return false;
    }
    // The file is opened and named in the log, but the result is false, so callers have to treat
    // the load as failed.
    const bool ok = loadScene(file, userDataSerializer);
    file->drop();
    return ok;
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer*)
{
    if (!file)
    {
        os::Printer::log("Unable to open scene file", ELL_ERROR);
        return false;
    }
    os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
    return false;
}

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    // There is no scene writer, so the file is never opened: opening it for
    // writing would empty a scene that is already there.
    (void)filename;
    (void)userDataSerializer;
    // Callers see the same false for any name, and an existing file keeps its content.
    return false;
}

bool CSceneManager::saveScene(io::IWriteFile*, ISceneUserDataSerializer*)
{
    return false;
}

IMeshWriter* CSceneManager::createMeshWriter(EMESH_WRITER_TYPE)
{
    return 0;
}

// As the root node ----------------------------------------------------------------------------------

void CSceneManager::render()
{
}

const core::aabbox3d<f32>& CSceneManager::getBoundingBox() const
{
    // Static because a reference is returned. The box has no size and does not include the
    // children, so it says nothing about the extent of the scene.
    static const core::aabbox3d<f32> empty(0, 0, 0, 0, 0, 0);
    return empty;
}

void CSceneManager::OnRegisterSceneNode()
{
    // Passes the call on to the children. The manager does not register itself, which is why its
    // render can be empty.
    ISceneNode::OnRegisterSceneNode();
}

ESCENE_NODE_TYPE CSceneManager::getType() const
{
    return ESNT_SCENE_MANAGER;
}

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    // No transform is written, since deserializeAttributes resets it to the identity anyway.
    out->addString("Name", getName());
    out->addInt("Id", getID());
    out->addColorf("AmbientLight", AmbientLight);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    setName(in->getAttributeAsString("Name").c_str());
    setID(in->getAttributeAsInt("Id"));
    AmbientLight = in->getAttributeAsColorf("AmbientLight");

    // The root has to stay at the identity so that the positions of its direct children are world
    // positions. The attributes are not asked for a transform.
    setPosition(core::vector3df(0, 0, 0));
    setRotation(core::quaternion(0, 0, 0, 1));
    setScale(core::vector3df(1, 1, 1));
    setVisible(true);
    setAutomaticCulling(EAC_BOX);
    setDebugDataVisible(0);
    setIsDebugObject(false);
    // Must follow the three setters above, because it rebuilds the world matrix from their values.
    updateAbsolutePosition(false);
}

void CSceneManager::onDelete()
{
    ISceneNode::onDelete();
}

} // namespace scene
} // namespace irr

/*
 * Holds one scene: callers add or load nodes into the tree, nodes register themselves for a render
 * pass, and drawAll works through the per-pass lists kept here. Registering a light, solid or
 * transparent node wraps it in a small entry carrying what its list is sorted by. Order therefore
 * matters within a frame: the camera must be settled first, then nodes register, then the lists
 * are sorted and drawn. Nodes that must go away during a walk of the tree are queued and removed
 * later. The registration counters and the two scene-database function pointers are static and so
 * shared by all managers; the other fields belong to one manager.
 */
#ifndef VELMORA_C_SCENE_MANAGER_H
#define VELMORA_C_SCENE_MANAGER_H

#include "CAttributes.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "SColor.h"
#include "irrArray.h"
#include "irrString.h"

namespace irr
{
namespace scene
{

// Only pointers to these two types appear below, so their names are enough here. Code that calls
// into a loader or a cache has to include the full definition itself.
class IMeshLoader;
class IMeshCache;

//! The scene manager, which is also the root node of the scene tree: both
//! bases share one reference count.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
    //! Makes the scene database's mesh loader (count 1); registered by the
    //! scene-database library, so this one never includes it.
    typedef IMeshLoader* (*ColladaLoaderFactory)(ISceneManager* manager, io::IFileSystem* fileSystem);
    //! Builds a scene from a scene-database file: the root (count 1, the
    //! caller's) with its animator attached when asked, or null.
    typedef ISceneNode* (*ColladaSceneConstructor)(io::IReadFile* file, bool addAnimator);

    // There is one pointer for the whole program, not one per manager, so a second registration
    // replaces the first for everybody. Whoever calls the factory receives the loader's single
    // count and owes it one drop.
    static void setColladaLoaderFactory(ColladaLoaderFactory factory);
    // This is separate from the loader factory because it yields nodes, not meshes. It too must be
    // registered before a scene is asked for, since nothing in this header ties the manager to the
    // library that provides it.
    static void setColladaSceneConstructor(ColladaSceneConstructor constructor);

    // The last two arguments may be omitted and then arrive as null. The fields are initialised in
    // the order they are declared below, not in this parameter order: GUIEnvironment comes before
    // CursorControl there, although the cursor control is passed first here.
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                  IMeshCache* cache = 0, gui::IGUIEnvironment* guiEnvironment = 0);
    ~CSceneManager() override;

    // Meshes and scene-database scenes ---------------------------------------
    IAnimatedMesh* getMesh(const c8* filename) override;
    // The argument type alone selects the overload, so a literal null, as in getMesh(0), is
    // ambiguous and does not compile. Cast it or pass a typed pointer. The same holds for the
    // other pairs taking a path or a file, such as loadColladaScene and saveScene.
    IAnimatedMesh* getMesh(io::IReadFile* file) override;
    ISceneNode* loadColladaScene(const c8* filename) override;
    ISceneNode* loadColladaScene(io::IReadFile* file) override;
    IMeshCache* getMeshCache() override;
    video::IVideoDriver* getVideoDriver() override;
    gui::IGUIEnvironment* getGUIEnvironment() override;

    // Nodes of the library's kinds, which this engine leaves out -------------
    ISceneNode* addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
                                        video::SColor foot, video::SColor tail,
                                        const core::vector3df& position, const core::vector3df& rotation,
                                        const core::vector3df& scale) override;
    // As usual in Irrlicht, an add method leaves the new node owned by its parent, so the caller
    // must not drop the result unless it has grabbed it. These overrides declare no default
    // arguments, so a call through a CSceneManager pointer has to spell out every one, even where
    // the interface offers defaults.
    ISceneNode* addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
                                 const core::vector3df& rotation, const core::vector3df& scale) override;
    ISceneNode* addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                   const core::vector3df& position, const core::vector3df& rotation,
                                   const core::vector3df& scale) override;
    ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                         const core::vector3df& position, const core::vector3df& rotation,
                                         const core::vector3df& scale, bool alsoAddIfMeshPointerZero) override;
    ISceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, const core::vector3df& position,
                                 const core::vector3df& rotation, const core::vector3df& scale,
                                 bool alsoAddIfMeshPointerZero) override;
    ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
                                         ISceneNode* parent, s32 id, const core::vector3df& position,
                                         const core::vector3df& rotation, const core::vector3df& scale) override;
    ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                    bool alsoAddIfMeshPointerZero) override;
    // The static type of the pointer decides between the two overloads: a variable declared as
    // IMesh* comes here even if the object behind it is an animated mesh.
    ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                    bool alsoAddIfMeshPointerZero) override;

    // Nodes of the engine's own kinds ------------------------------------------
    ICameraSceneNode* addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                         const core::vector3df& lookat, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
                                                     ISceneNode* target, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
                                             f32 translationSpeed, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                            SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement,
                                            f32 jumpSpeed) override;
    ILightSceneNode* addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
                                       video::SColorf color, f32 radius, s32 id) override;
    IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                               const core::vector3df& position, s32 id,
                                               video::SColor colorTop, video::SColor colorBottom) override;
    ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                   ISceneNode* parent, s32 id) override;
    ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                    f64 spherePercentage, ISceneNode* parent, s32 id) override;
    IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
                                                         const core::vector3df& position,
                                                         const core::vector3df& rotation,
                                                         const core::vector3df& scale) override;
    ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                           const core::vector3df& position, const core::vector3df& rotation,
                                           const core::vector3df& scale, video::SColor vertexColor,
                                           s32 maxLOD, s32 patchSize, s32 smoothFactor,
                                           bool addAlsoIfHeightmapEmpty) override;
    ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                           const core::vector3df& position, const core::vector3df& rotation,
                                           const core::vector3df& scale, video::SColor vertexColor,
                                           s32 maxLOD, s32 patchSize, s32 smoothFactor,
                                           bool addAlsoIfHeightmapEmpty) override;
    ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader, ISceneNode* parent,
                                   s32 id) override;
    ISceneNode* addEmptySceneNode(ISceneNode* parent, s32 id) override;
    ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent, s32 id) override;
    ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
                                 ISceneNode* parent, const core::vector3df& position, s32 id) override;
    IBillboardSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent,
                                                   const core::dimension2d<f32>& size,
                                                   const core::vector3df& position, s32 id,
                                                   video::SColor colorTop, video::SColor colorBottom) override;

    // Built-in meshes (the geometry creator is left out) ---------------------
    IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                    const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                    f32 hillHeight, const core::dimension2d<f32>& countHills,
                                    const core::dimension2d<f32>& textureRepeatCount) override;
    IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                                  const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                  const core::dimension2d<s32>& defaultVertexBlockSize) override;
    IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                f32 width0, f32 width1) override;
    IAnimatedMesh* addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY) override;

    // Tree and look-ups ----------------------------------------------------------
    ISceneNode* getRootSceneNode() override;
    // A default argument is taken from the static type of the pointer used in the call, not from
    // the override that runs. The defaults repeated in this class must therefore stay equal to
    // those in ISceneManager, or the same call would behave differently through the two types.
    ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0) override;
    ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = 0) override;
    ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0) override;
    // One pointer is all this can return, so further nodes of the same type go unreported. Use
    // getSceneNodesFromType when there may be several.
    ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = 0) override;
    // The result goes into the caller's array. Hand in an empty one when only the matches of this
    // call are wanted.
    void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                               ISceneNode* start = 0) override;
    ICameraSceneNode* getActiveCamera() override;
    // The distances in the light and transparent entries are taken when an entry is built.
    // Changing the camera after nodes have registered therefore leaves those entries ordered for
    // the old position until they are built again.
    void setActiveCamera(ICameraSceneNode* camera) override;

    // Frame ------------------------------------------------------------------------
    void setShadowColor(video::SColor color) override;
    video::SColor getShadowColor() const override;
    // Nodes normally call this from their OnRegisterSceneNode. With the default pass the manager
    // has to choose the list, while an explicit pass names it. A call may be refused, and is then
    // counted in Stats.Culled, so a node must not assume that it will be drawn.
    u32 registerNodeForRendering(ISceneNode* node, E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC) override;
    void drawAll() override;
    void update(f32 time, bool timeOnly = false) override;
    void EnableCull() override;
    void DisableCull() override;

    // Animators of the library (left out) -------------------------------------
    ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) override;
    ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
                                                const core::vector3df& direction) override;
    ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
                                                  const core::vector3df& endPoint, u32 timeForWay,
                                                  bool loop) override;
    ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                              bool loop) override;
    ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
    ISceneNodeAnimator* createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* sceneNode,
                                                        const core::vector3df& ellipsoidRadius,
                                                        const core::vector3df& gravityPerSecond,
                                                        const core::vector3df& ellipsoidTranslation,
                                                        f32 slidingValue) override;
    ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                   f32 speed, f32 tightness) override;

    // Triangle selectors ------------------------------------------------------------
    ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
    ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
    ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                     s32 minimalPolysPerNode) override;
    IMetaTriangleSelector* createMetaTriangleSelector() override;
    ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD) override;

    void addExternalMeshLoader(IMeshLoader* externalLoader) override;
    ISceneCollisionManager* getSceneCollisionManager() override;
    IMeshManipulator* getMeshManipulator() override;
    // Use this instead of removing a node directly when the caller may itself be running inside a
    // walk of the tree: taking a child out at that moment would upset the list being walked. The
    // node stays in place until the queue is processed.
    void addToDeletionQueue(ISceneNode* node) override;
    bool postEventFromUser(const SEvent& event) override;
    void clear() override;
    io::IAttributes* getParameters() override;
    E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override;
    E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) override;

    // Factories -----------------------------------------------------------------------
    ISceneNodeFactory* getDefaultSceneNodeFactory() override;
    void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeFactoryCount() const override;
    // Valid indexes run from 0 to getRegisteredSceneNodeFactoryCount() - 1. With 3 factories these
    // are 0, 1 and 2; with none, no index is valid. The index is unsigned, so -1 turns into
    // 4294967295 and not into a value below zero.
    ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
    ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override;
    void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeAnimatorFactoryCount() const override;
    ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
    const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) override;
    ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0) override;
    ISceneManager* createNewSceneManager(bool cloneContent = false) override;

    // Scene files (XML is left out) ---------------------------------------------------
    bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) override;
    bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0) override;
    bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) override;
    bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0) override;
    IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) override;

    void setAmbientLight(const video::SColorf& ambientColor) override;
    // The colour comes back by reference. Copy it if the old value is needed after a call of
    // setAmbientLight, for instance to restore it.
    const video::SColorf& getAmbientLight() const override;
    bool isCulled(const ISceneNode* node) override;
    // The box is a non-const reference, so a const box or a temporary cannot bind here. Such a
    // call selects the private overload instead and fails to compile outside the class.
    bool isCulled(core::aabbox3d<f32>& box, E_CULLING_TYPE type) override;

    // As the root node ----------------------------------------------------------------
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    void OnRegisterSceneNode() override;
    void removeAll() override;
    ESCENE_NODE_TYPE getType() const override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
    void onDelete() override;

    //! The name the animator factories give an animator type, or null.
    virtual const c8* getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type);

    //! Removes and drops every queued node now.
    void clearDeletionList();

    //! Registration counters shared by every scene manager: calls and
    //! refused calls since the end of the last drawAll.
    struct SStats
    {
        s32 Calls;
        s32 Culled;
    };
    // Only declared here: one source file must define it. As the counters are shared, a drawAll of
    // one manager also ends the count for the others. For example, 10 calls of which 3 were
    // refused leave Calls at 10 and Culled at 3, so 7 nodes were accepted.
    static SStats Stats;

    // Sort entry for lights. The distance is a stored number, so sorting only compares values, and
    // later movement of the node or the camera does not show. The struct has no destructor and
    // never drops Node, so it keeps nothing alive by itself.
    struct DistanceNodeEntry
    {
        // The default constructor lets the array create empty elements. Such an entry has a null
        // Node and must be filled before use.
        DistanceNodeEntry() : Node(0), Distance(0.0) {}
        DistanceNodeEntry(ISceneNode* node, const core::vector3df& camera);

        // Smaller distances come first in an ascending sort: entries at 9 and 4 end up as 4, 9,
        // putting the nearest light ahead. That matters when a driver accepts only a limited
        // number of lights. Only the order counts, so squared distances would sort alike.
        bool operator<(const DistanceNodeEntry& other) const { return Distance < other.Distance; }

        ISceneNode* Node;
        f64 Distance;
    };

    // Sort entry for solid nodes, which are ordered by material and not by distance. Do not hand
    // these to std::sort: its behaviour is undefined when the comparison is not a strict weak
    // ordering.
    struct DefaultNodeEntry
    {
        DefaultNodeEntry() : Node(0), Material(0) {}
        explicit DefaultNodeEntry(ISceneNode* node);

        //! Not a strict weak ordering: only the heap sort of the engine's
        //! array may sort with it.
        bool operator<(const DefaultNodeEntry& other) const;

        ISceneNode* Node;
        // Borrowed, not copied: the material must stay where it is for as long as the entry is in
        // use. Null in a default-built entry.
        const video::SMaterial* Material;
    };

    // Sort entry for blended nodes, which need the far ones drawn before the near ones. The layer
    // outranks distance: a node in layer 1 at distance 5 precedes one in layer 0 at distance 50,
    // but within one layer the node at 50 precedes the node at 5.
    struct TransparentNodeEntry
    {
        TransparentNodeEntry() : Node(0), Distance(0.f), RenderingLayer(0), Material(0) {}
        TransparentNodeEntry(ISceneNode* node, const core::vector3df& camera);

        //! Highest layer first, then farthest, then highest material type.
        bool operator<(const TransparentNodeEntry& other) const;

        ISceneNode* Node;
        f32 Distance;
        s32 RenderingLayer;
        const video::SMaterial* Material;
    };

private:
    // The name is passed separately from the file, so the caller decides under which name the mesh
    // is known, whatever the file calls itself.
    IAnimatedMesh* loadMesh(io::IReadFile* file, const c8* name);
    IAnimatedMesh* cachedMesh(const c8* name);
    // Returning T* lets an add method hand back the concrete node kind without a cast. There is no
    // body here, so the definition must be visible wherever a new T is used.
    template <class T> T* adopt(T* node, ISceneNode* parent);
    // Being const, with a const box and a plain integer type, this is the overload that const
    // methods reach, as do calls whose culling type is held as s32. A non-const box with an
    // E_CULLING_TYPE on a non-const manager picks the public one.
    bool isCulled(const core::aabbox3d<f32>& box, s32 type) const;
    void releaseDeletionQueue();
    ISceneNode* findById(ISceneNode* node, s32 id);

    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    gui::IGUIEnvironment* GUIEnvironment;
    gui::ICursorControl* CursorControl;

    // These lists need no sort key and hold plain node pointers, unlike the light, solid and
    // transparent lists, whose entries carry one.
    core::array<ISceneNode*> CameraList;
    core::array<DistanceNodeEntry> LightList;
    core::array<ISceneNode*> ShadowNodeList;
    core::array<ISceneNode*> SkyBoxList;
    core::array<DefaultNodeEntry> SolidNodeList;
    core::array<TransparentNodeEntry> TransparentNodeList;

    core::array<IMeshLoader*> MeshLoaderList;
    // Queued nodes are dropped as well as removed by clearDeletionList, so each queued pointer
    // must stand for one count taken on the node. Without it the drop would take away somebody
    // else's.
    core::array<ISceneNode*> DeletionList;
    core::array<ISceneNodeFactory*> SceneNodeFactoryList;
    core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;

    ICameraSceneNode* ActiveCamera;
    // Entries measure distance against a camera position passed to their constructors. This copy
    // must be brought up to date before nodes register, or they would be ordered for an earlier
    // view.
    core::vector3df camWorldPos;
    video::SColor ShadowColor;
    video::SColorf AmbientLight;
    io::CAttributes* Parameters;
    IMeshCache* MeshCache;
    E_SCENE_NODE_RENDER_PASS CurrentRendertime;
    core::stringw IRR_XML_FORMAT_SCENE;
    core::stringw IRR_XML_FORMAT_NODE;
    core::stringw IRR_XML_FORMAT_NODE_ATTR_TYPE;
    // A flag and not a counter, so it cannot remember nesting: after two calls of DisableCull, one
    // EnableCull is enough to switch culling on again.
    bool CullingEnabled;
    // An f32 holds whole numbers exactly only up to 16777216. At that value, adding 1 leaves it
    // unchanged, so very long running times lose small steps.
    f32 SceneTime;

    static ColladaLoaderFactory ColladaLoaderFactoryFunction;
    static ColladaSceneConstructor ColladaSceneConstructorFunction;
};

} // namespace scene
} // namespace irr

#endif

#ifndef VELMORA_I_SCENE_MANAGER_H
#define VELMORA_I_SCENE_MANAGER_H

#include "ECullingTypes.h"
#include "ESceneNodeTypes.h"
#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "irrArray.h"
#include "vector3d.h"

namespace irr
{
struct SKeyMap;

namespace io
{
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
} // namespace io

namespace gui
{
class ICursorControl;
class IGUIEnvironment;
class IGUIFont;
} // namespace gui

namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene
{

namespace quake3
{
struct SShader;
} // namespace quake3

class IAnimatedMesh;
class IBillboardSceneNode;
class ICameraSceneNode;
class ILightSceneNode;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshWriter;
class IMetaTriangleSelector;
class IParticleSystemSceneNode;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataSerializer;
class ITerrainSceneNode;
class ITriangleSelector;

//! The render pass a node registers for, and the pass being drawn.
enum E_SCENE_NODE_RENDER_PASS : s32
{
    //! Cameras; drawn first, each sets view and projection.
    ESNRP_CAMERA = 0,
    //! Lights, nearest first, at most the driver's light count.
    ESNRP_LIGHT = 1,
    //! Sky boxes, in registration order, never culled.
    ESNRP_SKY_BOX = 2,
    //! Registration only: transparent when a material's renderer is, else solid.
    ESNRP_AUTOMATIC = 3,
    ESNRP_SOLID = 4,
    //! Shadow volumes, then one stencil-shadow fill.
    ESNRP_SHADOW = 5,
    ESNRP_TRANSPARENT = 6,
    //! No pass: outside drawAll; a registration for it is refused.
    ESNRP_NONE = 7
};

//! Mesh writer codes, four letters from the lowest byte.
typedef u32 EMESH_WRITER_TYPE;
//! Animator type codes, four letters from the lowest byte.
typedef u32 ESCENE_NODE_ANIMATOR_TYPE;

//! The scene graph's manager, and the root of the node tree. The operations
//! with a body answer "nothing" so that stand-ins need implement only what
//! they use; CSceneManager implements them all.
class ISceneManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneManager() {}

    // Meshes and scene-database scenes.
    virtual IAnimatedMesh* getMesh(const c8* /*filename*/) { return 0; }
    virtual IAnimatedMesh* getMesh(io::IReadFile* /*file*/) { return 0; }
    virtual ISceneNode* loadColladaScene(const c8* /*filename*/) { return 0; }
    virtual ISceneNode* loadColladaScene(io::IReadFile* /*file*/) { return 0; }
    virtual IMeshCache* getMeshCache() { return 0; }
    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() { return 0; }

    // Node creation. Nodes come back borrowed: their parent holds them.
    virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1, u32 /*subdivU*/ = 32,
                                                u32 /*subdivV*/ = 32, video::SColor /*foot*/ = video::SColor(51, 0, 230, 180),
                                                video::SColor /*tail*/ = video::SColor(0, 0, 0, 0),
                                                const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                                const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1)) { return 0; }
    virtual ISceneNode* addCubeSceneNode(f32 /*size*/ = 10.0f, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                         const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                         const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                         const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1)) { return 0; }
    virtual ISceneNode* addSphereSceneNode(f32 /*radius*/ = 5.0f, s32 /*polyCount*/ = 16, ISceneNode* /*parent*/ = 0,
                                           s32 /*id*/ = -1, const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                           const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                           const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1)) { return 0; }
    virtual ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* /*mesh*/, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                                 const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                 const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                                 const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1),
                                                 bool /*alsoAddIfMeshPointerZero*/ = false) { return 0; }
    virtual ISceneNode* addMeshSceneNode(IMesh* /*mesh*/, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                         const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                         const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                         const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1),
                                         bool /*alsoAddIfMeshPointerZero*/ = false) { return 0; }
    virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* /*mesh*/, f32 /*waveHeight*/ = 2.0f, f32 /*waveSpeed*/ = 300.0f,
                                                 f32 /*waveLength*/ = 10.0f, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                                 const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                 const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                                 const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1)) { return 0; }
    virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* /*mesh*/, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                            s32 /*minimalPolysPerNode*/ = 512, bool /*alsoAddIfMeshPointerZero*/ = false) { return 0; }
    virtual ISceneNode* addOctTreeSceneNode(IMesh* /*mesh*/, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                            s32 /*minimalPolysPerNode*/ = 256, bool /*alsoAddIfMeshPointerZero*/ = false) { return 0; }
    //! A camera that becomes the active one.
    virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* /*parent*/ = 0,
                                                 const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                 const core::vector3df& /*lookat*/ = core::vector3df(0, 0, 100),
                                                 s32 /*id*/ = -1) { return 0; }
    //! A camera following the target node; becomes the active one.
    virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* /*parent*/ = 0,
                                                             const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                             ISceneNode* /*target*/ = 0, s32 /*id*/ = -1) { return 0; }
    virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* /*parent*/ = 0, f32 /*rotateSpeed*/ = -1500.0f,
                                                     f32 /*zoomSpeed*/ = 200.0f, f32 /*translationSpeed*/ = 1500.0f,
                                                     s32 /*id*/ = -1) { return 0; }
    virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* /*parent*/ = 0, f32 /*rotateSpeed*/ = 100.0f,
                                                    f32 /*moveSpeed*/ = 500.0f, s32 /*id*/ = -1, SKeyMap* /*keyMapArray*/ = 0,
                                                    s32 /*keyMapSize*/ = 0, bool /*noVerticalMovement*/ = false,
                                                    f32 /*jumpSpeed*/ = 0.0f) { return 0; }
    virtual ILightSceneNode* addLightSceneNode(ISceneNode* /*parent*/ = 0,
                                               const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                               video::SColorf /*color*/ = video::SColorf(1.0f, 1.0f, 1.0f),
                                               f32 /*radius*/ = 100.0f, s32 /*id*/ = -1) { return 0; }
    virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* /*parent*/ = 0,
                                                       const core::dimension2d<f32>& /*size*/ = core::dimension2d<f32>(10.0f,
                                                                                                                   10.0f),
                                                       const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                       s32 /*id*/ = -1, video::SColor /*colorTop*/ = 0xFFFFFFFF,
                                                       video::SColor /*colorBottom*/ = 0xFFFFFFFF) { return 0; }
    virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* /*top*/, video::ITexture* /*bottom*/, video::ITexture* /*left*/,
                                           video::ITexture* /*right*/, video::ITexture* /*front*/, video::ITexture* /*back*/,
                                           ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1) { return 0; }
    virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* /*texture*/, u32 /*horiRes*/ = 16, u32 /*vertRes*/ = 8,
                                            f64 /*texturePercentage*/ = 0.9, f64 /*spherePercentage*/ = 2.0,
                                            ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1) { return 0; }
    virtual IParticleSystemSceneNode* addParticleSystemSceneNode(
        bool /*withDefaultEmitter*/ = true, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
        const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
        const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
        const core::vector3df& /*scale*/ = core::vector3df(1.0f, 1.0f, 1.0f)) { return 0; }
    virtual ITerrainSceneNode* addTerrainSceneNode(const c8* /*heightMapFileName*/, ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1,
                                                   const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                   const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                                   const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1),
                                                   video::SColor /*vertexColor*/ = video::SColor(255, 255, 255, 255),
                                                   s32 /*maxLOD*/ = 5, s32 /*patchSize*/ = 17, s32 /*smoothFactor*/ = 0,
                                                   bool /*addAlsoIfHeightmapEmpty*/ = false) { return 0; }
    virtual ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* /*heightMapFile*/, ISceneNode* /*parent*/ = 0,
                                                   s32 /*id*/ = -1,
                                                   const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                   const core::vector3df& /*rotation*/ = core::vector3df(0, 0, 0),
                                                   const core::vector3df& /*scale*/ = core::vector3df(1, 1, 1),
                                                   video::SColor /*vertexColor*/ = video::SColor(255, 255, 255, 255),
                                                   s32 /*maxLOD*/ = 5, s32 /*patchSize*/ = 17, s32 /*smoothFactor*/ = 0,
                                                   bool /*addAlsoIfHeightmapEmpty*/ = false) { return 0; }
    virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* /*meshBuffer*/, const quake3::SShader* /*shader*/,
                                           ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1) { return 0; }
    virtual ISceneNode* addEmptySceneNode(ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1) { return 0; }
    virtual ISceneNode* addDummyTransformationSceneNode(ISceneNode* /*parent*/ = 0, s32 /*id*/ = -1) { return 0; }
    virtual ISceneNode* addTextSceneNode(gui::IGUIFont* /*font*/, const wchar_t* /*text*/,
                                         video::SColor /*color*/ = video::SColor(100, 255, 255, 255),
                                         ISceneNode* /*parent*/ = 0,
                                         const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                         s32 /*id*/ = -1) { return 0; }
    virtual IBillboardSceneNode* addBillboardTextSceneNode(gui::IGUIFont* /*font*/, const wchar_t* /*text*/,
                                                           ISceneNode* /*parent*/ = 0,
                                                           const core::dimension2d<f32>& /*size*/ =
                                                               core::dimension2d<f32>(10.0f, 10.0f),
                                                           const core::vector3df& /*position*/ = core::vector3df(0, 0, 0),
                                                           s32 /*id*/ = -1, video::SColor /*colorTop*/ = 0xFFFFFFFF,
                                                           video::SColor /*colorBottom*/ = 0xFFFFFFFF) { return 0; }

    // Built-in meshes, cached under their names.
    virtual IAnimatedMesh* addHillPlaneMesh(const c8* /*name*/, const core::dimension2d<f32>& /*tileSize*/,
                                            const core::dimension2d<u32>& /*tileCount*/, video::SMaterial* /*material*/ = 0,
                                            f32 /*hillHeight*/ = 0.0f,
                                            const core::dimension2d<f32>& /*countHills*/ = core::dimension2d<f32>(0.0f,
                                                                                                              0.0f),
                                            const core::dimension2d<f32>& /*textureRepeatCount*/ =
                                                core::dimension2d<f32>(1.0f, 1.0f)) { return 0; }
    virtual IAnimatedMesh* addTerrainMesh(const c8* /*meshname*/, video::IImage* /*texture*/, video::IImage* /*heightmap*/,
                                          const core::dimension2d<f32>& /*stretchSize*/ = core::dimension2d<f32>(10.0f,
                                                                                                             10.0f),
                                          f32 /*maxHeight*/ = 200.0f,
                                          const core::dimension2d<s32>& /*defaultVertexBlockSize*/ =
                                              core::dimension2d<s32>(64, 64)) { return 0; }
    virtual IAnimatedMesh* addArrowMesh(const c8* /*name*/, video::SColor /*vtxColor0*/ = 0xFFFFFFFF,
                                        video::SColor /*vtxColor1*/ = 0xFFFFFFFF, u32 /*tesselationCylinder*/ = 4,
                                        u32 /*tesselationCone*/ = 8, f32 /*height*/ = 1.f, f32 /*cylinderHeight*/ = 0.6f,
                                        f32 /*width0*/ = 0.05f, f32 /*width1*/ = 0.3f) { return 0; }
    virtual IAnimatedMesh* addSphereMesh(const c8* /*name*/, f32 /*radius*/ = 5.f, u32 /*polyCountX*/ = 16,
                                         u32 /*polyCountY*/ = 16) { return 0; }

    // Tree and look-ups; a null start node means the root.
    virtual ISceneNode* getRootSceneNode() = 0;
    virtual ISceneNode* getSceneNodeFromId(s32 /*id*/, ISceneNode* /*start*/ = 0) { return 0; }
    virtual ISceneNode* getSceneNodeFromUID(const c8* /*uid*/, ISceneNode* /*start*/ = 0) { return 0; }
    virtual ISceneNode* getSceneNodeFromName(const c8* /*name*/, ISceneNode* /*start*/ = 0) { return 0; }
    virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE /*type*/, ISceneNode* /*start*/ = 0) { return 0; }
    virtual void getSceneNodesFromType(ESCENE_NODE_TYPE /*type*/, core::array<ISceneNode*>& /*outNodes*/,
                                       ISceneNode* /*start*/ = 0) {}
    virtual ICameraSceneNode* getActiveCamera() = 0;
    virtual void setActiveCamera(ICameraSceneNode* camera) = 0;

    // Frame.
    virtual void setShadowColor(video::SColor /*color*/ = video::SColor(150, 0, 0, 0)) {}
    virtual video::SColor getShadowColor() const { return video::SColor(); }
    //! 1 when the node was taken into the pass's list, 0 when refused.
    virtual u32 registerNodeForRendering(ISceneNode* node, E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC) = 0;
    virtual void drawAll() {}
    //! Advances the scene time by time milliseconds, or takes the engine
    //! clock for -123456.0, and animates the tree (only time when timeOnly).
    virtual void update(f32 /*time*/, bool /*timeOnly*/ = false) {}
    virtual void EnableCull() {}
    virtual void DisableCull() {}

    // Animators.
    virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& /*rotationPerSecond*/) { return 0; }
    virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& /*center*/ = core::vector3df(0.f, 0.f, 0.f),
                                                        f32 /*radius*/ = 100.f, f32 /*speed*/ = 0.001f,
                                                        const core::vector3df& /*direction*/ = core::vector3df(0.f, 1.f,
                                                                                                           0.f)) { return 0; }
    virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& /*startPoint*/,
                                                          const core::vector3df& /*endPoint*/, u32 /*timeForWay*/,
                                                          bool /*loop*/ = false) { return 0; }
    virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& /*textures*/,
                                                      s32 /*timePerFrame*/, bool /*loop*/ = true) { return 0; }
    virtual ISceneNodeAnimator* createDeleteAnimator(u32 /*timeMs*/) { return 0; }
    virtual ISceneNodeAnimator* createCollisionResponseAnimator(
        ITriangleSelector* /*world*/, ISceneNode* /*sceneNode*/,
        const core::vector3df& /*ellipsoidRadius*/ = core::vector3df(30, 60, 30),
        const core::vector3df& /*gravityPerSecond*/ = core::vector3df(0, -10.0f, 0),
        const core::vector3df& /*ellipsoidTranslation*/ = core::vector3df(0, 0, 0), f32 /*slidingValue*/ = 0.0005f) { return 0; }
    virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 /*startTime*/, const core::array<core::vector3df>& /*points*/,
                                                           f32 /*speed*/ = 1.0f, f32 /*tightness*/ = 0.5f) { return 0; }

    // Triangle selectors (count 1, the caller's).
    virtual ITriangleSelector* createTriangleSelector(IMesh* /*mesh*/, ISceneNode* /*node*/) { return 0; }
    virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* /*node*/) { return 0; }
    virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* /*mesh*/, ISceneNode* /*node*/,
                                                             s32 /*minimalPolysPerNode*/ = 32) { return 0; }
    virtual IMetaTriangleSelector* createMetaTriangleSelector() { return 0; }
    virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* /*node*/, s32 /*LOD*/ = 0) { return 0; }

    //! Grabbed; asked before every loader added earlier.
    virtual void addExternalMeshLoader(IMeshLoader* /*externalLoader*/) {}
    virtual ISceneCollisionManager* getSceneCollisionManager() { return 0; }
    virtual IMeshManipulator* getMeshManipulator() { return 0; }
    //! The node is removed and dropped after the next drawAll.
    virtual void addToDeletionQueue(ISceneNode* /*node*/) {}
    //! Offers an input event to the active camera; its answer is returned.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    //! Removes every node; no camera stays active.
    virtual void clear() {}
    virtual io::IAttributes* getParameters() { return 0; }
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
    //! Returns the previous pass.
    virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS /*pass*/) { return ESNRP_NONE; }

    // Factories.
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() { return 0; }
    virtual void registerSceneNodeFactory(ISceneNodeFactory* /*factoryToAdd*/) {}
    virtual u32 getRegisteredSceneNodeFactoryCount() const { return 0; }
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 /*index*/) { return 0; }
    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() { return 0; }
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* /*factoryToAdd*/) {}
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const { return 0; }
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 /*index*/) { return 0; }
    virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE /*type*/) { return 0; }
    virtual ISceneNode* addSceneNode(const char* /*sceneNodeTypeName*/, ISceneNode* /*parent*/ = 0) { return 0; }
    //! A new manager over the same services (count 1), with a copy of the
    //! tree when asked.
    virtual ISceneManager* createNewSceneManager(bool /*cloneContent*/ = false) { return 0; }

    // Scene files.
    virtual bool saveScene(const c8* /*filename*/, ISceneUserDataSerializer* /*userDataSerializer*/ = 0) { return false; }
    virtual bool saveScene(io::IWriteFile* /*file*/, ISceneUserDataSerializer* /*userDataSerializer*/ = 0) { return false; }
    virtual bool loadScene(const c8* /*filename*/, ISceneUserDataSerializer* /*userDataSerializer*/ = 0) { return false; }
    virtual bool loadScene(io::IReadFile* /*file*/, ISceneUserDataSerializer* /*userDataSerializer*/ = 0) { return false; }
    virtual IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE /*type*/) { return 0; }

    virtual void setAmbientLight(const video::SColorf& /*ambientColor*/) {}
    virtual const video::SColorf& getAmbientLight() const { static const video::SColorf none(0.f, 0.f, 0.f, 0.f); return none; }
    //! True when the node is outside the active camera's view by its own
    //! culling type (never while culling is disabled).
    virtual bool isCulled(const ISceneNode* /*node*/) { return false; }
    //! The same for a world box, also while culling is disabled.
    virtual bool isCulled(core::aabbox3d<f32>& /*box*/, E_CULLING_TYPE /*type*/) { return false; }
};

} // namespace scene
} // namespace irr

#endif

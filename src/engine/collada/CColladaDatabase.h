#ifndef VELMORA_C_COLLADA_DATABASE_H
#define VELMORA_C_COLLADA_DATABASE_H

#include "CColladaFactory.h"
#include "SColladaRecords.h"
#include "irrTypes.h"

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace scene
{
class CColladaModularSkinnedMesh;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene

namespace collada
{

class CAnimationTrack;
class CResFile;
class IAnimationTrackEx;

//! The handle through which everything reads a loaded scene file: the
//! cached file (with a reference of its own) and the factory that builds
//! the file's elements. Copied and destroyed freely.
class CColladaDatabase
{
public:
    //! file = the cache's load(name).
    CColladaDatabase(const char* name, CColladaFactory* factory);
    //! file = the cache's load(file, inPlace).
    CColladaDatabase(io::IReadFile* file, bool inPlace, CColladaFactory* factory);
    CColladaDatabase(io::IReadFile* file, CColladaFactory* factory);
    //! file = the cache's get(other's file, name): name relative to the
    //! other file's folder.
    CColladaDatabase(const CColladaDatabase* other, const char* name, CColladaFactory* factory);
    //! A handle over a file already had; a reference is taken when the
    //! file's count is positive.
    CColladaDatabase(CResFile* file, CColladaFactory* factory);
    CColladaDatabase(const CColladaDatabase& other);
    CColladaDatabase& operator=(const CColladaDatabase& other);
    //! Gives back the reference; a file then held by the cache alone is
    //! unloaded when the cache's automatic unloading is on.
    ~CColladaDatabase();

    CResFile* getResFile() const { return File; }
    CColladaFactory* getFactory() const { return Factory; }
    //! The file's root object; null without a file.
    SCollada* getCollada() const;

    // Plain accessors: index i is not checked.
    const char* getVersion() const;
    SLibraryAnimationClips* getAnimationClipLibrary() const;
    res::vector<SInstance>* getScene() const;
    SAnimation* getAnimation(int i) const;
    SAnimationClip* getAnimationClip(int i) const;
    SCamera* getCamera(int i) const;
    SLight* getLight(int i) const;
    SImage* getImage(int i) const;
    SEffect* getEffect(int i) const;
    SMaterial* getMaterial(int i) const;
    SGeometry* getGeometry(int i) const;
    SController* getController(int i) const;
    SForce* getForce(int i) const;
    SEmitter* getEmitter(int i) const;
    SVisualScene* getVisualScene(int i) const;

    // Look-ups by id: the first record in library order, else null.
    SAnimation* getAnimation(const char* id) const;
    SAnimationClip* getAnimationClip(const char* name) const;
    SCamera* getCamera(const char* id) const;
    SLight* getLight(const char* id) const;
    SImage* getImage(const char* id) const;
    SEffect* getEffect(const char* id) const;
    SMaterial* getMaterial(const char* id) const;
    SGeometry* getGeometry(const char* id) const;
    SController* getController(const char* id) const;
    SForce* getForce(const char* id) const;
    SEmitter* getEmitter(const char* id) const;
    SVisualScene* getVisualScene(const char* id) const;

    //! A material of another file, named relative to this file's folder.
    SMaterial* getMaterial(const char* file, const char* id) const;
    //! The node of that UID in the first visual scene, depth first.
    SNode* getNode(const char* uid) const;
    //! The same over the subtree of start, start included.
    SNode* getNode(const char* uid, SNode& start) const;

    //! The first animation whose channel targets target with a matching
    //! type: 1-4 match each other, 5 and 9 match each other, any other type
    //! must be equal together with the sub-index.
    SAnimation* getAnimation(const char* target, SChannel::Type type, unsigned char subIndex) const;
    SAnimation* getBlendableAnimation(const SChannel* channel) const;
    SAnimation* getBlendableAnimation(const SAnimation* animation) const;

    //! Library bits of find, searched in this order.
    enum E_FIND_KIND
    {
        EFK_ANIMATION = 1 << 0,
        EFK_ANIMATION_CLIP = 1 << 1,
        EFK_IMAGE = 1 << 2,
        EFK_EFFECT = 1 << 3,
        EFK_MATERIAL = 1 << 4,
        EFK_GEOMETRY = 1 << 5,
        EFK_CONTROLLER = 1 << 6,
        EFK_VISUAL_SCENE = 1 << 7
    };
    //! Searches the libraries whose bits are set in kinds; on a hit kinds
    //! becomes the single bit of the library where it was found.
    void* find(const char* id, u32& kinds) const;

    //! The address of the value a channel of that type animates when no
    //! animation drives it: 1 with *out set, else 0.
    int getDefaultValue(const char* target, SChannel::Type type, void** out, int subIndex) const;
    int getDefaultValue(const SChannel* channel, void** out) const;
    int getDefaultValue(const SAnimation* animation, void** out) const;

    //! A new track (reference count 1) of the class of the animation's
    //! channel type; null for types without a class and for null (the id
    //! form: when no animation has that id).
    CAnimationTrack* constructAnimation(SAnimation* animation);
    CAnimationTrack* constructAnimation(int i);
    CAnimationTrack* constructAnimation(const char* id);

    //! The shared evaluator of the animation's (channel's) type; null for
    //! types without one and for null.
    static IAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation);
    static IAnimationTrackEx* getAnimationTrackEx(const SChannel* channel);

    // Scene construction. root is the registry part of the scene's root, or
    // null; elements built for it are appended to its lists.

    //! The whole scene under a new root (null without a file).
    CRootSceneNode* constructScene();
    //! The same, with the file's animator added to the root when asked.
    CRootSceneNode* constructScene(bool withAnimator);
    //! The file's animator; null when there is nothing to animate.
    scene::ISceneNodeAnimator* constructAnimator();
    //! A group node named after the visual scene with its node trees.
    scene::ISceneNode* constructVisualScene(SVisualScene* scene, IRootSceneNode* root);
    scene::ISceneNode* constructVisualScene(int i, IRootSceneNode* root);
    scene::ISceneNode* constructVisualScene(const char* id, IRootSceneNode* root);
    //! The node tree of one file node.
    scene::ISceneNode* constructNode(SNode* node, IRootSceneNode* root);
    //! A new root with the node tree of one file node under it, without the
    //! finishing steps of constructScene.
    CRootSceneNode* constructNode(SNode* node);
    CRootSceneNode* constructNode(const char* uid);
    CCameraSceneNode* constructCamera(SCamera* camera, IRootSceneNode* root);
    CCameraSceneNode* constructCamera(int i, IRootSceneNode* root);
    CCameraSceneNode* constructCamera(const char* id, IRootSceneNode* root);
    //! Does nothing: null.
    CCameraSceneNode* constructCamera(SInstanceCamera* instance, IRootSceneNode* root);
    CLightSceneNode* constructLight(SLight* light, IRootSceneNode* root);
    CLightSceneNode* constructLight(int i, IRootSceneNode* root);
    CLightSceneNode* constructLight(const char* id, IRootSceneNode* root);
    //! A gravity, wind or deflector node by the force's type; null for others.
    particle_system::CForceSceneNode* constructForce(SForce* force, IRootSceneNode* root);
    particle_system::CForceSceneNode* constructForce(int i, IRootSceneNode* root);
    particle_system::CForceSceneNode* constructForce(const char* id, IRootSceneNode* root);
    particle_system::CForceSceneNode* constructForce(SInstanceForce* instance, IRootSceneNode* root);

    //! A material made and prepared by the factory. A record of another
    //! cached file is made over that file, whose textures it shows.
    CMaterial* constructMaterial(SMaterial* material, IRootSceneNode* root);
    CMaterial* constructMaterial(int i, IRootSceneNode* root);
    CMaterial* constructMaterial(const char* id, IRootSceneNode* root);
    //! A new image object (count 1) of an image record.
    CImage* constructImage(SImage* image, IRootSceneNode* root);
    CImage* constructImage(int i, IRootSceneNode* root);
    CImage* constructImage(const char* id, IRootSceneNode* root);
    //! The static mesh of a geometry.
    scene::IColladaMesh* constructGeometry(SGeometry* geometry, IRootSceneNode* root);
    scene::IColladaMesh* constructGeometry(int i, IRootSceneNode* root);
    scene::IColladaMesh* constructGeometry(const char* id, IRootSceneNode* root);
    //! A geometry of another file (named relative to this file's folder),
    //! built with the default factory.
    scene::IColladaMesh* constructGeometry(const char* file, const char* id, IRootSceneNode* root);
    //! The mesh of a geometry instance with its material bindings.
    scene::IColladaMesh* constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root);
    //! The mesh of a controller by its type: a skin (added to the root's
    //! skins), a morph (added to the root's morphs, which holds a reference
    //! on it) or a modular skin; null for any other type.
    scene::IColladaMesh* constructController(SController* controller, IRootSceneNode* root);
    scene::IColladaMesh* constructController(int i, IRootSceneNode* root);
    scene::IColladaMesh* constructController(const char* id, IRootSceneNode* root);
    //! The controller named by the instance's url, its buffers bound to the
    //! instance's materials of this file.
    scene::IColladaMesh* constructController(SInstanceController* instance, IRootSceneNode* root);
    scene::CColladaSkinnedMesh* constructSkin(SController* controller, IRootSceneNode* root);
    scene::CColladaSkinnedMesh* constructSkin(int i, IRootSceneNode* root);
    scene::CColladaSkinnedMesh* constructSkin(const char* id, IRootSceneNode* root);
    CColladaMorphingMesh* constructMorph(SController* controller, IRootSceneNode* root);
    CColladaMorphingMesh* constructMorph(int i, IRootSceneNode* root);
    CColladaMorphingMesh* constructMorph(const char* id, IRootSceneNode* root);
    //! A modular skin (kept in no list of the root); its modules are built
    //! from its instances.
    scene::CColladaModularSkinnedMesh* constructModularSkin(SController* controller, IRootSceneNode* root);
    scene::CColladaModularSkinnedMesh* constructModularSkin(int i, IRootSceneNode* root);
    scene::CColladaModularSkinnedMesh* constructModularSkin(const char* id, IRootSceneNode* root);
    //! A particle-system node of an emitter.
    CParticleSystemSceneNode* constructEmitter(SEmitter* emitter, res::vector<res::String>* strings,
                                               IRootSceneNode* root);
    //! The same for an emitter instance, with the materials of its bindings.
    CParticleSystemSceneNode* constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root);

    // Static entries: load the file through the cache, build with a
    // temporary handle while automatic unloading is off, and restore it.
    static CRootSceneNode* constructScene(const char* name, bool withAnimator, CColladaFactory* factory);
    static CRootSceneNode* constructScene(const char* name, CColladaFactory* factory);
    static CRootSceneNode* constructScene(io::IReadFile* file, bool withAnimator, bool inPlace,
                                          CColladaFactory* factory);
    static CRootSceneNode* constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory);
    static scene::ISceneNodeAnimator* constructAnimator(const char* name, CColladaFactory* factory);
    static scene::ISceneNodeAnimator* constructAnimator(io::IReadFile* file, bool inPlace, CColladaFactory* factory);
    static scene::ISceneNodeAnimator* constructAnimator(io::IReadFile* file, CColladaFactory* factory);
    static CRootSceneNode* constructNode(const char* name, const char* uid, CColladaFactory* factory);
    static CRootSceneNode* constructNode(io::IReadFile* file, const char* uid, bool inPlace,
                                         CColladaFactory* factory);
    static CRootSceneNode* constructNode(io::IReadFile* file, const char* uid, CColladaFactory* factory);

    //! The id a url names: its text from the second character on ("" for
    //! an empty or null url).
    static const char* urlId(const res::String& url)
    {
        const char* text = url.c_str();
        return text && *text ? text + 1 : "";
    }

    //! The factory with the default behaviour.
    static CColladaFactory DefaultFactory;
    //! When true, a file node with exactly one instance gets no node of its own.
    static bool OptimizeSceneNodes;
    //! 1: a file of another version is refused.
    static int VersionCheckBehavior;
    static void setVersionCheckBehavior(int behavior) { VersionCheckBehavior = behavior; }
    //! Default values of the texture-offset channels.
    static f32 DefaultOffsetU;
    static f32 DefaultOffsetV;

private:
    //! The element of a controller, geometry or emitter instance; null while
    //! the meshes and particle systems are not built.
    scene::ISceneNode* constructInstance(SInstance& instance, SNode* node, IRootSceneNode* root);
    //! Entry j of the mesh's material bindings becomes this file's material
    //! at binding j's index.
    void bindMaterials(scene::IColladaMesh* mesh, const res::vector<SInstanceMaterial>& materials);

    void take();
    void release();
    //! The cache's load of a name or an open file; null without a cache.
    static CResFile* loadNamed(const char* name);
    static CResFile* loadOpen(io::IReadFile* file, bool inPlace);

    CResFile* File;
    CColladaFactory* Factory;
};

} // namespace collada
} // namespace irr

#endif

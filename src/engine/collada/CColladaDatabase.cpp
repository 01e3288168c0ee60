/*
 * Gives access to one cached scene file and to the records inside it. A handle with a file counts
 * as one reference on it: the constructors end in take(), and release() gives the reference back
 * and may have the cache unload the file. On top of this sit linear searches by id, the matching
 * of animations to channels, and the default values of channels. Records are returned as pointers
 * into the loaded file, so they are valid only while something keeps that file loaded.
 */
#include "CColladaDatabase.h"

#include <cstring>

#include "CResFile.h"
#include "CResFileManager.h"
#include "AnimationTracks.h"

namespace irr
{
namespace collada
{

CColladaFactory CColladaDatabase::DefaultFactory;
bool CColladaDatabase::OptimizeSceneNodes = false;
int CColladaDatabase::VersionCheckBehavior = 0;
// getDefaultValue hands out the addresses of these two, so a write through such a pointer changes
// the default for every handle.
f32 CColladaDatabase::DefaultOffsetU = 0.0f;
f32 CColladaDatabase::DefaultOffsetV = 0.0f;

namespace
{

//! Ids are compared byte for byte; a record without an id matches nothing.
bool sameId(const res::String& id, const char* wanted)
{
    const char* text = id.c_str();
    return text && wanted && std::strcmp(text, wanted) == 0;
}

// Scans the library from the start on each call; there is no index, so callers that need a record
// often should keep the pointer.
template <class T>
T* findById(const res::vector<T>& library, const char* id)
{
    for (T& record : library)
        if (sameId(record.id, id))
            return &record;
    return 0;
}

// Clips are matched by their name field, which is why they do not go through findById.
SAnimationClip* findClip(const SLibraryAnimationClips& clips, const char* name)
{
    for (SAnimationClip& clip : clips)
        if (sameId(clip.name, name))
            return &clip;
    return 0;
}

// Plain pointer arithmetic: the caller must keep i between 0 and count - 1.
template <class T>
T* at(const res::vector<T>& library, int i)
{
    return library.data.get() + i;
}

// A node is tested before its children, and the whole subtree of one child before the next child,
// so of two nodes with the same uid the one met first on this path wins.
SNode* findNode(const char* uid, SNode& node)
{
    if (sameId(node.uid, uid))
        return &node;
    for (SNode& child : node.children)
        if (SNode* found = findNode(uid, child))
            return found;
    return 0;
}

//! Position types 1-4 match each other, rotation types 5 and 9 too; any
//! other type is matched exactly together with the sub-index.
bool blendable(const SChannel& channel, s32 type, u8 subIndex)
{
    // A wanted type 3 accepts a channel of type 1 whatever its sub-index, while a wanted type 10
    // with sub-index 0 refuses a channel of type 10 with sub-index 1.
    const s32 t = channel.type;
    if (type >= SChannel::ECHT_POSITION && type <= SChannel::ECHT_POSITION_Z)
        return t >= SChannel::ECHT_POSITION && t <= SChannel::ECHT_POSITION_Z;
    if (type == SChannel::ECHT_ROTATION || type == SChannel::ECHT_ROTATION_ANGLE)
        return t == SChannel::ECHT_ROTATION || t == SChannel::ECHT_ROTATION_ANGLE;
    return t == type && channel.subIndex == subIndex;
}

// The first channel stands for the whole animation in the matching and default look-ups. A null
// animation or one without channels gives null, which the callers turn into an empty result.
const SChannel* firstChannel(const SAnimation* animation)
{
    return animation && animation->channels.count > 0 ? &animation->channels[0] : 0;
}

} // namespace

// ------------------------------------------------------------- lifetime

CColladaDatabase::CColladaDatabase(const char* name, CColladaFactory* factory)
    : File(loadNamed(name)), Factory(factory)
{
    // The load only supplies the pointer; the reference that belongs to this handle is counted
    // here.
    take();
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, bool inPlace, CColladaFactory* factory)
    : File(loadOpen(file, inPlace)), Factory(factory)
{
    take();
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, CColladaFactory* factory)
    : File(loadOpen(file, false)), Factory(factory)
{
    take();
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase* other, const char* name, CColladaFactory* factory)
    : File(0), Factory(factory)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    // If there is no cache, or the other handle has no file, File stays null and this handle is
    // empty.
    if (cache && other && other->File)
        File = cache->get(other->File, name, true);
    take();
}

CColladaDatabase::CColladaDatabase(CResFile* file, CColladaFactory* factory) : File(file), Factory(factory)
{
    take();
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other) : File(other.File), Factory(other.Factory)
{
    // The copy takes a reference of its own, so the two handles can be destroyed in either order.
    take();
}

CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other)
{
    if (this != &other)
    {
        // The new file is grabbed before the old one is released, so a file shared by both handles
        // never dips in count: the cache and two handles make 3, the grab makes 4, and release
        // brings it back to 3.
        CResFile* next = other.File;
        if (next && next->getReferenceCount() > 0)
            next->grab();
        else
            next = 0;
        release();
        File = next;
    }
    // The factory is not reference counted; only its address is copied, so it must outlive the
    // handles that use it.
    Factory = other.Factory;
    return *this;
}

CColladaDatabase::~CColladaDatabase() { release(); }

// Called from the initialiser list before File is set, so it is static and uses nothing of the
// handle.
CResFile* CColladaDatabase::loadNamed(const char* name)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    return cache ? cache->load(name, false) : 0;
}

CResFile* CColladaDatabase::loadOpen(io::IReadFile* file, bool inPlace)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    return cache && file ? cache->load(file, false, 0, inPlace) : 0;
}

void CColladaDatabase::take()
{
    // A file whose count is not positive is treated like no file at all, and the handle becomes
    // empty.
    if (File && File->getReferenceCount() > 0)
        File->grab();
    else
        File = 0;
}

void CColladaDatabase::release()
{
    // File is cleared first, so the handle no longer points at the file while it is dropped or
    // unloaded, and a second call does nothing.
    CResFile* file = File;
    File = 0;
    if (!file || file->getReferenceCount() <= 0)
        return;
    // The count has to be read before the drop, because with a count of 1 the drop destroys the
    // file and it must not be touched afterwards.
    const s32 before = file->getReferenceCount();
    file->drop();
    // Before the drop 2: now held by the cache alone (unless a forced unload
    // took it out of the cache, in which case the entry is another file's).
    CResFileManager* cache = CResFileManager::s_Inst;
    if (before == 2 && cache && cache->getAutoUnload())
        cache->unloadOwnEntry(file);
}

// ------------------------------------------------------------ accessors

SCollada* CColladaDatabase::getCollada() const { return File ? File->getRoot() : 0; }

// These accessors use the root without testing it, so the handle must hold a file. The look-ups by
// id further down return null in that case instead.
const char* CColladaDatabase::getVersion() const { return getCollada()->version.c_str(); }
SLibraryAnimationClips* CColladaDatabase::getAnimationClipLibrary() const { return &getCollada()->clips; }
res::vector<SInstance>* CColladaDatabase::getScene() const { return &getCollada()->scene; }
SAnimation* CColladaDatabase::getAnimation(int i) const { return at(getCollada()->animations, i); }
SAnimationClip* CColladaDatabase::getAnimationClip(int i) const { return at(getCollada()->clips, i); }
SCamera* CColladaDatabase::getCamera(int i) const { return at(getCollada()->cameras, i); }
SLight* CColladaDatabase::getLight(int i) const { return at(getCollada()->lights, i); }
SImage* CColladaDatabase::getImage(int i) const { return at(getCollada()->images, i); }
SEffect* CColladaDatabase::getEffect(int i) const { return at(getCollada()->effects, i); }
SMaterial* CColladaDatabase::getMaterial(int i) const { return at(getCollada()->materials, i); }
SGeometry* CColladaDatabase::getGeometry(int i) const { return at(getCollada()->geometries, i); }
SController* CColladaDatabase::getController(int i) const { return at(getCollada()->controllers, i); }
SForce* CColladaDatabase::getForce(int i) const { return at(getCollada()->forces, i); }
SEmitter* CColladaDatabase::getEmitter(int i) const { return at(getCollada()->emitters, i); }
SVisualScene* CColladaDatabase::getVisualScene(int i) const { return at(getCollada()->visualScenes, i); }

// ------------------------------------------------------------- look-ups

#define VELMORA_FIND_BY_ID(T, getter, library)                  \
    T* CColladaDatabase::getter(const char* id) const           \
    {                                                           \
        SCollada* root = getCollada();                          \
        return root ? findById(root->library, id) : 0;          \
    }

// Each line defines one look-up; the last argument is the member of SCollada that is searched. A
// handle without a file gives null.
VELMORA_FIND_BY_ID(SAnimation, getAnimation, animations)
VELMORA_FIND_BY_ID(SCamera, getCamera, cameras)
VELMORA_FIND_BY_ID(SLight, getLight, lights)
VELMORA_FIND_BY_ID(SImage, getImage, images)
VELMORA_FIND_BY_ID(SEffect, getEffect, effects)
VELMORA_FIND_BY_ID(SMaterial, getMaterial, materials)
VELMORA_FIND_BY_ID(SGeometry, getGeometry, geometries)
VELMORA_FIND_BY_ID(SController, getController, controllers)
VELMORA_FIND_BY_ID(SForce, getForce, forces)
VELMORA_FIND_BY_ID(SEmitter, getEmitter, emitters)
VELMORA_FIND_BY_ID(SVisualScene, getVisualScene, visualScenes)

#undef VELMORA_FIND_BY_ID

SAnimationClip* CColladaDatabase::getAnimationClip(const char* name) const
{
    SCollada* root = getCollada();
    return root ? findClip(root->clips, name) : 0;
}

SMaterial* CColladaDatabase::getMaterial(const char* file, const char* id) const
{
    CResFileManager* cache = CResFileManager::s_Inst;
    if (!cache || !File)
        return 0;
    CResFile* other = cache->get(File, file, true);
    if (!other)
        return 0;
    // The other file stays cached when the temporary handle lets it go.
    CResFileManager::SAutoUnloadOff off(cache);
    // Declared after off and therefore destroyed before it: the handle gives back its reference
    // while automatic unloading is still off, so the returned record is not unloaded along with
    // it.
    CColladaDatabase handle(other, &DefaultFactory);
    return handle.getMaterial(id);
}

SNode* CColladaDatabase::getNode(const char* uid) const
{
    SCollada* root = getCollada();
    if (!root || root->visualScenes.count <= 0)
        return 0;
    for (SNode& node : root->visualScenes[0].nodes)
        if (SNode* found = findNode(uid, node))
            return found;
    return 0;
}

SNode* CColladaDatabase::getNode(const char* uid, SNode& start) const { return findNode(uid, start); }

SAnimation* CColladaDatabase::getAnimation(const char* target, SChannel::Type type, unsigned char subIndex) const
{
    SCollada* root = getCollada();
    if (!root)
        return 0;
    for (SAnimation& a : root->animations)
    {
        // Animations without a channel give null here and are passed over.
        const SChannel* c = firstChannel(&a);
        if (c && sameId(c->target, target) && blendable(*c, type, subIndex))
            return &a;
    }
    return 0;
}

SAnimation* CColladaDatabase::getBlendableAnimation(const SChannel* channel) const
{
    if (!channel)
        return 0;
    // Only the target, type and sub-index are used, so the channel may come from another file; the
    // search then finds its counterpart in this one.
    return getAnimation(channel->target.c_str(), static_cast<SChannel::Type>(channel->type), channel->subIndex);
}

SAnimation* CColladaDatabase::getBlendableAnimation(const SAnimation* animation) const
{
    return getBlendableAnimation(firstChannel(animation));
}

// kinds is both input and output, and tells the caller which record type to cast the result to.
// With kinds 5 (animations and images), an id found only among the images leaves kinds at 4; an id
// present in both returns the animation and leaves 1. On a miss kinds keeps its value.
void* CColladaDatabase::find(const char* id, u32& kinds) const
{
    SCollada* root = getCollada();
    if (!root || !kinds)
        return 0;
    void* found = 0;
    u32 bit = 0;
    if (!found && (kinds & EFK_ANIMATION))
        found = findById(root->animations, id), bit = EFK_ANIMATION;
    if (!found && (kinds & EFK_ANIMATION_CLIP))
        found = findClip(root->clips, id), bit = EFK_ANIMATION_CLIP;
    if (!found && (kinds & EFK_IMAGE))
        found = findById(root->images, id), bit = EFK_IMAGE;
    if (!found && (kinds & EFK_EFFECT))
        found = findById(root->effects, id), bit = EFK_EFFECT;
    if (!found && (kinds & EFK_MATERIAL))
        found = findById(root->materials, id), bit = EFK_MATERIAL;
    if (!found && (kinds & EFK_GEOMETRY))
        found = findById(root->geometries, id), bit = EFK_GEOMETRY;
    if (!found && (kinds & EFK_CONTROLLER))
        found = findById(root->controllers, id), bit = EFK_CONTROLLER;
    if (!found && (kinds & EFK_VISUAL_SCENE))
        found = findById(root->visualScenes, id), bit = EFK_VISUAL_SCENE;
    if (found)
        kinds = bit;
    return found;
}

// Gives the address of the value inside the file's record, not a copy. Several failing paths
// return 0 without writing to out, so the caller must test the result before using the pointer.
int CColladaDatabase::getDefaultValue(const char* target, SChannel::Type type, void** out, int subIndex) const
{
    const s32 t = type;
    // For these types target is the uid of a node, looked up in the first visual scene; the types
    // in the switch read it as another kind of id or ignore it.
    if (t == 0 || (t >= 1 && t <= 5) || (t >= 9 && t <= 13))
    {
        SNode* node = getNode(target);
        if (!node)
            return 0;
        // Type 0 has no value to point at, so it fails even though the node exists.
        if (t == 0)
        {
            *out = 0;
            return 0;
        }
        // Types 1 to 4 all get the start of the position, and 5 and 9 the rotation. Scale differs
        // by axis: 10 and 11 point at X, 12 at Y and 13 at Z.
        if (t <= 4)
            *out = &node->position;
        else if (t == 5 || t == 9)
            *out = &node->rotation;
        else if (t == 10 || t == 11)
            *out = &node->scale.X;
        else if (t == 12)
            *out = &node->scale.Y;
        else
            *out = &node->scale.Z;
        return 1;
    }
    switch (t)
    {
    // The two texture offsets do not look at target, so they succeed for any name and even without
    // a file.
    case SChannel::ECHT_TEXTURE_OFFSET_U:
        *out = &DefaultOffsetU;
        return 1;
    case SChannel::ECHT_TEXTURE_OFFSET_V:
        *out = &DefaultOffsetV;
        return 1;
    case SChannel::ECHT_MORPH_WEIGHT:
    {
        // Here target names a controller, and its type is tested before morph() reads it as a
        // morph.
        SController* c = getController(target);
        if (!c || c->type != ECT_MORPH)
            return 0;
        // The weight of a morph target the controller does not have: none.
        res::vector<f32>& weights = c->morph()->weights;
        // With three weights the sub-indices 0 to 2 are accepted; 3 or -1 returns 0.
        if (subIndex < 0 || subIndex >= weights.count)
            return 0;
        *out = &weights[subIndex];
        return 1;
    }
    case SChannel::ECHT_LIGHT_COLOR:
    {
        SLight* light = getLight(target);
        if (!light)
            return 0;
        *out = &light->color;
        return 1;
    }
    case SChannel::ECHT_DIFFUSE_COLOR:
    case SChannel::ECHT_AMBIENT_COLOR:
    {
        SEffect* effect = getEffect(target);
        if (!effect)
            return 0;
        const SEffectChannel& channel = t == SChannel::ECHT_DIFFUSE_COLOR ? effect->diffuse : effect->ambient;
        // Only a channel of type 0 that has a value offers a colour to point at; any other counts
        // as having no default.
        if (channel.type != 0 || !channel.value)
            return 0;
        *out = channel.value.get();
        return 1;
    }
    case SChannel::ECHT_TRANSPARENCY:
    {
        SEffect* effect = getEffect(target);
        if (!effect)
            return 0;
        *out = &effect->transparency;
        return 1;
    }
    // Types without a default clear out as well as returning 0.
    default:
        *out = 0;
        return 0;
    }
}

int CColladaDatabase::getDefaultValue(const SChannel* channel, void** out) const
{
    // A null channel, which the animation form below passes on for an animation without channels,
    // leaves out untouched.
    if (!channel)
        return 0;
    return getDefaultValue(channel->target.c_str(), static_cast<SChannel::Type>(channel->type), out,
                           channel->subIndex);
}

int CColladaDatabase::getDefaultValue(const SAnimation* animation, void** out) const
{
    return getDefaultValue(firstChannel(animation), out);
}

IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SChannel* channel)
{
    // The evaluator depends on the channel type alone, so no handle or loaded file is needed, and
    // channels of one type share it.
    return channel ? animation_track::getEvaluator(channel->type) : 0;
}

IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SAnimation* animation)
{
    return getAnimationTrackEx(firstChannel(animation));
}

} // namespace collada
} // namespace irr

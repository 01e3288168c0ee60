/*
 * Loads scene files once each, keyed by absolute path, and makes their blobs ready for use. Both
 * loading forms of get look in the cache, build a CResFile and pass it to admit, which caches it
 * and runs postLoadProcess: validation, version check, turning indices into references, then
 * textures. A failure at any of these checks takes the entry out again. The cache owns one
 * reference per file, and the unload methods compare the count with that to see whether someone
 * else still uses it. get returns the cache's pointer without adding a reference.
 */
#include "CResFileManager.h"

#include "CColladaDatabase.h"
#include "CResFile.h"
#include "AnimationTracks.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "SColladaRecords.h"
#include "SceneFileValidation.h"
#include "irrMemHint.h"
#include "os.h"

#include <cstring>

namespace irr
{
namespace collada
{

// Set by the constructor and cleared by the destructor; CResFile reads it to reach the driver and
// the unloading setting, and copes with null.
CResFileManager* CResFileManager::s_Inst = 0;

namespace
{
const char* const ExpectedVersion = "0,0,0,233";

//! Restores the working folder on every way out.
class SWorkingFolderGuard
{
public:
    explicit SWorkingFolderGuard(io::IFileSystem* fs) : FileSystem(fs), Saved(fs->getWorkingDirectory()) {}
    ~SWorkingFolderGuard() { FileSystem->changeWorkingDirectoryTo(Saved.c_str()); }

private:
    io::IFileSystem* FileSystem;
    // A string of its own, so the saved path stays good while the working folder changes.
    core::stringc Saved;
};

//! Remembers the printer's level and sets it to errors only while textures
//! are looked for.
class SLogLevelGuard
{
public:
    // A failed lookup is normal here, because obtainTexture tries several places in turn; only
    // real errors should reach the log meanwhile.
    SLogLevelGuard() : Saved(os::Printer::getLogLevel()) { os::Printer::setLogLevel(ELL_ERROR); }
    ~SLogLevelGuard() { os::Printer::setLogLevel(Saved); }

private:
    ELOG_LEVEL Saved;
};

void refuse(const CResFile* file, const char* check)
{
    core::stringc message("Invalid scene database file: ");
    message += check;
    os::Printer::log(message.c_str(), file->getName().c_str(), ELL_ERROR);
}

//! Every texture slot of a file in table order: a still image's word, then
//! each frame word of an image list, with the name to obtain it from.
template <class Visit>
void forEachTextureSlot(SCollada* root, Visit visit)
{
    // The visitor gets a name and a function that stores a handle in the record. This order fixes
    // the slot numbers, so changing it changes which handle each image gets.
    for (SImage& image : root->images)
    {
        if (!image.animated)
        {
            visit(image.fileName.c_str(), [&image](u32 handle) { image.setTexture(handle); });
            continue;
        }
        SAnimation& a = image.imageList->animation;
        const s32 frames = a.sources[0].count;
        if (frames <= 0)
            continue;
        // sources[0] gives the frame count, sources[1] the handle words to fill and sources[2] the
        // matching names. CMaterial reads the first of these words to show an image list.
        u32* words = a.sources[1].as<u32>();
        const res::String* names = a.sources[2].as<res::String>();
        for (s32 j = 0; j < frames; ++j)
        {
            u32* word = &words[j];
            visit(names[j].c_str(), [word](u32 handle) { *word = handle; });
        }
    }
}

// Replaces the index stored in a slot by a reference into the array at first: 2 becomes first + 2,
// and -1 becomes null where none is allowed. The index is not range-checked here, and a second run
// would take a reference for an index, so each slot must pass through exactly once.
template <class T>
void pointAt(res::ptr<T>& slot, T* first, bool allowNone)
{
    const s32 i = slot.raw();
    slot.set(allowNone && i == -1 ? 0 : first + i);
}

void fixSamplerSources(SSampler& sampler, SSource* sources, bool optional)
{
    pointAt(sampler.keyTimes, sources, false);
    pointAt(sampler.keyValues, sources, false);
    if (optional)
        for (res::ptr<SSource>& s : sampler.optionalSources)
            pointAt(s, sources, true);
}

// Turns the indices between records into references. It must run after validateSceneFile and once
// per blob, which postProcessed records.
void fixUp(SCollada* root)
{
    for (SAnimation& a : root->animations)
    {
        const s32 type = a.channels.count > 0 ? a.channels[0].type : 0;
        // The evaluator is kept as a type number, not a pointer; an animation without channels, or
        // of a type that has no evaluator, gets 0.
        a.evaluator = animation_track::getEvaluator(type) ? static_cast<u32>(type) : 0;
        for (SSampler& s : a.samplers)
            fixSamplerSources(s, a.sources.begin(), true);
    }
    for (SImage& image : root->images)
    {
        if (!image.animated)
            continue;
        SAnimation& a = image.imageList->animation;
        // An image list uses just its first sampler, and only the key times and values of that;
        // its optional sources stay as they are.
        if (a.samplers.count >= 1)
            fixSamplerSources(a.samplers[0], a.sources.begin(), false);
    }
    for (SMaterial& m : root->materials)
    {
        pointAt(m.effect, root->effects.begin(), false);
        pointAt(m.image0, root->images.begin(), true);
        pointAt(m.image1, root->images.begin(), true);
    }
    for (SEffect& e : root->effects)
    {
        // Samplers index the surfaces of their own effect, surfaces index the images of the whole
        // file, and texture entries index the effect's samplers. Together these links form the
        // chain that CMaterial follows from an entry to its image.
        for (SSampler2D& s : e.samplers)
            pointAt(s, e.surfaces.begin(), false);
        for (SSurface& s : e.surfaces)
            pointAt(s, root->images.begin(), false);
        SEffectChannel* channels[] = {&e.ambient, &e.diffuse, &e.specular, &e.fourth, &e.transparent};
        // A channel holding a colour has no indices to convert.
        for (SEffectChannel* c : channels)
            if (c->isTexture())
                for (STextureListEntry& entry : *c->textures())
                    pointAt(entry.sampler, e.samplers.begin(), false);
    }
    for (SController& c : root->controllers)
        if (c.type == ECT_MORPH)
            for (res::ptr<SGeometry>& t : c.morph()->targets)
                pointAt(t, root->geometries.begin(), false);
}

} // namespace

// ------------------------------------------------------------- lifetime

CResFileManager::CResFileManager(IrrlichtDevice* device)
    : ReferenceCounter(1), Device(device), AutoUnload(true), Destroying(false)
{
    s_Inst = this;
}

CResFileManager::~CResFileManager()
{
    // The device may already have let its driver go: the files' textures
    // are given back without asking the driver.
    Destroying = true;
    // This gives back only the cache's reference: a file that a database handle still holds lives
    // on after the cache.
    for (CacheMap::Iterator it = Cache.getIterator(); !it.atEnd(); ++it)
        it->getValue()->drop();
    Cache.clear();
    // A destroyed cache must not stay reachable through the global.
    if (s_Inst == this)
        s_Inst = 0;
}

bool CResFileManager::drop()
{
    if (--ReferenceCounter != 0)
        return false;
    // onDelete runs before the destructor, while the cache still has its entries.
    onDelete();
    delete this;
    return true;
}

io::IFileSystem* CResFileManager::getFileSystem() const
{
    // Null during destruction as well, which makes get return null and unload report
    // EUR_NOT_CACHED from then on.
    return Device && !Destroying ? Device->getFileSystem() : 0;
}

video::IVideoDriver* CResFileManager::getVideoDriver() const
{
    return Device && !Destroying ? Device->getVideoDriver() : 0;
}

// Switches automatic unloading off for a scope. Meanwhile releaseTextures gives back references
// but leaves the textures in the driver. Scopes may nest: an inner one saves false and restores
// false, and the outermost brings back the original setting.
CResFileManager::SAutoUnloadOff::SAutoUnloadOff(CResFileManager* cache)
    : Cache(cache), Saved(cache ? cache->AutoUnload : false)
{
    if (Cache)
        Cache->AutoUnload = false;
}

CResFileManager::SAutoUnloadOff::~SAutoUnloadOff()
{
    if (Cache)
        Cache->AutoUnload = Saved;
}

// -------------------------------------------------------------- loading

CResFile* CResFileManager::get(const char* name, bool loadIfMissing)
{
    SAutoUnloadOff off(this);
    io::IFileSystem* fs = getFileSystem();
    if (!name || !fs)
        return 0;
    const core::stringc key = fs->getAbsolutePath(name);
    if (CacheMap::Node* hit = Cache.find(key))
        return hit->getValue();
    if (!loadIfMissing)
        return 0;
    io::IReadFile* opened = fs->createAndOpenFile(name);
    if (!opened)
    {
        os::Printer::print("- Error - File not found   -");
        os::Printer::print(name);
        os::Printer::print("----------------------------");
        return 0;
    }
    // The blob is read inside the constructor and the file is not kept, so it can be dropped
    // before the checks run. admit gets no source, so textures can come only from the driver's
    // lookups by name.
    CResFile* file = new (MEMHINT_NONE) CResFile(key.c_str(), opened, false);
    opened->drop();
    return admit(key, file, 0);
}

CResFile* CResFileManager::load(const char* name, bool flag, LoadCallback)
{
    return flag ? 0 : get(name, true);
}

CResFile* CResFileManager::get(io::IReadFile* file, bool loadIfMissing, bool inPlace)
{
    SAutoUnloadOff off(this);
    io::IFileSystem* fs = getFileSystem();
    if (!file || !fs)
        return 0;
    const core::stringc key = fs->getAbsolutePath(file->getFileName());
    // A hit goes by path alone: the bytes of the file passed in and inPlace are then ignored.
    if (CacheMap::Node* hit = Cache.find(key))
        return hit->getValue();
    if (!loadIfMissing)
        return 0;
    CResFile* loaded = new (MEMHINT_NONE) CResFile(key.c_str(), file, inPlace);
    return admit(key, loaded, file);
}

CResFile* CResFileManager::load(io::IReadFile* file, bool flag, LoadCallback, bool inPlace)
{
    return flag ? 0 : get(file, true, inPlace);
}

CResFile* CResFileManager::get(CResFile* base, const char* name, bool loadIfMissing)
{
    io::IFileSystem* fs = getFileSystem();
    if (!fs || !base)
        return 0;
    // Relative names resolve against the base file's folder: with base /a/b/c, the name d means
    // /a/b/d. The guard reads the file system at once, hence the null test above, and restores the
    // folder after get has returned.
    SWorkingFolderGuard folder(fs);
    fs->changeWorkingDirectoryTo(fs->getFileDir(base->getName()).c_str());
    return get(name, loadIfMissing);
}

CResFile* CResFileManager::admit(const core::stringc& key, CResFile* file, io::IReadFile* source)
{
    if (!file)
        return 0;
    // The count the file was made with becomes the cache's reference. Both callers have looked the
    // key up before, so no entry is replaced.
    Cache.insert(key, file);
    if (postLoadProcess(file, source) != 0)
    {
        // The handle inside postLoadProcess is gone by now, so the count is back to 1 and the
        // unforced unload deletes the file.
        unloadEntry(key, false);
        return 0;
    }
    return file;
}

// ------------------------------------------------------------ unloading

s32 CResFileManager::unloadEntry(const core::stringc& key, bool force)
{
    CacheMap::Node* node = Cache.find(key);
    if (!node)
        return EUR_NOT_CACHED;
    CResFile* file = node->getValue();
    // The count includes the cache's own reference, so 1 means unused. A forced unload at 3 takes
    // the entry out and leaves 2: the file lives until its other holders let go, and the result is
    // EUR_FORCED. The count is read now because the file may not survive the drop.
    const s32 count = file->getReferenceCount();
    if (count > 1 && !force)
        return EUR_REFERENCED;
    Cache.remove(key);
    // key may be the file's own name, as unloadOwnEntry passes it, so it must not be read after
    // this line.
    file->drop();
    return count > 1 ? EUR_FORCED : EUR_UNLOADED;
}

s32 CResFileManager::unload(const char* name, bool force)
{
    io::IFileSystem* fs = getFileSystem();
    if (!name || !fs)
        return EUR_NOT_CACHED;
    return unloadEntry(fs->getAbsolutePath(name), force);
}

s32 CResFileManager::unload(const SCollada* root, bool force)
{
    for (CacheMap::Iterator it = Cache.getIterator(); !it.atEnd(); ++it)
        if (it->getValue()->getRoot() == root)
        {
            // Copied, because the key in the map goes away with the entry.
            const core::stringc key = it->getKey();
            return unloadEntry(key, force);
        }
    return EUR_NOT_CACHED;
}

s32 CResFileManager::unloadAll()
{
    s32 unloaded = 0;
    CacheMap::Iterator it = Cache.getIterator();
    while (!it.atEnd())
    {
        const core::stringc key = it->getKey();
        ++it;
        // The walk goes on from the next key: removing rebalances the tree.
        if (unloadEntry(key, false) == EUR_UNLOADED)
            ++unloaded;
        it = Cache.getIterator();
        // Skips to the first key greater than the one just handled. With keys a, b and c, the walk
        // after a stops at b whether a was removed or kept, so files still in use are passed over
        // and the loop ends.
        while (!it.atEnd() && !(key < it->getKey()))
            ++it;
    }
    return unloaded;
}

s32 CResFileManager::unloadOwnEntry(CResFile* file)
{
    if (!file)
        return EUR_NOT_CACHED;
    CacheMap::Node* node = Cache.find(file->getName());
    // After a forced unload the same path may have been loaded again; that newer file must not be
    // unloaded on behalf of the old one.
    if (!node || node->getValue() != file)
        return EUR_NOT_CACHED;
    return unloadEntry(file->getName(), false);
}

CResFile* CResFileManager::findFileContaining(const void* p) const
{
    for (CacheMap::Iterator it = Cache.getIterator(); !it.atEnd(); ++it)
        if (it->getValue()->getBlob().contains(p, 1))
            return it->getValue();
    return 0;
}

// -------------------------------------------------------- post-processing

s32 CResFileManager::postLoadProcess(CResFile* file, io::IReadFile* source)
{
    if (!file)
        return -1;
    if (!file->getBlob().valid)
    {
        refuse(file, "not a relocatable blob");
        return -1;
    }
    // The handle keeps the file while it is worked on.
    CColladaDatabase handle(file, &CColladaDatabase::DefaultFactory);
    SCollada* root = file->getRoot();
    // The root is checked to lie inside the blob before its flag is read, as nothing has been
    // validated yet. If it does not, fixedUp is false and validateSceneFile decides.
    const bool fixedUp = root && file->getBlob().contains(root, sizeof(SCollada)) && root->postProcessed != 0;
    // Only a blob that an earlier load relocated and fixed up in memory may
    // come marked: a stored file so marked would have its indices taken for
    // references.
    if (fixedUp && !file->wasRelocatedBefore())
    {
        refuse(file, "post-processed flag set in a stored file");
        return -1;
    }
    // Everything below follows root and its records without further tests, so this has to come
    // first. It is told about fixedUp because the slots then hold references instead of indices.
    if (const char* check = validateSceneFile(file->getBlob(), fixedUp))
    {
        refuse(file, check);
        return -1;
    }
    if (fixedUp)
    {
        // The handle words still hold numbers from an earlier CResFile's table, so the textures
        // are obtained anew; the references are already in place and fixUp must not run again.
        updateExternalResources(file, source);
        return 0;
    }

    const char* version = root->version.c_str();
    if (!version || std::strcmp(version, ExpectedVersion) != 0)
    {
        os::Printer::log("- Error - Collada binary version check failed -----", ELL_WARNING);
        os::Printer::log("- Expected versions : 0,0,0,233", ELL_WARNING);
        os::Printer::log(file->getName().c_str(), ELL_WARNING);
        os::Printer::log(version ? version : "", ELL_WARNING);
        // Only the value 1 refuses a file of another version; otherwise the mismatch is logged and
        // loading goes on.
        if (CColladaDatabase::VersionCheckBehavior == 1)
        {
            os::Printer::log("- The file won't be loaded\t\t\t\t\t\t\t -", ELL_ERROR);
            os::Printer::log("- see CColladaDatabase::setVersionCheckBehavior(...) -", ELL_ERROR);
            os::Printer::log("------------------------------------------------------", ELL_ERROR);
            return -1;
        }
        os::Printer::log("- The file will be loaded\t\t\t\t\t\t\t -", ELL_WARNING);
        os::Printer::log("- see CColladaDatabase::setVersionCheckBehavior(...) -", ELL_WARNING);
        os::Printer::log("------------------------------------------------------", ELL_WARNING);
    }

    fixUp(root);
    obtainTextures(file, source);
    // The mark lives in the blob itself, so a later in-place load of the same memory sees it and
    // skips fixUp. It is set last, when the references are complete.
    root->postProcessed = 1;
    return 0;
}

void CResFileManager::updateExternalResources(CResFile* file, io::IReadFile* source)
{
    if (file && file->getRoot())
        obtainTextures(file, source);
}

void CResFileManager::obtainTextures(CResFile* file, io::IReadFile* source)
{
    // Emptying the table first makes the handles start from 1 again, in step with the order of the
    // slots.
    file->releaseTextures();
    io::IFileSystem* fs = getFileSystem();
    const core::stringc dir = fs ? fs->getFileDir(file->getName()) : core::stringc(".");
    forEachTextureSlot(file->getRoot(), [&](const char* name, auto store) {
        video::ITexture* texture = obtainTexture(dir, name, source);
        const u32 handle = file->addTexture(texture);
        // A missing texture keeps its slot but stores 0: of three images with the second not
        // found, the words become 1, 0 and 3.
        store(texture ? handle : 0);
    });
}

video::ITexture* CResFileManager::obtainTexture(const core::stringc& dir, const char* name, io::IReadFile* source)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!driver || !name)
        return 0;
    const core::stringc path = dir + "/" + name;
    video::ITexture* texture = 0;
    {
        SLogLevelGuard quiet;
        // The scene file's folder comes first, then the bare name, and only then a buffer from the
        // source file. The texture is returned without a new reference; addTexture takes it.
        texture = driver->getTexture(path);
        if (!texture)
            texture = driver->getTexture(name);
    }
    if (!texture && source)
    {
        long size = 0;
        void* buffer = source->getExternalBuffer(name, &size);
        io::IFileSystem* fs = getFileSystem();
        if (buffer && fs)
            if (io::IReadFile* memory = fs->createMemoryReadFile(buffer, static_cast<int>(size), path.c_str(), false))
            {
                // The memory file carries the full path as its name, and the false given at its
                // creation leaves the buffer with the source when it is dropped.
                texture = driver->getTexture(memory, false);
                memory->drop();
            }
    }
    return texture;
}

} // namespace collada
} // namespace irr

#ifndef VELMORA_C_RES_FILE_MANAGER_H
#define VELMORA_C_RES_FILE_MANAGER_H

#include "irrMap.h"
#include "irrString.h"
#include "irrTypes.h"

namespace irr
{
class IrrlichtDevice;

namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io

namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video

namespace collada
{

class CResFile;
struct SCollada;

//! The cache of loaded scene files, keyed by absolute path. Each cached file
//! holds one reference of the cache. Counts its own references (it has no
//! reference-counted base); the device creates it and releases it last.
class CResFileManager
{
public:
    //! Called with a file's name and root; the cache never calls it.
    typedef void (*LoadCallback)(const char* name, SCollada* root);

    //! Results of unload.
    enum E_UNLOAD_RESULT
    {
        EUR_UNLOADED = 0,   //!< held by the cache alone: destroyed
        EUR_FORCED = 1,     //!< removed from the cache, still referenced
        EUR_REFERENCED = 2, //!< still referenced and not forced: unchanged
        EUR_NOT_CACHED = 3
    };

    //! Empty cache with one reference, automatic unloading on; becomes the
    //! cache in force (s_Inst).
    explicit CResFileManager(IrrlichtDevice* device);
    virtual ~CResFileManager();

    void grab() { ++ReferenceCounter; }
    //! Gives back one reference; the last runs onDelete, then deletes the
    //! object and returns true.
    bool drop();
    s32 getReferenceCount() const { return ReferenceCounter; }

    IrrlichtDevice* getDevice() const { return Device; }
    //! The device's file system and driver; null without a device and while
    //! the cache is being destroyed.
    io::IFileSystem* getFileSystem() const;
    video::IVideoDriver* getVideoDriver() const;

    //! The cached file for the absolute path of name; when missing and
    //! loadIfMissing is set, name is opened, read and post-processed. The
    //! caller gets no reference of its own.
    CResFile* get(const char* name, bool loadIfMissing);
    //! Null when flag is set; otherwise get(name, true).
    CResFile* load(const char* name, bool flag, LoadCallback callback = 0);
    //! As get(name), keyed by the absolute path of the file's name; a new
    //! file is loaded from file itself, in place when asked and possible.
    CResFile* get(io::IReadFile* file, bool loadIfMissing, bool inPlace);
    //! Null when flag is set; otherwise get(file, true, inPlace).
    CResFile* load(io::IReadFile* file, bool flag, LoadCallback callback, bool inPlace);
    //! get(name) with name taken relative to the folder of base.
    CResFile* get(CResFile* base, const char* name, bool loadIfMissing);

    //! Unloads the entry of name's absolute path (E_UNLOAD_RESULT).
    s32 unload(const char* name, bool force);
    //! The same for the cached file whose root object is root.
    s32 unload(const SCollada* root, bool force);
    //! Unloads every entry without force; returns how many were destroyed.
    s32 unloadAll();
    //! Unloads file, not forced, when the cache's entry under its name is
    //! file itself (a file forcibly removed and loaded again has a new entry
    //! that is not its own).
    s32 unloadOwnEntry(CResFile* file);

    //! The cached file whose block holds p; null when none does.
    CResFile* findFileContaining(const void* p) const;

    //! Validates and fixes up a file that enters the cache: 0 when it may be
    //! used, -1 when it is refused. source is null for files opened by name.
    s32 postLoadProcess(CResFile* file, io::IReadFile* source);
    //! Obtains the textures of a post-processed file again.
    void updateExternalResources(CResFile* file, io::IReadFile* source);

    bool getAutoUnload() const { return AutoUnload; }
    void setAutoUnload(bool on) { AutoUnload = on; }

    //! Number of cached files.
    u32 getCachedCount() const { return Cache.size(); }

    //! The cache in force: the last one built, null once it is destroyed.
    static CResFileManager* s_Inst;

    //! Switches the cache's automatic unloading off for its lifetime and
    //! restores the value it found, on every way out.
    class SAutoUnloadOff
    {
    public:
        explicit SAutoUnloadOff(CResFileManager* cache);
        ~SAutoUnloadOff();

    private:
        SAutoUnloadOff(const SAutoUnloadOff&);
        SAutoUnloadOff& operator=(const SAutoUnloadOff&);
        CResFileManager* Cache;
        bool Saved;
    };

protected:
    //! Runs just before the last drop deletes the object.
    virtual void onDelete() {}

private:
    CResFileManager(const CResFileManager&);
    CResFileManager& operator=(const CResFileManager&);

    typedef core::map<core::stringc, CResFile*> CacheMap;

    s32 unloadEntry(const core::stringc& key, bool force);
    //! Caches a new file under key and post-processes it; a refused file is
    //! unloaded again and the result is null.
    CResFile* admit(const core::stringc& key, CResFile* file, io::IReadFile* source);
    //! Fills the file's texture table and the handles in its image records.
    void obtainTextures(CResFile* file, io::IReadFile* source);
    video::ITexture* obtainTexture(const core::stringc& dir, const char* name, io::IReadFile* source);

    s32 ReferenceCounter;
    IrrlichtDevice* Device;
    CacheMap Cache;
    bool AutoUnload;
    bool Destroying;
};

} // namespace collada
} // namespace irr

#endif

/*
 * Holds one loaded scene blob and the textures its records refer to by handle. The constructor
 * either uses a memory file's buffer in place or reads the blob through a reader, and the
 * destructor frees the bytes according to which was done. releaseTextures asks the global cache
 * whether unused textures should also leave the driver.
 */
#include "CResFile.h"

#include "CResFileManager.h"
#include "CResFileReader.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SColladaRecords.h"
#include "irrHintedArray.h"

namespace irr
{
namespace collada
{

CResFile::CResFile(const char* name, io::IReadFile* file, bool inPlace)
    : File(0), Name(name), RelocatedBefore(false)
{
    if (!file)
        return;
    if (inPlace && file->isAllInMemory())
    {
        File = file;
        File->grab();
        Blob.data = static_cast<u8*>(file->getBuffer());
        const long size = file->getSize();
        Blob.size = (size > 0 && static_cast<unsigned long>(size) <= 0xFFFFFFFFul) ? static_cast<u32>(size) : 0;
        // The flag is read before Init works on the same buffer, since it must tell the state in
        // which the blob arrived.
        if (Blob.data && Blob.size >= res::HEADER_SIZE)
            RelocatedBefore = (Blob.header()->flags & res::FLAG_RELOCATED) != 0;
        Blob.valid = Blob.data && Blob.Init() == 0;
    }
    else
    {
        CResFileReader reader(file);
        Blob.Init(&reader);
    }
}

CResFile::~CResFile()
{
    releaseTextures();
    // A held file owns the bytes in place; without one the blob's array belongs to this object.
    if (File)
        File->drop();
    else
        irr::deleteHinted(Blob.data);
    Blob.data = 0;
}

SCollada* CResFile::getRoot() const { return Blob.getRoot<SCollada>(); }

video::ITexture* CResFile::getTexture(u32 handle) const
{
    if (handle == 0 || handle > Textures.size())
        return 0;
    return Textures[handle - 1];
}

u32 CResFile::addTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    // A null texture takes a slot too, which keeps the numbering fixed: after two slots the next
    // handle is 3, found or not.
    Textures.push_back(texture);
    return Textures.size();
}

void CResFile::releaseTextures()
{
    CResFileManager* cache = CResFileManager::s_Inst;
    video::IVideoDriver* driver = cache ? cache->getVideoDriver() : 0;
    const bool removeUnused = cache && cache->getAutoUnload();
    for (u32 i = 0; i < Textures.size(); ++i)
    {
        video::ITexture* texture = Textures[i];
        if (!texture)
            continue;
        // Held by the driver's cache as well: the drop cannot delete it.
        const bool driverOnly = texture->getReferenceCount() == 2;
        // The count had to be read before this drop. A texture in two slots of this table counts 3
        // at the first and 2 at the second, so it is removed only at the second.
        texture->drop();
        if (removeUnused && driverOnly && driver)
            driver->removeTexture(texture);
    }
    Textures.clear();
}

} // namespace collada
} // namespace irr

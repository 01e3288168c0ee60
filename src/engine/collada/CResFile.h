#ifndef VELMORA_C_RES_FILE_H
#define VELMORA_C_RES_FILE_H

#include "IReferenceCounted.h"
#include "ResFile.h"
#include "irrArray.h"
#include "irrString.h"

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace video
{
class ITexture;
} // namespace video

namespace collada
{

struct SCollada;

//! One cached scene file: the relocated blob, the absolute path it is cached
//! under and, for a blob used in place, the memory file holding its bytes.
//! The count starts at 1, the cache's reference; every database handle adds
//! one.
//!
//! The file's textures are held in a table; the records refer to them by
//! handle (1 + table index, 0 for none). The table has one slot per still
//! image and per image-list frame, in image order, whether or not the
//! texture was found, so a handle means the same slot in every load.
class CResFile : public IReferenceCounted
{
public:
    //! In place when inPlace is set and the file is all in memory (its
    //! buffer is relocated where it is and the file is held); otherwise the
    //! blob is read through a reader and the file is not kept.
    CResFile(const char* name, io::IReadFile* file, bool inPlace);
    ~CResFile() override;

    const core::stringc& getName() const { return Name; }
    io::IReadFile* getFile() const { return File; }
    const res::File& getBlob() const { return Blob; }
    res::File& getBlob() { return Blob; }
    //! The root object; null when the blob is not valid.
    SCollada* getRoot() const;
    //! True when the blob was already relocated before this load (a blob
    //! held in memory that an earlier load used in place).
    bool wasRelocatedBefore() const { return RelocatedBefore; }

    //! The texture of a handle; null for 0, an empty slot or out of range.
    video::ITexture* getTexture(u32 handle) const;
    //! Appends a slot holding texture (a reference is taken when it is not
    //! null) and returns its handle.
    u32 addTexture(video::ITexture* texture);
    u32 getTextureSlotCount() const { return Textures.size(); }

    //! Gives back the references of the texture table and empties it; with
    //! the cache's automatic unloading on, a texture then held only by the
    //! driver is removed from it.
    void releaseTextures();

private:
    CResFile(const CResFile&);
    CResFile& operator=(const CResFile&);

    io::IReadFile* File;
    core::stringc Name;
    res::File Blob;
    bool RelocatedBefore;
    core::array<video::ITexture*> Textures;
};

} // namespace collada
} // namespace irr

#endif

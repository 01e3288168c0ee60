#ifndef VELMORA_C_RES_FILE_MANAGER_H
#define VELMORA_C_RES_FILE_MANAGER_H

#include "irrTypes.h"

namespace irr
{
class IrrlichtDevice;

namespace collada
{

//! The cache of loaded scene files. Counts its own references (it has no
//! reference-counted base); the device creates it and releases it last.
class CResFileManager
{
public:
    //! Empty cache with one reference; becomes the cache in force (s_Inst).
    explicit CResFileManager(IrrlichtDevice* device);
    virtual ~CResFileManager();

    void grab() { ++ReferenceCounter; }
    //! Gives back one reference; the last runs onDelete, then deletes the
    //! object and returns true.
    bool drop();
    s32 getReferenceCount() const { return ReferenceCounter; }

    IrrlichtDevice* getDevice() const { return Device; }

    //! The cache in force: the last one built, null once it is destroyed.
    static CResFileManager* s_Inst;

protected:
    //! Runs just before the last drop deletes the object.
    virtual void onDelete() {}

private:
    CResFileManager(const CResFileManager&);
    CResFileManager& operator=(const CResFileManager&);

    s32 ReferenceCounter;
    IrrlichtDevice* Device;
};

} // namespace collada
} // namespace irr

#endif

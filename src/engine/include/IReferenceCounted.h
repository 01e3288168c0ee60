#ifndef VELMORA_I_REFERENCE_COUNTED_H
#define VELMORA_I_REFERENCE_COUNTED_H

#include "irrTypes.h"

namespace irr
{

//! Virtual base of every engine object. The count starts at 1 (the creator's
//! reference); the last drop runs onDelete and then deletes the object.
class IReferenceCounted
{
public:
    IReferenceCounted() : DebugName(0), ReferenceCounter(1) {}
    virtual ~IReferenceCounted() {}

    void grab() const { ++ReferenceCounter; }

    //! Gives back one reference; returns true when this deleted the object.
    bool drop() const
    {
        --ReferenceCounter;
        if (ReferenceCounter == 0)
        {
            IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
            self->onDelete();
            delete this;
            return true;
        }
        return false;
    }

    s32 getReferenceCount() const { return ReferenceCounter; }
    const c8* getDebugName() const { return DebugName; }

protected:
    //! Called by the last drop just before the object is deleted.
    virtual void onDelete() {}
    void setDebugName(const c8* newName) { DebugName = newName; }

private:
    const c8* DebugName;
    mutable s32 ReferenceCounter;
};

} // namespace irr

#endif

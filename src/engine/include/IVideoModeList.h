#ifndef VELMORA_I_VIDEO_MODE_LIST_H
#define VELMORA_I_VIDEO_MODE_LIST_H

#include "IReferenceCounted.h"
#include "dimension2d.h"

namespace irr
{
namespace video
{

//! The display modes the device offers.
class IVideoModeList : public virtual IReferenceCounted
{
public:
    virtual s32 getVideoModeCount() const = 0;
    //! (0, 0) for an index outside the list.
    virtual core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const = 0;
    //! 0 for an index outside the list.
    virtual s32 getVideoModeDepth(s32 modeNumber) const = 0;
};

} // namespace video
} // namespace irr

#endif

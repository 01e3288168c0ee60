#ifndef VELMORA_C_VIDEO_MODE_LIST_H
#define VELMORA_C_VIDEO_MODE_LIST_H

#include "IVideoModeList.h"

namespace irr
{
namespace video
{

//! The device's display-mode list. The phone has one fixed mode and the
//! device adds none, so the list stays empty.
class CVideoModeList : public IVideoModeList
{
public:
    s32 getVideoModeCount() const override { return 0; }
    core::dimension2d<s32> getVideoModeResolution(s32) const override { return core::dimension2d<s32>(0, 0); }
    s32 getVideoModeDepth(s32) const override { return 0; }
};

} // namespace video
} // namespace irr

#endif

#ifndef VELMORA_I_IMAGE_PRESENTER_H
#define VELMORA_I_IMAGE_PRESENTER_H

#include "irrTypes.h"
#include "rect.h"

namespace irr
{
namespace video
{
class IImage;

//! Shows a finished software-rendered frame in a window.
class IImagePresenter
{
public:
    virtual ~IImagePresenter() {}
    virtual bool present(IImage* surface, void* windowId = 0, core::rect<s32>* sourceRect = 0) = 0;
};

} // namespace video
} // namespace irr

#endif

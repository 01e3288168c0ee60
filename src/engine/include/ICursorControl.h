#ifndef VELMORA_I_CURSOR_CONTROL_H
#define VELMORA_I_CURSOR_CONTROL_H

#include "IReferenceCounted.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{
namespace gui
{

//! The pointer of the window. Positions are raw window pixels.
class ICursorControl : public virtual IReferenceCounted
{
public:
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setPosition(const core::position2d<f32>& pos) = 0;
    virtual void setPosition(f32 x, f32 y) = 0;
    virtual void setPosition(const core::position2d<s32>& pos) = 0;
    virtual void setPosition(s32 x, s32 y) = 0;
    virtual core::position2d<s32> getPosition() = 0;
    virtual core::position2d<f32> getRelativePosition() = 0;
    //! Null switches the reference rectangle off.
    virtual void setReferenceRect(core::rect<s32>* rect = 0) = 0;
};

} // namespace gui
} // namespace irr

#endif

#ifndef VELMORA_I_GUI_ELEMENT_FACTORY_H
#define VELMORA_I_GUI_ELEMENT_FACTORY_H

#include "EGUIElementTypes.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace gui
{

class IGUIElement;

//! Creates GUI elements by type or by type name.
class IGUIElementFactory : public virtual IReferenceCounted
{
public:
    //! The new element under the parent (the root for null), or null; the
    //! parent owns it.
    virtual IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = 0) = 0;
    virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = 0) = 0;
    virtual s32 getCreatableGUIElementTypeCount() const = 0;
    //! EGUIET_ELEMENT out of range.
    virtual EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const = 0;
    //! Null out of range.
    virtual const c8* getCreateableGUIElementTypeName(s32 idx) const = 0;
    virtual const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const = 0;
};

} // namespace gui
} // namespace irr

#endif

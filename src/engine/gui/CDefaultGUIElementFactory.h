#ifndef VELMORA_C_DEFAULT_GUI_ELEMENT_FACTORY_H
#define VELMORA_C_DEFAULT_GUI_ELEMENT_FACTORY_H

#include "IGUIElementFactory.h"

namespace irr
{
namespace gui
{

class IGUIEnvironment;

//! Knows the 22 type names and creates each element through the
//! environment's creation operation of its kind, with the rectangle
//! (0, 0)-(100, 100) and id -1. Of the stock elements only the static text
//! exists in this engine: the others come back null.
class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
    //! The environment owns the factory: no reference is taken on it.
    explicit CDefaultGUIElementFactory(IGUIEnvironment* environment);

    IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = 0) override;
    IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = 0) override;
    s32 getCreatableGUIElementTypeCount() const override;
    EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const override;
    const c8* getCreateableGUIElementTypeName(s32 idx) const override;
    const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const override;

    //! The type of a name, EGUIET_ELEMENT for an unknown one (or null).
    EGUI_ELEMENT_TYPE getTypeFromName(const c8* name) const;

private:
    IGUIEnvironment* Environment;
};

} // namespace gui
} // namespace irr

#endif

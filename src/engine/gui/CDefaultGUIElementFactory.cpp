/*
 * Turns a type or a type name into a call on the environment, which builds the element under the
 * given parent. Names are resolved first by getTypeFromName, and the numeric overload then picks
 * the creation call. The enum value doubles as the index into GUIElementTypeNames, so the order of
 * that table and of the enum must stay the same.
 */
#include "CDefaultGUIElementFactory.h"

#include "IGUIEnvironment.h"
#include "IGUIStaticText.h"

#include <cstring>

namespace irr
{
namespace gui
{

CDefaultGUIElementFactory::CDefaultGUIElementFactory(IGUIEnvironment* environment) : Environment(environment)
{
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent)
{
    if (!Environment)
        return 0;
    const core::rect<s32> r(0, 0, 100, 100);
    IGUIEnvironment* e = Environment;
    switch (type)
    {
    case EGUIET_BUTTON: return e->addButton(r, parent);
    case EGUIET_CHECK_BOX: return e->addCheckBox(false, r, parent);
    case EGUIET_COMBO_BOX: return e->addComboBox(r, parent);
    case EGUIET_CONTEXT_MENU: return e->addContextMenu(r, parent);
    case EGUIET_MENU: return e->addMenu(parent);
    case EGUIET_EDIT_BOX: return e->addEditBox(0, r, true, parent);
    case EGUIET_FILE_OPEN_DIALOG: return e->addFileOpenDialog(0, true, parent);
    case EGUIET_COLOR_SELECT_DIALOG: return e->addColorSelectDialog(0, true, parent);
    case EGUIET_IN_OUT_FADER: return e->addInOutFader(0, parent);
    case EGUIET_IMAGE: return e->addImage(r, parent);
    case EGUIET_LIST_BOX: return e->addListBox(r, parent);
    case EGUIET_MESH_VIEWER: return e->addMeshViewer(r, parent);
    case EGUIET_MESSAGE_BOX: return e->addMessageBox(0, 0, true, 1, parent);
    case EGUIET_MODAL_SCREEN: return e->addModalScreen(parent);
    case EGUIET_SCROLL_BAR: return e->addScrollBar(false, r, parent);
    case EGUIET_SPIN_BOX: return e->addSpinBox(0, r, parent);
    case EGUIET_STATIC_TEXT: return e->addStaticText(0, r, false, true, parent);
    case EGUIET_TAB: return e->addTab(r, parent);
    case EGUIET_TAB_CONTROL: return e->addTabControl(r, parent);
    case EGUIET_TABLE: return e->addTable(r, parent);
    case EGUIET_TOOL_BAR: return e->addToolBar(parent);
    case EGUIET_WINDOW: return e->addWindow(r, false, 0, parent);
    // A type without a case gives null, which lets the environment's addGUIElement ask the next
    // registered factory.
    default: return 0;
    }
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(const c8* typeName, IGUIElement* parent)
{
    return addGUIElement(getTypeFromName(typeName), parent);
}

s32 CDefaultGUIElementFactory::getCreatableGUIElementTypeCount() const
{
    return EGUIET_COUNT;
}

EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreateableGUIElementType(s32 idx) const
{
    // An index outside 0 to EGUIET_COUNT - 1 yields EGUIET_ELEMENT, a type for which addGUIElement
    // has no case.
    return (idx >= 0 && idx < EGUIET_COUNT) ? (EGUI_ELEMENT_TYPE)idx : EGUIET_ELEMENT;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(s32 idx) const
{
    // The range check keeps a negative or too large index from reading outside the name table;
    // such an index gives null.
    return (idx >= 0 && idx < EGUIET_COUNT) ? GUIElementTypeNames[idx] : 0;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const
{
    return getCreateableGUIElementTypeName((s32)type);
}

EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getTypeFromName(const c8* name) const
{
    // The loop relies on the null entry that ends the table. The comparison is exact, so a name in
    // different letter case is unknown.
    if (name)
        for (s32 i = 0; GUIElementTypeNames[i]; ++i)
            if (std::strcmp(name, GUIElementTypeNames[i]) == 0)
                return (EGUI_ELEMENT_TYPE)i;
    return EGUIET_ELEMENT;
}

} // namespace gui
} // namespace irr

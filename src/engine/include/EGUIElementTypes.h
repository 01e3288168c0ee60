#ifndef VELMORA_E_GUI_ELEMENT_TYPES_H
#define VELMORA_E_GUI_ELEMENT_TYPES_H

#include "irrTypes.h"

namespace irr
{
namespace gui
{

//! Types of GUI elements: 0-21 can be created by name, 23 stands for none
//! (the environment's own type).
enum EGUI_ELEMENT_TYPE
{
    EGUIET_BUTTON = 0,
    EGUIET_CHECK_BOX,
    EGUIET_COMBO_BOX,
    EGUIET_CONTEXT_MENU,
    EGUIET_MENU,
    EGUIET_EDIT_BOX,
    EGUIET_FILE_OPEN_DIALOG,
    EGUIET_COLOR_SELECT_DIALOG,
    EGUIET_IN_OUT_FADER,
    EGUIET_IMAGE,
    EGUIET_LIST_BOX,
    EGUIET_MESH_VIEWER,
    EGUIET_MESSAGE_BOX,
    EGUIET_MODAL_SCREEN,
    EGUIET_SCROLL_BAR,
    EGUIET_SPIN_BOX,
    EGUIET_STATIC_TEXT,
    EGUIET_TAB,
    EGUIET_TAB_CONTROL,
    EGUIET_TABLE,
    EGUIET_TOOL_BAR,
    EGUIET_WINDOW,
    //! Number of creatable types; not a type.
    EGUIET_COUNT,
    //! No creatable type.
    EGUIET_ELEMENT
};

//! Names of the creatable types, as used in GUI files; ends with null.
const c8* const GUIElementTypeNames[] = {
    "button",   "checkBox",  "comboBox",    "contextMenu", "menu",       "editBox",
    "fileOpenDialog", "colorSelectDialog", "inOutFader", "image", "listBox", "meshViewer",
    "messageBox", "modalScreen", "scrollBar", "spinBox", "staticText", "tab",
    "tabControl", "table", "toolBar", "window", 0};

//! How an element's edge follows a change of its parent's size.
enum EGUI_ALIGNMENT
{
    //! Keeps its distance to the parent's upper-left corner.
    EGUIA_UPPERLEFT = 0,
    //! Keeps its distance to the parent's lower-right corner.
    EGUIA_LOWERRIGHT,
    //! Moves by half the change.
    EGUIA_CENTER,
    //! Stays at a fixed fraction of the parent's size.
    EGUIA_SCALE
};

//! Names of the alignments, as saved; ends with null.
const c8* const GUIAlignmentNames[] = {"upperLeft", "lowerRight", "center", "scale", 0};

} // namespace gui
} // namespace irr

#endif

#ifndef VELMORA_I_GUI_ENVIRONMENT_H
#define VELMORA_I_GUI_ENVIRONMENT_H

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "IGUISkin.h"
#include "rect.h"

namespace irr
{
class IOSOperator;

namespace io
{
class IFileSystem;
} // namespace io

namespace video
{
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIElement;
class IGUIFont;
class IGUIStaticText;

//! The GUI environment: the root of an element tree that it draws, the
//! focus, the hovered element and its tooltip, the skin, and the input
//! events the program's receiver leaves.
class IGUIEnvironment : public virtual io::IAttributeExchangingObject
{
public:
    //! Fits the root to the screen, draws the tree, launches a tooltip.
    virtual void drawAll() = 0;
    //! False when the element has the focus already or a focus event was
    //! vetoed; the root is taken as null.
    virtual bool setFocus(IGUIElement* element) = 0;
    virtual IGUIElement* getFocus() const = 0;
    virtual bool removeFocus(IGUIElement* element) = 0;
    virtual bool hasFocus(IGUIElement* element) const = 0;
    virtual video::IVideoDriver* getVideoDriver() const = 0;
    virtual io::IFileSystem* getFileSystem() const = 0;
    virtual IOSOperator* getOSOperator() const = 0;
    //! Removes every element; no focus event is sent.
    virtual void clear() = 0;
    //! True when an element absorbed the event.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    //! The receiver the environment passes its own events to (not owned).
    virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
    virtual IGUISkin* getSkin() const = 0;
    //! The environment takes a reference on the skin (null allowed).
    virtual void setSkin(IGUISkin* skin) = 0;
    //! A new skin; the caller owns its reference.
    virtual IGUISkin* createSkin(EGUI_SKIN_TYPE type) = 0;
    //! The built-in font, or null.
    virtual IGUIFont* getBuiltInFont() = 0;
    virtual IGUIElement* getRootGUIElement() = 0;
    //! A static text under the parent (the root for null); the parent owns it.
    virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle,
                                          bool border = false, bool wordWrap = true, IGUIElement* parent = 0,
                                          s32 id = -1, bool fillBackground = false) = 0;
    ~IGUIEnvironment() override {}
};

} // namespace gui
} // namespace irr

#endif

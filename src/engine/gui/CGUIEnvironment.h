#ifndef VELMORA_C_GUI_ENVIRONMENT_H
#define VELMORA_C_GUI_ENVIRONMENT_H

#include "IGUIElement.h"
#include "IGUIEnvironment.h"

namespace irr
{
namespace gui
{

//! The engine's GUI environment, and at the same time the root element of
//! its own tree (type EGUIET_ELEMENT, a tab group, the screen's size).
class CGUIEnvironment : public IGUIEnvironment, public IGUIElement
{
public:
    CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    void drawAll() override;
    bool setFocus(IGUIElement* element) override;
    IGUIElement* getFocus() const override;
    bool removeFocus(IGUIElement* element) override;
    bool hasFocus(IGUIElement* element) const override;
    video::IVideoDriver* getVideoDriver() const override;
    io::IFileSystem* getFileSystem() const override;
    IOSOperator* getOSOperator() const override;
    void clear() override;
    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* receiver) override;
    IGUISkin* getSkin() const override;
    void setSkin(IGUISkin* skin) override;
    IGUISkin* createSkin(EGUI_SKIN_TYPE type) override;
    IGUIFont* getBuiltInFont() override;
    IGUIElement* getRootGUIElement() override;
    IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                  bool wordWrap = true, IGUIElement* parent = 0, s32 id = -1,
                                  bool fillBackground = false) override;

    //! Passes what elements send up to the user receiver, except input
    //! events and GUI events about the root itself.
    bool OnEvent(const SEvent& event) override;
    //! Launches the tooltip when due, then the children's post-render.
    void OnPostRender(u32 time) override;

    //! Tab navigation: the next (or previous) tab stop or tab group.
    IGUIElement* getNextElement(bool reverse = false, bool group = false);

    //! The element hovered now (may be the root), and the tooltip shown.
    IGUIElement* getHovered() const { return Hovered; }
    IGUIStaticText* getToolTip() const { return ToolTip.Element; }
    u32 getToolTipTimeBase() const { return ToolTip.LastTime; }

private:
    //! What lies under the pointer now; tells the elements it left and
    //! entered and moves the tooltip's time base.
    void updateHoveredElement(core::position2d<s32> mousePos);
    //! The root as an element.
    IGUIElement* root() { return static_cast<IGUIElement*>(this); }
    //! Sends a GUI event about caller to target.
    static bool sendGUIEvent(IGUIElement* target, EGUI_EVENT_TYPE type, IGUIElement* other);

    struct SToolTip
    {
        IGUIStaticText* Element;
        u32 LastTime;
        u32 LaunchTime;
    };

    SToolTip ToolTip;
    video::IVideoDriver* Driver;
    IGUIElement* Hovered;
    IGUIElement* Focus;
    core::position2d<s32> LastHoveredMousePos;
    IGUISkin* CurrentSkin;
    io::IFileSystem* FileSystem;
    IEventReceiver* UserReceiver;
    IOSOperator* Operator;
};

} // namespace gui
} // namespace irr

#endif

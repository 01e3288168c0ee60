#ifndef VELMORA_I_GUI_ENVIRONMENT_H
#define VELMORA_I_GUI_ENVIRONMENT_H

#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "IGUISkin.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{
class IOSOperator;

namespace io
{
class IFileSystem;
class IReadFile;
class IWriteFile;
class IXMLReader;
class IXMLWriter;
} // namespace io

namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIElement;
class IGUIElementFactory;
class IGUIFont;
class IGUISpriteBank;
class IGUIStaticText;
class IGUITTFont;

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
    //! A cached font, or one loaded from the image file of the lower-cased
    //! name; null when there is none. The environment keeps the reference.
    virtual IGUIFont* getFont(const c8* filename) = 0;
    //! The TrueType font of the file (its name lower-cased) at the pixel
    //! size, shared through the caches; null when it cannot be made. The
    //! caches keep the reference.
    virtual IGUITTFont* getTTFont(const c8* filename, u32 size) = 0;
    //! The same for a font held in a read file's memory.
    virtual IGUITTFont* getTTFont(io::IReadFile* file, u32 size) = 0;
    //! Forgets the font of that size, and its face unless another size uses it.
    virtual bool removeTTFont(const c8* filename, u32 size) = 0;
    virtual bool removeTTFont(io::IReadFile* file, u32 size) = 0;
    //! Forgets the face; refused while a font of the file is cached.
    virtual bool removeTTFontFace(const c8* filename) = 0;
    virtual bool removeTTFontFace(io::IReadFile* file) = 0;
    //! The built-in font, or null.
    virtual IGUIFont* getBuiltInFont() = 0;
    //! The bank of that name (lower-cased), or null: no file holds banks.
    virtual IGUISpriteBank* getSpriteBank(const c8* filename) = 0;
    //! A new empty bank under the name as given; null when it exists.
    virtual IGUISpriteBank* addEmptySpriteBank(const c8* name) = 0;
    virtual IGUIElement* getRootGUIElement() = 0;

    // Element creation: each element goes under the parent (the root for
    // null), which owns it; none carries a reference for the caller. Of the
    // stock elements only the static text exists: the others give null.
    virtual IGUIElement* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                                   const wchar_t* text = 0, const wchar_t* tooltiptext = 0) = 0;
    virtual IGUIElement* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = 0,
                                   IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
    virtual IGUIElement* addMessageBox(const wchar_t* caption, const wchar_t* text = 0, bool modal = true,
                                       s32 flags = 1, IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                                      s32 id = -1) = 0;
    virtual IGUIElement* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
                                  IGUIElement* parent = 0, s32 id = -1, const wchar_t* text = 0) = 0;
    virtual IGUIElement* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                                  const wchar_t* text = 0) = 0;
    virtual IGUIElement* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                                     s32 id = -1, const wchar_t* text = 0) = 0;
    virtual IGUIElement* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                                    bool drawBackground = false) = 0;
    virtual IGUIElement* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                                       const wchar_t* text = 0) = 0;
    virtual IGUIElement* addFileOpenDialog(const wchar_t* title = 0, bool modal = true, IGUIElement* parent = 0,
                                           s32 id = -1) = 0;
    virtual IGUIElement* addColorSelectDialog(const wchar_t* title = 0, bool modal = true,
                                              IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle,
                                          bool border = false, bool wordWrap = true, IGUIElement* parent = 0,
                                          s32 id = -1, bool fillBackground = false) = 0;
    virtual IGUIElement* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                                    IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                                    s32 id = -1) = 0;
    virtual IGUIElement* addInOutFader(const core::rect<s32>* rectangle = 0, IGUIElement* parent = 0,
                                       s32 id = -1) = 0;
    virtual IGUIElement* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                                       bool fillbackground = false, bool border = true, s32 id = -1) = 0;
    virtual IGUIElement* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                                        s32 id = -1) = 0;
    virtual IGUIElement* addMenu(IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addToolBar(IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1) = 0;
    virtual IGUIElement* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                                  bool drawBackground = false) = 0;

    //! The factory registered first.
    virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
    //! A null factory is ignored; the environment takes a reference.
    virtual void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredGUIElementFactoryCount() const = 0;
    //! Null from the count on.
    virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;
    //! Asks the factories in registration order; null when none creates one.
    virtual IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = 0) = 0;

    //! GUI files are XML, which this engine does not read or write: saving
    //! and loading fail.
    virtual bool saveGUI(const c8* filename, IGUIElement* start = 0) = 0;
    virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = 0) = 0;
    virtual bool loadGUI(const c8* filename, IGUIElement* parent = 0) = 0;
    virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = 0) = 0;
    virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) = 0;
    virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* node) = 0;
    ~IGUIEnvironment() override {}
};

} // namespace gui
} // namespace irr

#endif

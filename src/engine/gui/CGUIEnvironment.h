#ifndef VELMORA_C_GUI_ENVIRONMENT_H
#define VELMORA_C_GUI_ENVIRONMENT_H

#include "IGUIElement.h"
#include "IGUIEnvironment.h"
#include "irrArray.h"
#include "irrString.h"

namespace irr
{
namespace gui
{

class CGUITTFace;
class CGUITTFont;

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
    IGUIFont* getFont(const c8* filename) override;
    IGUITTFont* getTTFont(const c8* filename, u32 size) override;
    IGUITTFont* getTTFont(io::IReadFile* file, u32 size) override;
    bool removeTTFont(const c8* filename, u32 size) override;
    bool removeTTFont(io::IReadFile* file, u32 size) override;
    bool removeTTFontFace(const c8* filename) override;
    bool removeTTFontFace(io::IReadFile* file) override;
    IGUIFont* getBuiltInFont() override;
    IGUISpriteBank* getSpriteBank(const c8* filename) override;
    IGUISpriteBank* addEmptySpriteBank(const c8* name) override;
    IGUIElement* getRootGUIElement() override;

    IGUIElement* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                           const wchar_t* text = 0, const wchar_t* tooltiptext = 0) override;
    IGUIElement* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = 0,
                           IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addModalScreen(IGUIElement* parent) override;
    IGUIElement* addMessageBox(const wchar_t* caption, const wchar_t* text = 0, bool modal = true, s32 flags = 1,
                               IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                              s32 id = -1) override;
    IGUIElement* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
                          IGUIElement* parent = 0, s32 id = -1, const wchar_t* text = 0) override;
    IGUIElement* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                          const wchar_t* text = 0) override;
    IGUIElement* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                             const wchar_t* text = 0) override;
    IGUIElement* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                            bool drawBackground = false) override;
    IGUIElement* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                               const wchar_t* text = 0) override;
    IGUIElement* addFileOpenDialog(const wchar_t* title = 0, bool modal = true, IGUIElement* parent = 0,
                                   s32 id = -1) override;
    IGUIElement* addColorSelectDialog(const wchar_t* title = 0, bool modal = true, IGUIElement* parent = 0,
                                      s32 id = -1) override;
    IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                  bool wordWrap = true, IGUIElement* parent = 0, s32 id = -1,
                                  bool fillBackground = false) override;
    IGUIElement* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                            IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent = 0,
                            s32 id = -1) override;
    IGUIElement* addInOutFader(const core::rect<s32>* rectangle = 0, IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = 0, bool fillbackground = false,
                               bool border = true, s32 id = -1) override;
    IGUIElement* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addMenu(IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addToolBar(IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1) override;
    IGUIElement* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = 0, s32 id = -1,
                          bool drawBackground = false) override;

    IGUIElementFactory* getDefaultGUIElementFactory() const override;
    void registerGUIElementFactory(IGUIElementFactory* factoryToAdd) override;
    u32 getRegisteredGUIElementFactoryCount() const override;
    IGUIElementFactory* getGUIElementFactory(u32 index) const override;
    IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = 0) override;

    bool saveGUI(const c8* filename, IGUIElement* start = 0) override;
    bool saveGUI(io::IWriteFile* file, IGUIElement* start = 0) override;
    bool loadGUI(const c8* filename, IGUIElement* parent = 0) override;
    bool loadGUI(io::IReadFile* file, IGUIElement* parent = 0) override;
    void writeGUIElement(io::IXMLWriter* writer, IGUIElement* node) override;
    void readGUIElement(io::IXMLReader* reader, IGUIElement* node) override;

    //! "Skin": the skin's type over the skin-type names.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    //! A "Skin" of another type makes a new skin (a name not among the four
    //! reads as "unknown"); the root takes the screen's size.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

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

    //! The numbers of cached TrueType faces and fonts.
    u32 getTTFaceCount() const { return Faces.size(); }
    u32 getTTFontCount() const { return TTFonts.size(); }

private:
    //! The TrueType font of a name (taken as is) at a size; the face is
    //! loaded from the file when given, else from the path.
    IGUITTFont* getTTFont(const c8* name, io::IReadFile* file, u32 size);
    bool removeTTFontByName(const c8* name, u32 size);
    bool removeTTFontFaceByName(const c8* name);
    s32 findTTFont(const core::stringc& key, u32 size);
    //! Reads the built-in font image into the font cache as "#DefaultFont".
    void loadBuiltInFont();
    //! What lies under the pointer now; tells the elements it left and
    //! entered and moves the tooltip's time base.
    void updateHoveredElement(core::position2d<s32> mousePos);
    //! The root as an element.
    IGUIElement* root() { return static_cast<IGUIElement*>(this); }
    //! Sends a GUI event about caller to target.
    static bool sendGUIEvent(IGUIElement* target, EGUI_EVENT_TYPE type, IGUIElement* other);

    //! A named font or sprite bank of a cache ordered by name.
    template <class T>
    struct SNamed
    {
        core::stringc NamedPath;
        T* Item;
        bool operator<(const SNamed& other) const { return NamedPath < other.NamedPath; }
    };
    //! The item of that name (sorting the list first when needed), or null.
    template <class T>
    static T* findNamed(core::array<SNamed<T> >& list, const core::stringc& name)
    {
        SNamed<T> record;
        record.NamedPath = name;
        record.Item = 0;
        const s32 found = list.binary_search(record);
        return found >= 0 ? list[found].Item : 0;
    }

    struct SToolTip
    {
        IGUIStaticText* Element;
        u32 LastTime;
        u32 LaunchTime;
    };

    //! A cached TrueType face, by lower-cased file name.
    struct SFace
    {
        core::stringc Filename;
        CGUITTFace* Face;
        bool operator<(const SFace& other) const { return Filename < other.Filename; }
    };
    //! A cached TrueType font, by lower-cased file name and size.
    struct STTFont
    {
        core::stringc Filename;
        u32 Size;
        CGUITTFont* Font;
        bool operator<(const STTFont& other) const
        {
            if (Filename != other.Filename)
                return Filename < other.Filename;
            return Size < other.Size;
        }
    };

    SToolTip ToolTip;
    core::array<STTFont> TTFonts;
    core::array<SFace> Faces;
    core::array<IGUIElementFactory*> GUIElementFactoryList;
    core::array<SNamed<IGUIFont> > Fonts;
    core::array<SNamed<IGUISpriteBank> > Banks;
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

/*
 * Runs the GUI as the root element of its own tree, joining input, focus, hover, tooltips, skins
 * and fonts. Input enters at postEventFromUser, which updates the hovered element, moves the focus
 * and offers the event to an element; what reaches the root ends in OnEvent, which passes some
 * kinds on to the user receiver. Each drawAll fits the root to the screen, draws the tree and then
 * lets OnPostRender open a tooltip. Fonts, faces and sprite banks sit in caches that own one
 * reference per entry, so the pointers handed out are borrowed.
 */
#include "CGUIEnvironment.h"

#include "BuiltInFont.h"
#include "CDefaultGUIElementFactory.h"
#include "CGUIFont.h"
#include "CGUISkin.h"
#include "CGUISpriteBank.h"
#include "CGUIStaticText.h"
#include "CGUITTFont.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IGUIFontBitmap.h"
#include "IOSOperator.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"
#include "os.h"

namespace irr
{
namespace gui
{

namespace
{
// Without a driver the root gets an empty rectangle, so the environment can still be constructed.
core::rect<s32> screenRect(video::IVideoDriver* driver)
{
    if (!driver)
        return core::rect<s32>(0, 0, 0, 0);
    const core::dimension2d<s32>& size = driver->getScreenSize();
    return core::rect<s32>(0, 0, size.Width, size.Height);
}

//! The tooltip's wait after leaving an element that showed one, in ms.
const u32 ToolTipRelaunchDelay = 500;

//! The name of the built-in font in the font cache; getFont's lower-cased
//! keys never equal it.
const c8* const BuiltInFontName = "#DefaultFont";

//! The name with the letters A-Z lowered (empty for null).
core::stringc lowered(const c8* name)
{
    core::stringc key = name ? name : "";
    key.make_lower();
    return key;
}
} // namespace

// The base class is built with a null environment and no parent, since this object is both. The
// order of the body matters: the built-in font must be in the cache before createSkin looks it up
// there.
CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op)
    : IGUIElement(EGUIET_ELEMENT, 0, 0, 0, screenRect(driver)), Driver(driver), Hovered(0), Focus(0),
      LastHoveredMousePos(0, 0), CurrentSkin(0), FileSystem(fileSystem), UserReceiver(0), Operator(op)
{
    ToolTip.Element = 0;
    ToolTip.LastTime = 0;
    // A tooltip opens once ToolTip.LastTime lies at least this many milliseconds back.
    ToolTip.LaunchTime = 1000;

    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
    if (Operator)
        Operator->grab();

    // Registration takes its own reference, so dropping the local one leaves the factory list as
    // the sole owner.
    IGUIElementFactory* factory = new (MEMHINT_NONE) CDefaultGUIElementFactory(this);
    registerGUIElementFactory(factory);
    factory->drop();

    loadBuiltInFont();

    IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
    setSkin(skin);
    // setSkin has grabbed the skin, so the creation reference is given back here.
    skin->drop();

    // The root points to itself without a grab; counting that reference would keep the object
    // alive forever.
    Environment = this;
    IsTabGroup = true;
}

CGUIEnvironment::~CGUIEnvironment()
{
    // The root is never grabbed when hovered, so it must not be dropped here. Focus needs no such
    // test, because setFocus turns the root into null. The members are zeroed as they are
    // released, so code that runs later in the destruction finds null and not a stale pointer.
    if (Hovered && Hovered != root())
        Hovered->drop();
    Hovered = 0;
    if (Driver)
        Driver->drop();
    Driver = 0;
    if (Focus)
        Focus->drop();
    Focus = 0;
    if (ToolTip.Element)
        ToolTip.Element->drop();
    ToolTip.Element = 0;
    if (FileSystem)
        FileSystem->drop();
    FileSystem = 0;
    if (Operator)
        Operator->drop();
    Operator = 0;
    if (CurrentSkin)
        CurrentSkin->drop();
    CurrentSkin = 0;
    for (u32 i = 0; i < Banks.size(); ++i)
        if (Banks[i].Item)
            Banks[i].Item->drop();
    for (u32 i = 0; i < Fonts.size(); ++i)
        Fonts[i].Item->drop();
    for (u32 i = 0; i < Faces.size(); ++i)
        Faces[i].Face->drop();
    for (u32 i = 0; i < TTFonts.size(); ++i)
        TTFonts[i].Font->drop();
    for (u32 i = 0; i < GUIElementFactoryList.size(); ++i)
        GUIElementFactoryList[i]->drop();
    // The root element part, destroyed after this, releases the children;
    // their destructors must not reach the environment.
}

bool CGUIEnvironment::sendGUIEvent(IGUIElement* target, EGUI_EVENT_TYPE type, IGUIElement* other)
{
    // The braces zero the fields that are not set below. The result is the target's own answer,
    // which the focus methods read as a refusal when it is true.
    SEvent e{};
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = target;
    e.GUIEvent.Element = other;
    e.GUIEvent.EventType = type;
    return target->OnEvent(e);
}

void CGUIEnvironment::drawAll()
{
    if (Driver)
    {
        core::dimension2d<s32> size = Driver->getScreenSize();
        const video::E_ORTHO_ORIENTATION orientation = Driver->getOrthoOrientation();
        // In a quarter-turned orientation the GUI works in swapped sizes: a 320 x 480 screen gives
        // a root of 480 x 320.
        if (orientation == video::EOO_90 || orientation == video::EOO_270)
            size = core::dimension2d<s32>(size.Height, size.Width);
        // The rectangles are touched only when the size has changed, so an ordinary frame skips
        // the layout pass that updateAbsolutePosition starts.
        if (AbsoluteRect.LowerRightCorner.X != size.Width || AbsoluteRect.LowerRightCorner.Y != size.Height)
        {
            DesiredRect.LowerRightCorner.X = size.Width;
            DesiredRect.LowerRightCorner.Y = size.Height;
            AbsoluteClippingRect = DesiredRect;
            AbsoluteRect = DesiredRect;
            updateAbsolutePosition();
        }
    }

    // Elements added since the last frame would otherwise be drawn over the tooltip.
    if (ToolTip.Element)
        bringToFront(ToolTip.Element);

    draw();
    OnPostRender(os::Timer::getTime());
}

// Moves the focus in two steps that can each be refused: first the present holder is told that it
// loses the focus, then the new one that it gains it. A handler that returns true stops the
// change, and the method returns false. It also returns false when the element already has the
// focus.
bool CGUIEnvironment::setFocus(IGUIElement* element)
{
    if (Focus == element)
        return false;
    // Focusing the root means focusing nothing, so Focus never holds the root.
    if (element == root())
        element = 0;
    // The reference is taken before the events go out, because a handler may remove the element
    // from the tree and so release its last other reference. Each refusal below has to give it
    // back.
    if (element)
        element->grab();

    if (Focus && sendGUIEvent(Focus, EGET_ELEMENT_FOCUS_LOST, element))
    {
        if (element)
            element->drop();
        return false;
    }
    if (element && sendGUIEvent(element, EGET_ELEMENT_FOCUSED, Focus))
    {
        element->drop();
        return false;
    }

    if (Focus)
        Focus->drop();
    // The reference taken above now belongs to Focus, so there is no second grab.
    Focus = element;
    return true;
}

IGUIElement* CGUIEnvironment::getFocus() const
{
    return Focus;
}

// A true result means that no element holds the focus any more. The focused element can keep it by
// answering the lost event with true.
bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
    if (!Focus)
        return true;
    if (Focus == element && sendGUIEvent(Focus, EGET_ELEMENT_FOCUS_LOST, 0))
        return false;
    Focus->drop();
    Focus = 0;
    return true;
}

bool CGUIEnvironment::hasFocus(IGUIElement* element) const
{
    // With nothing focused, a null argument compares equal and gives true.
    return element == Focus;
}

video::IVideoDriver* CGUIEnvironment::getVideoDriver() const
{
    return Driver;
}

io::IFileSystem* CGUIEnvironment::getFileSystem() const
{
    return FileSystem;
}

IOSOperator* CGUIEnvironment::getOSOperator() const
{
    return Operator;
}

void CGUIEnvironment::clear()
{
    // The focus and hover references are released first, since they would keep removed elements
    // alive after the tree is emptied.
    if (Focus)
        Focus->drop();
    Focus = 0;
    if (Hovered && Hovered != root())
        Hovered->drop();
    Hovered = 0;

    // The loop ends only because remove takes the element out of Children. The last child is
    // fetched anew each time, so a removal that changes the list does no harm to the iteration.
    while (!Children.empty())
        (*Children.getLast())->remove();
}

// Finds the element under the mouse and keeps a reference on it until the next update. The
// previous element's reference is released at the very end, so it is still alive while it receives
// its left event. If the element is unchanged, the grab and the drop cancel out.
void CGUIEnvironment::updateHoveredElement(core::position2d<s32> mousePos)
{
    IGUIElement* lastHovered = Hovered;
    LastHoveredMousePos = mousePos;

    Hovered = getElementFromPoint(mousePos);
    if (Hovered)
    {
        const u32 now = os::Timer::getTime();
        // The root is this object, and holding a reference on itself would stop it from ever being
        // destroyed.
        if (Hovered != root())
            Hovered->grab();

        if (Hovered != lastHovered)
        {
            if (lastHovered)
                sendGUIEvent(lastHovered, EGET_ELEMENT_LEFT, 0);

            if (ToolTip.Element)
            {
                // Two references end here: remove takes the tip from its parent, and drop releases
                // the one that OnPostRender took for ToolTip.Element.
                ToolTip.Element->remove();
                ToolTip.Element->drop();
                ToolTip.Element = 0;
                ToolTip.LastTime += ToolTipRelaunchDelay;
            }
            else if (ToolTip.LastTime > now - ToolTip.LastTime)
                ToolTip.LastTime += ToolTipRelaunchDelay;
            else
                ToolTip.LastTime = now;

            sendGUIEvent(Hovered, EGET_ELEMENT_HOVERED, 0);
        }
    }

    if (lastHovered && lastHovered != root())
        lastHovered->drop();
}

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
    // Only mouse and key events are handled; other kinds return false at once.
    switch (event.EventType)
    {
    case EET_MOUSE_INPUT_EVENT:
    {
        // The hover state has to be current before the next step, because a press gives the focus
        // to whatever is hovered.
        updateHoveredElement(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));

        // A press on the element that already has the focus changes nothing. A press on the bare
        // root clears the focus, because setFocus takes the root as null.
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN && (!Focus || (Hovered && Hovered != Focus)))
            setFocus(Hovered);

        if (Focus)
        {
            if (Focus->OnEvent(event))
                return true;
            // The focused element has the first say, and normally its refusal is final. Only when
            // no element has the focus after its handler ran is the event offered to the hovered
            // element.
            if (Focus)
                return false;
        }
        return Hovered ? Hovered->OnEvent(event) : false;
    }
    case EET_KEY_INPUT_EVENT:
    {
        if (event.KeyInput.PressedDown && event.KeyInput.Key == KEY_TAB)
        {
            IGUIElement* next = getNextElement(event.KeyInput.Shift, event.KeyInput.Control);
            // When there is no other element to go to, or the change is refused, the Tab key goes
            // on to the focused element like any other key.
            if (next && next != Focus && setFocus(next))
                return true;
        }
        return Focus ? Focus->OnEvent(event) : false;
    }
    default: return false;
    }
}

void CGUIEnvironment::setUserEventReceiver(IEventReceiver* receiver)
{
    // The receiver is stored without a reference, so it must outlive the environment or be
    // replaced with null before it is destroyed.
    UserReceiver = receiver;
}

// Last stop for events that reach the root. Mouse and key events are reported as unhandled, so the
// caller of postEventFromUser can still use them, and events about the root itself are not shown
// to the user receiver.
bool CGUIEnvironment::OnEvent(const SEvent& event)
{
    if (!UserReceiver)
        return false;
    if (event.EventType == EET_MOUSE_INPUT_EVENT || event.EventType == EET_KEY_INPUT_EVENT)
        return false;
    if (event.EventType == EET_GUI_EVENT && event.GUIEvent.Caller == root())
        return false;
    return UserReceiver->OnEvent(event);
}

void CGUIEnvironment::OnPostRender(u32 time)
{
    IGUIFont* font = CurrentSkin ? CurrentSkin->getFont(EGDF_TOOLTIP) : 0;
    // With LastTime 5000 and LaunchTime 1000, the tip can open from time 6000 on. It also needs a
    // hovered element other than the root, a text, a skin font and no tip already open.
    if (time - ToolTip.LastTime >= ToolTip.LaunchTime && Hovered && Hovered != root() && !ToolTip.Element &&
        Hovered->getToolTipText().size() > 0 && font)
    {
        const core::stringw& text = Hovered->getToolTipText();
        const core::dimension2d<s32> dim = font->getDimension(text.c_str());
        const s32 dx = CurrentSkin->getSize(EGDS_TEXT_DISTANCE_X);
        const s32 dy = CurrentSkin->getSize(EGDS_TEXT_DISTANCE_Y);
        const s32 x = LastHoveredMousePos.X;
        const s32 y = LastHoveredMousePos.Y;
        // The box stands above the pointer with its left edge at the pointer. For a pointer at
        // (100, 200), a text of 60 x 14 and distances of 2, it runs from (100, 181) to (164, 198).
        core::rect<s32> box(x, y - (dim.Height + 2 * dy) - 1, x + dim.Width + 2 * dx, y - 2);

        // Kept inside the root when it fits there.
        const core::rect<s32>& area = AbsoluteRect;
        if (area.getWidth() >= box.getWidth() && area.getHeight() >= box.getHeight())
        {
            // Each correction moves the box without resizing it: a right edge at 500 in an area
            // ending at 480 shifts it left by 20. As the box fits, the left and top corrections
            // cannot push it out again on the other side.
            if (box.LowerRightCorner.X > area.LowerRightCorner.X)
                box -= core::position2d<s32>(box.LowerRightCorner.X - area.LowerRightCorner.X, 0);
            if (box.LowerRightCorner.Y > area.LowerRightCorner.Y)
                box -= core::position2d<s32>(0, box.LowerRightCorner.Y - area.LowerRightCorner.Y);
            if (box.UpperLeftCorner.X < area.UpperLeftCorner.X)
                box += core::position2d<s32>(area.UpperLeftCorner.X - box.UpperLeftCorner.X, 0);
            if (box.UpperLeftCorner.Y < area.UpperLeftCorner.Y)
                box += core::position2d<s32>(0, area.UpperLeftCorner.Y - box.UpperLeftCorner.Y);
        }

        IGUIStaticText* tip = addStaticText(text.c_str(), box, true, true, root(), -1, true);
        tip->setOverrideColor(CurrentSkin->getColor(EGDC_TOOLTIP));
        tip->setBackgroundColor(CurrentSkin->getColor(EGDC_TOOLTIP_BACKGROUND));
        tip->setOverrideFont(font);
        tip->setSubElement(true);
        // The parent owns the tip that addStaticText returned. This extra reference belongs to
        // ToolTip.Element and keeps the pointer valid even if the tip is removed from the tree
        // elsewhere.
        tip->grab();
        ToolTip.Element = tip;

        core::rect<s32> fitted = tip->getRelativePosition();
        // Word wrapping can change the number of lines, so the height is taken from the tip itself
        // once its font is set. The top edge stays where it is and the bottom edge moves.
        fitted.LowerRightCorner.Y = fitted.UpperLeftCorner.Y + tip->getTextHeight();
        tip->setRelativePosition(fitted);
    }

    IGUIElement::OnPostRender(time);
}

// Chooses the target of the Tab key. A plain search stays inside the tab group of the focused
// element, while a group search goes over the whole tree from the root. The walk itself is done by
// the start element's getNextElement, which fills in first and closest.
IGUIElement* CGUIEnvironment::getNextElement(bool reverse, bool group)
{
    IGUIElement* start = Focus ? Focus->getTabGroup() : 0;

    s32 startOrder = -1;
    if (group)
        startOrder = start ? start->getTabOrder() : -1;
    else if (Focus && !Focus->isTabGroup())
    {
        startOrder = Focus->getTabOrder();
        // An element without a tab order of its own, marked by -1, borrows the order of its
        // nearest ancestor that has one.
        for (IGUIElement* e = Focus->getParent(); startOrder == -1 && e; e = e->getParent())
            startOrder = e->getTabOrder();
    }

    if (group || !start)
        start = root();

    // Going forward from order 4 looks for 5, and going back looks for 3. With no start order,
    // forward looks for 0, while backward gives -2, which is replaced by a very large order so
    // that the search begins at the end.
    s32 wanted = reverse ? startOrder - 1 : startOrder + 1;
    if (wanted == -2)
        wanted = 1073741824;

    IGUIElement* first = 0;
    IGUIElement* closest = 0;
    start->getNextElement(startOrder, reverse, group, wanted, first, closest);
    if (closest)
        return closest;
    // With no closest match, the first candidate is used, which is what makes the order wrap
    // around.
    if (first)
        return first;
    // Focusing the root clears the focus, so a group search that finds nothing leaves the tree
    // unfocused when postEventFromUser applies the result.
    return group ? root() : 0;
}

IGUISkin* CGUIEnvironment::getSkin() const
{
    return CurrentSkin;
}

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
    // This test is needed for correctness too: dropping the last reference of the current skin and
    // then grabbing the same skin would touch a destroyed object.
    if (CurrentSkin == skin)
        return;
    if (CurrentSkin)
        CurrentSkin->drop();
    CurrentSkin = skin;
    if (CurrentSkin)
        CurrentSkin->grab();
}

// Makes a skin that starts out with the built-in font. The caller owns the returned reference and
// has to drop it after handing the skin to setSkin.
IGUISkin* CGUIEnvironment::createSkin(EGUI_SKIN_TYPE type)
{
    IGUISkin* skin = new (MEMHINT_NONE) CGUISkin(type, Driver);
    IGUIFont* builtIn = getBuiltInFont();
    // Only a bitmap font carries a sprite bank for the skin's icons. If the built-in font failed
    // to load, the other branch sets a null font.
    if (builtIn && builtIn->getType() == EGFT_BITMAP)
    {
        IGUIFontBitmap* bitmap = static_cast<IGUIFontBitmap*>(builtIn);
        skin->setFont(bitmap);
        skin->setSpriteBank(bitmap->getSpriteBank());
    }
    else
        skin->setFont(builtIn);
    return skin;
}

IGUIFont* CGUIEnvironment::getFont(const c8* filename)
{
    const c8* name = filename ? filename : "";
    SNamed<IGUIFont> record;
    record.NamedPath = lowered(name);
    record.Item = findNamed(Fonts, record.NamedPath);
    // The cache keeps the reference, so a caller that stores the font beyond the environment's
    // life must grab it.
    if (record.Item)
        return record.Item;

    if (!FileSystem || !FileSystem->existFile(name))
    {
        os::Printer::log("Could not load font because the file does not exist", record.NamedPath.c_str(),
                         ELL_ERROR);
        return 0;
    }

    // A font described in XML needs an XML reader, which this engine does
    // not have: every font is an image font loaded from the key.
    CGUIFont* font = new (MEMHINT_NONE) CGUIFont(this, record.NamedPath.c_str());
    if (!font->load(record.NamedPath.c_str()))
    {
        // A failed font is not cached, so a later call with the same name tries again.
        font->drop();
        return 0;
    }
    record.Item = font;
    Fonts.push_back(record);
    return font;
}

// Looks up a font by its file key and size together; a negative result means it is not cached. The
// index holds only until TTFonts changes.
s32 CGUIEnvironment::findTTFont(const core::stringc& key, u32 size)
{
    STTFont probe;
    probe.Filename = key;
    probe.Size = size;
    probe.Font = 0;
    return TTFonts.binary_search(probe);
}

// Works on two caches, because one face serves several sizes: asking for the same name at 12 and
// then at 20 loads one face and makes two fonts. Both the file and the path form come here.
IGUITTFont* CGUIEnvironment::getTTFont(const c8* name, io::IReadFile* file, u32 size)
{
    SFace face;
    face.Filename = lowered(name);
    face.Face = 0;
    const s32 foundFace = Faces.binary_search(face);
    if (foundFace >= 0)
        face.Face = Faces[foundFace].Face;
    else
    {
        face.Face = new (MEMHINT_NONE) CGUITTFace();
        // An open file is read only when its name has no cached face; otherwise it serves merely
        // as a key.
        if (!(file ? face.Face->load(file) : face.Face->load(face.Filename.c_str())))
        {
            face.Face->drop();
            return 0;
        }
        Faces.push_back(face);
    }

    const s32 foundFont = findTTFont(face.Filename, size);
    if (foundFont >= 0)
        return TTFonts[foundFont].Font;

    STTFont font;
    font.Filename = face.Filename;
    font.Size = size;
    font.Font = new (MEMHINT_NONE) CGUITTFont(Driver);
    if (!font.Font->attach(face.Face, size, 0, video::SColor(0)))
    {
        // Only the font is given up. The face loaded for it stays cached for later requests.
        font.Font->drop();
        return 0;
    }
    TTFonts.push_back(font);
    return font.Font;
}

IGUITTFont* CGUIEnvironment::getTTFont(const c8* filename, u32 size)
{
    return getTTFont(filename, 0, size);
}

IGUITTFont* CGUIEnvironment::getTTFont(io::IReadFile* file, u32 size)
{
    return file ? getTTFont(file->getFileName(), file, size) : 0;
}

bool CGUIEnvironment::removeTTFontByName(const c8* name, u32 size)
{
    SFace face;
    face.Filename = lowered(name);
    face.Face = 0;
    if (Faces.binary_search(face) < 0)
        return false;
    const s32 found = findTTFont(face.Filename, size);
    if (found < 0)
        return false;
    TTFonts[found].Font->drop();
    TTFonts.erase((u32)found);
    // This has to follow the erase, since a face is kept while any entry in TTFonts still names
    // it. The result is ignored because a face in use by another size is no failure here.
    removeTTFontFaceByName(name);
    return true;
}

bool CGUIEnvironment::removeTTFontFaceByName(const c8* name)
{
    SFace face;
    face.Filename = lowered(name);
    face.Face = 0;
    const s32 found = Faces.binary_search(face);
    if (found < 0)
        return false;
    // The sizes of one face are separate entries, so the whole list is checked before the face is
    // released.
    for (u32 i = 0; i < TTFonts.size(); ++i)
        if (TTFonts[i].Filename == face.Filename)
            return false;
    Faces[found].Face->drop();
    Faces.erase((u32)found);
    return true;
}

bool CGUIEnvironment::removeTTFont(const c8* filename, u32 size)
{
    return removeTTFontByName(filename, size);
}

bool CGUIEnvironment::removeTTFont(io::IReadFile* file, u32 size)
{
    return file ? removeTTFontByName(file->getFileName(), size) : false;
}

bool CGUIEnvironment::removeTTFontFace(const c8* filename)
{
    return removeTTFontFaceByName(filename);
}

bool CGUIEnvironment::removeTTFontFace(io::IReadFile* file)
{
    return file ? removeTTFontFaceByName(file->getFileName()) : false;
}

void CGUIEnvironment::loadBuiltInFont()
{
    // The image is wrapped without a copy. The final false keeps the file object from freeing the
    // data, which is a static array, and the cast only satisfies the parameter type.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(BuiltInFontData), (long)BuiltInFontDataSize,
                                                   BuiltInFontName, false);
    CGUIFont* font = new (MEMHINT_NONE) CGUIFont(this, BuiltInFontName);
    if (!font->load(file))
    {
        os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
        font->drop();
        file->drop();
        return;
    }
    SNamed<IGUIFont> record;
    record.NamedPath = BuiltInFontName;
    record.Item = font;
    // The cache takes over the font's creation reference, while the file is no longer needed once
    // the font has loaded.
    Fonts.push_back(record);
    file->drop();
}

IGUIFont* CGUIEnvironment::getBuiltInFont()
{
    // Found by its name, so that a cached name sorting before it does not
    // stand in for it.
    return findNamed(Fonts, BuiltInFontName);
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* filename)
{
    const core::stringc key = lowered(filename);
    // A hit can only be a bank that addEmptySpriteBank has put into the cache.
    if (IGUISpriteBank* bank = findNamed(Banks, key))
        return bank;
    if (!FileSystem || !FileSystem->existFile(key.c_str()))
        os::Printer::log("Could not load sprite bank because the file does not exist", filename ? filename : "",
                         ELL_ERROR);
    // Nothing loads sprite banks from files.
    return 0;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* name)
{
    SNamed<IGUISpriteBank> record;
    record.NamedPath = name ? name : "";
    // A name already in use gives null and not the existing bank, so two callers cannot end up
    // filling the same one unknowingly.
    if (findNamed(Banks, record.NamedPath))
        return 0;
    record.Item = new (MEMHINT_NONE) CGUISpriteBank(this);
    Banks.push_back(record);
    return record.Item;
}

IGUIElement* CGUIEnvironment::getRootGUIElement()
{
    return this;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                               bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
    IGUIStaticText* t = new (MEMHINT_NONE)
        CGUIStaticText(text, border, this, parent ? parent : root(), id, rectangle, fillBackground);
    t->setWordWrap(wordWrap);
    // The new element has been attached to its parent, whose reference is the one that remains.
    // The returned pointer is borrowed and stays valid while the parent or another holder keeps
    // the element.
    t->drop();
    return t;
}

// The stock widgets are not part of this engine: their creators make nothing.
IGUIElement* CGUIEnvironment::addButton(const core::rect<s32>&, IGUIElement*, s32, const wchar_t*, const wchar_t*)
{
    // The null also travels back through the default factory, so addGUIElement goes on to other
    // registered factories for such a type.
    return 0;
}
IGUIElement* CGUIEnvironment::addWindow(const core::rect<s32>&, bool, const wchar_t*, IGUIElement*, s32)
{
    return 0;
}
IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement*) { return 0; }
IGUIElement* CGUIEnvironment::addMessageBox(const wchar_t*, const wchar_t*, bool, s32, IGUIElement*, s32)
{
    return 0;
}
IGUIElement* CGUIEnvironment::addScrollBar(bool, const core::rect<s32>&, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addImage(video::ITexture*, core::position2d<s32>, bool, IGUIElement*, s32,
                                       const wchar_t*)
{
    return 0;
}
IGUIElement* CGUIEnvironment::addImage(const core::rect<s32>&, IGUIElement*, s32, const wchar_t*) { return 0; }
IGUIElement* CGUIEnvironment::addCheckBox(bool, const core::rect<s32>&, IGUIElement*, s32, const wchar_t*)
{
    return 0;
}
IGUIElement* CGUIEnvironment::addListBox(const core::rect<s32>&, IGUIElement*, s32, bool) { return 0; }
IGUIElement* CGUIEnvironment::addMeshViewer(const core::rect<s32>&, IGUIElement*, s32, const wchar_t*)
{
    return 0;
}
IGUIElement* CGUIEnvironment::addFileOpenDialog(const wchar_t*, bool, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addColorSelectDialog(const wchar_t*, bool, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addEditBox(const wchar_t*, const core::rect<s32>&, bool, IGUIElement*, s32)
{
    return 0;
}
IGUIElement* CGUIEnvironment::addSpinBox(const wchar_t*, const core::rect<s32>&, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addInOutFader(const core::rect<s32>*, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addTabControl(const core::rect<s32>&, IGUIElement*, bool, bool, s32) { return 0; }
IGUIElement* CGUIEnvironment::addTab(const core::rect<s32>&, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addContextMenu(const core::rect<s32>&, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addMenu(IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addToolBar(IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addComboBox(const core::rect<s32>&, IGUIElement*, s32) { return 0; }
IGUIElement* CGUIEnvironment::addTable(const core::rect<s32>&, IGUIElement*, s32, bool) { return 0; }

IGUIElementFactory* CGUIEnvironment::getDefaultGUIElementFactory() const
{
    // Index 0 is the default factory because the constructor registers it before anyone else can,
    // and no entry is removed before the destructor.
    return getGUIElementFactory(0);
}

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    // The list shares ownership, so the caller still has to drop its own reference.
    factoryToAdd->grab();
    GUIElementFactoryList.push_back(factoryToAdd);
}

u32 CGUIEnvironment::getRegisteredGUIElementFactoryCount() const
{
    return GUIElementFactoryList.size();
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
    return index < GUIElementFactoryList.size() ? GUIElementFactoryList[index] : 0;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* elementName, IGUIElement* parent)
{
    if (!parent)
        parent = root();
    // Factories are asked in the order of registration, and the first element made wins. A later
    // factory therefore cannot replace a type that an earlier one creates.
    for (u32 i = 0; i < GUIElementFactoryList.size(); ++i)
        if (IGUIElement* node = GUIElementFactoryList[i]->addGUIElement(elementName, parent))
            return node;
    return 0;
}

bool CGUIEnvironment::saveGUI(const c8*, IGUIElement*)
{
    // Saving needs an XML writer, which this engine does not have. The file
    // is not created, so an existing one keeps its contents.
    return false;
}

bool CGUIEnvironment::saveGUI(io::IWriteFile*, IGUIElement*)
{
    return false;
}

bool CGUIEnvironment::loadGUI(const c8* filename, IGUIElement* parent)
{
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file)
    {
        os::Printer::log("Unable to open gui file", filename ? filename : "", ELL_ERROR);
        return false;
    }
    const bool ok = loadGUI(file, parent);
    // This method opened the file, so it closes it whatever the result of the load.
    file->drop();
    return ok;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement*)
{
    if (!file)
    {
        os::Printer::log("Unable to open GUI file", ELL_ERROR);
        return false;
    }
    // Reading needs an XML reader, which this engine does not have.
    os::Printer::log("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
    return false;
}

void CGUIEnvironment::writeGUIElement(io::IXMLWriter*, IGUIElement*) {}

void CGUIEnvironment::readGUIElement(io::IXMLReader*, IGUIElement*) {}

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!CurrentSkin)
        return;
    // The skin type is stored by name, which is how deserializeAttributes finds it again. Without
    // a skin nothing is written.
    out->addEnum("Skin", CurrentSkin->getType(), GUISkinTypeNames);
    CurrentSkin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (in->existsAttribute("Skin"))
    {
        // By its name; any other value is an unknown skin.
        const core::stringc name = in->getAttributeAsEnumeration("Skin");
        // A name that matches no entry leaves this value, and a skin of that type is then
        // requested like any other.
        s32 type = EGST_UNKNOWN;
        for (s32 i = 0; GUISkinTypeNames[i]; ++i)
            if (name == GUISkinTypeNames[i])
                type = i;
        // A skin of the right type is kept and only receives the attributes, so its object stays
        // the same for those who hold it.
        if (!CurrentSkin || CurrentSkin->getType() != (EGUI_SKIN_TYPE)type)
        {
            IGUISkin* skin = createSkin((EGUI_SKIN_TYPE)type);
            setSkin(skin);
            skin->drop();
        }
        if (CurrentSkin)
            CurrentSkin->deserializeAttributes(in, options);
    }
    // The root's size comes from the driver and not from the attributes. On a turned screen, the
    // next drawAll swaps the sides.
    RelativeRect = AbsoluteRect = screenRect(Driver);
}

} // namespace gui
} // namespace irr

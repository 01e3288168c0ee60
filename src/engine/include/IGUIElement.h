#ifndef VELMORA_I_GUI_ELEMENT_H
#define VELMORA_I_GUI_ELEMENT_H

#include "EGUIElementTypes.h"
#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "dimension2d.h"
#include "irrList.h"
#include "irrString.h"
#include "position2d.h"
#include "rect.h"

namespace irr
{
namespace gui
{

class IGUIEnvironment;

//! Base of every GUI element and of the GUI environment (the root of its own
//! tree). The parent holds a reference on each child, never the reverse.
class IGUIElement : public IEventReceiver, public virtual io::IAttributeExchangingObject
{
public:
    //! Adopted by the parent, when one is given, which then holds a reference.
    IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    //! Detaches and releases the children, first to last.
    ~IGUIElement() override;

    //! The parent's answer, or false without a parent.
    bool OnEvent(const SEvent& event) override;
    virtual void updateAbsolutePosition();
    //! Inside the absolute clipping rectangle, all four edges included.
    virtual bool isPointInside(const core::position2d<s32>& point) const;
    virtual void addChild(IGUIElement* child);
    virtual void removeChild(IGUIElement* child);
    //! Leaves the parent, if any.
    virtual void remove();
    //! Draws the children when visible.
    virtual void draw();
    virtual void OnPostRender(u32 timeMs);
    virtual void move(core::position2d<s32> absoluteMovement);
    virtual bool isVisible() const { return IsVisible; }
    virtual void setVisible(bool visible) { IsVisible = visible; }
    virtual bool isSubElement() const { return IsSubElement; }
    virtual void setSubElement(bool subElement) { IsSubElement = subElement; }
    virtual bool isEnabled() const { return IsEnabled; }
    virtual void setEnabled(bool enabled) { IsEnabled = enabled; }
    //! A null text gives an empty one.
    virtual void setText(const wchar_t* text);
    virtual const wchar_t* getText() const { return Text.c_str(); }
    virtual void setToolTipText(const wchar_t* text);
    virtual const core::stringw& getToolTipText() const { return ToolTipText; }
    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }
    //! Puts a child last (drawn last, found first); false for a stranger.
    virtual bool bringToFront(IGUIElement* element);
    virtual const core::list<IGUIElement*>& getChildren() const { return Children; }
    virtual IGUIElement* getElementFromId(s32 id, bool searchChildren = false) const;
    //! Null for the types without a name.
    virtual const c8* getTypeName() const;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    //! Position in the parent before the size limits; updates the tree.
    void setRelativePosition(const core::rect<s32>& rectangle);
    //! The deepest visible element under the point, or null.
    IGUIElement* getElementFromPoint(const core::position2d<s32>& point);

    IGUIElement* getParent() const { return Parent; }
    EGUI_ELEMENT_TYPE getType() const { return Type; }
    const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
    const core::rect<s32>& getAbsolutePosition() const { return AbsoluteRect; }
    const core::rect<s32>& getAbsoluteClippingRect() const { return AbsoluteClippingRect; }
    const core::rect<s32>& getDesiredRect() const { return DesiredRect; }

    //! The four edges' alignments; scale fractions are taken from the
    //! desired rectangle when there is a parent.
    void setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
    //! Size limits (a maximum of 0 is no limit); each updates the tree.
    void setMaxSize(core::dimension2di size);
    void setMinSize(core::dimension2di size);
    const core::dimension2di& getMaxSize() const { return MaxSize; }
    const core::dimension2di& getMinSize() const { return MinSize; }
    //! Clip against the top ancestor instead of the parent.
    void setNotClipped(bool noClip) { NoClip = noClip; }
    bool isNotClipped() const { return NoClip; }
    //! No clipping at all.
    void setIgnoreAllClipping(bool ignore) { IgnoreAllClipping = ignore; }
    bool isIgnoringAllClipping() const { return IgnoreAllClipping; }

    void setTabStop(bool enable) { IsTabStop = enable; }
    bool isTabStop() const { return IsTabStop; }
    void setTabOrder(s32 index) { TabOrder = index; }
    s32 getTabOrder() const { return TabOrder; }
    void setTabGroup(bool isGroup) { IsTabGroup = isGroup; }
    bool isTabGroup() const { return IsTabGroup; }
    //! The nearest element marked a tab group, from this one up.
    IGUIElement* getTabGroup();
    //! The element-side walk of tab navigation over the children: an element
    //! with the wanted order ends it (true, in closest); otherwise closest
    //! and first keep the best candidates, the first found winning a tie.
    bool getNextElement(s32 startOrder, bool reverse, bool group, s32 wantedOrder, IGUIElement*& first,
                        IGUIElement*& closest) const;

protected:
    //! Recomputes the scale fractions of the edges aligned "scale" from the
    //! desired rectangle, against the parent's size (0 for an empty parent).
    void updateScaleRect();

    core::list<IGUIElement*> Children;
    IGUIElement* Parent;
    core::rect<s32> RelativeRect;
    core::rect<s32> AbsoluteRect;
    core::rect<s32> AbsoluteClippingRect;
    core::rect<s32> DesiredRect;
    core::rect<s32> LastParentRect;
    core::rect<f32> ScaleRect;
    core::dimension2di MaxSize;
    core::dimension2di MinSize;
    bool IsVisible;
    bool IsEnabled;
    bool IsSubElement;
    bool NoClip;
    bool IgnoreAllClipping;
    core::stringw Text;
    core::stringw ToolTipText;
    s32 ID;
    bool IsTabStop;
    s32 TabOrder;
    bool IsTabGroup;
    EGUI_ALIGNMENT AlignLeft;
    EGUI_ALIGNMENT AlignRight;
    EGUI_ALIGNMENT AlignTop;
    EGUI_ALIGNMENT AlignBottom;
    //! Not reference counted.
    IGUIEnvironment* Environment;
    EGUI_ELEMENT_TYPE Type;
};

} // namespace gui
} // namespace irr

#endif

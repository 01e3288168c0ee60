#ifndef VELMORA_C_GUI_STATIC_TEXT_H
#define VELMORA_C_GUI_STATIC_TEXT_H

#include "IGUIStaticText.h"
#include "irrArray.h"

namespace irr
{
namespace gui
{

//! A text drawn in lines in its rectangle, over an optional background and
//! inside an optional frame. Tooltips are static texts.
class CGUIStaticText : public IGUIStaticText
{
public:
    CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                   const core::rect<s32>& rectangle, bool background = false);
    ~CGUIStaticText() override;

    void draw() override;
    void setOverrideFont(IGUIFont* font = 0) override;
    IGUIFont* getOverrideFont() const override;
    void setOverrideColor(video::SColor color) override;
    video::SColor getOverrideColor() const override;
    void enableOverrideColor(bool enable) override;
    bool isOverrideColorEnabled() const override;
    void setBackgroundColor(video::SColor color) override;
    video::SColor getBackgroundColor() const override;
    void setDrawBackground(bool draw) override;
    bool isDrawBackgroundEnabled() const override;
    void setDrawBorder(bool draw) override;
    bool isDrawBorderEnabled() const override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override;
    s32 getTextHeight() const override;

    //! The lines the text is drawn in: broken at line feeds and, with word
    //! wrap, before a word that would pass the text area's width.
    core::array<core::stringw> getLines() const;

private:
    //! The override font, else the skin's default font, else null.
    IGUIFont* getActiveFont() const;
    //! The area the text is laid out in: the absolute rectangle, narrowed
    //! by the skin's text distance on both sides when there is a border.
    core::rect<s32> getTextArea() const;
    s32 getLineHeight(IGUIFont* font) const;

    bool Border;
    bool Background;
    bool WordWrap;
    bool OverrideColorEnabled;
    video::SColor OverrideColor;
    video::SColor BGColor;
    IGUIFont* OverrideFont;
};

} // namespace gui
} // namespace irr

#endif

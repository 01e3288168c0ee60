/*
 * Draws a text block as background, frame, lines of text and then whatever the base element draws.
 * The lines are worked out afresh from the text, the active font and the text area each time they
 * are needed, so a changed text, font or wrap flag needs no invalidation. Both the drawing and the
 * height query use the same line breaking and line height, so a caller can size the element from
 * the reported height. The skin supplies the font, text colour and frame colour unless an override
 * is set.
 */
#include "CGUIStaticText.h"

#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IVideoDriver.h"

namespace irr
{
namespace gui
{

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment,
                               IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle), Border(border), Background(background), WordWrap(false),
      OverrideColorEnabled(false), OverrideColor(255, 255, 255, 255), BGColor(255, 210, 210, 210), OverrideFont(0)
{
    // A null text is taken as an empty one.
    Text = text ? text : L"";
    // The skin's colour is copied once here; the value in the initialiser list remains when there
    // is no skin.
    if (environment && environment->getSkin())
        BGColor = environment->getSkin()->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
    if (OverrideFont)
        OverrideFont->drop();
}

IGUIFont* CGUIStaticText::getActiveFont() const
{
    if (OverrideFont)
        return OverrideFont;
    IGUISkin* skin = Environment ? Environment->getSkin() : 0;
    return skin ? skin->getFont(EGDF_DEFAULT) : 0;
}

core::rect<s32> CGUIStaticText::getTextArea() const
{
    // Only the left and right sides are narrowed; the text starts at the rectangle's top edge. A
    // text distance of 2 turns X 10 to 110 into 12 to 108.
    core::rect<s32> area = AbsoluteRect;
    IGUISkin* skin = Environment ? Environment->getSkin() : 0;
    if (Border && skin)
    {
        const s32 dx = skin->getSize(EGDS_TEXT_DISTANCE_X);
        area.UpperLeftCorner.X += dx;
        area.LowerRightCorner.X -= dx;
    }
    return area;
}

s32 CGUIStaticText::getLineHeight(IGUIFont* font) const
{
    // The font must not be null; both callers test it first.
    return font->getDimension(L"A").Height + font->getKerningHeight();
}

core::array<core::stringw> CGUIStaticText::getLines() const
{
    // At 10 pixels a character and a width of 80, "one two three" goes like this: "one two "
    // measures 80 and fits, adding "three" makes 130, so "one two" is stored and "three" starts
    // the next line.
    core::array<core::stringw> lines;
    IGUIFont* font = getActiveFont();
    const s32 width = getTextArea().getWidth();
    core::stringw line;
    core::stringw word;
    // Ends the word at hand: it joins the line when it fits (or the line is
    // empty), otherwise it starts the next line.
    auto endWord = [&]() {
        if (word.size() == 0)
            return;
        core::stringw joined = line + word;
        // The line must hold something before it can be broken, so a single word wider than the
        // area stays whole on its own line instead of producing an empty one. Without a font
        // nothing can be measured and only line feeds break.
        if (WordWrap && font && line.size() > 0 && font->getDimension(joined.c_str()).Width > width)
        {
            // The space that ended the line is not drawn.
            if (line.size() > 0 && line[line.size() - 1] == L' ')
                line = line.subString(0, (s32)line.size() - 1);
            lines.push_back(line);
            line = word;
        }
        else
            line = joined;
        word = L"";
    };
    for (const wchar_t* c = Text.c_str(); *c; ++c)
    {
        if (*c == L'\n')
        {
            // The pending word has to join its line before that line is stored, and it may itself
            // wrap first. The line is stored even when empty, so "a\n\nb" gives three lines.
            endWord();
            lines.push_back(line);
            line = L"";
        }
        else if (*c == L' ')
        {
            // The space belongs to the word before it and counts in the measured width. Each
            // further space in a row forms a word of its own, so repeated spaces are kept.
            word += *c;
            endWord();
        }
        else
            word += *c;
    }
    endWord();
    // An empty text still yields one empty line, while a line feed at the very end adds none:
    // "a\n" is one line.
    if (line.size() > 0 || lines.size() == 0)
        lines.push_back(line);
    return lines;
}

s32 CGUIStaticText::getTextHeight() const
{
    IGUIFont* font = getActiveFont();
    if (!font)
        return 0;
    // With word wrap the result depends on the current rectangle's width, so set the width before
    // asking. An empty text has the height of one line.
    return getLineHeight(font) * (s32)getLines().size();
}

void CGUIStaticText::draw()
{
    // Returning here skips the base class's drawing as well.
    if (!IsVisible)
        return;
    video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : 0;
    IGUISkin* skin = Environment ? Environment->getSkin() : 0;
    if (driver)
    {
        if (Background)
            driver->draw2DRectangle(BGColor, AbsoluteRect, &AbsoluteClippingRect);
        if (Border && skin)
        {
            // A one-pixel frame on the rectangle's inside.
            const video::SColor frame = skin->getColor(EGDC_3D_SHADOW);
            // The right and bottom edges are exclusive, so the last column is rr - 1 and the last
            // row b - 1.
            const core::rect<s32>& r = AbsoluteRect;
            const s32 l = r.UpperLeftCorner.X, t = r.UpperLeftCorner.Y;
            const s32 rr = r.LowerRightCorner.X, b = r.LowerRightCorner.Y;
            driver->draw2DRectangle(frame, core::rect<s32>(l, t, rr, t + 1), &AbsoluteClippingRect);
            driver->draw2DRectangle(frame, core::rect<s32>(l, b - 1, rr, b), &AbsoluteClippingRect);
            driver->draw2DRectangle(frame, core::rect<s32>(l, t, l + 1, b), &AbsoluteClippingRect);
            driver->draw2DRectangle(frame, core::rect<s32>(rr - 1, t, rr, b), &AbsoluteClippingRect);
        }
        IGUIFont* font = getActiveFont();
        if (font && Text.size() > 0)
        {
            // The override colour counts only while it is enabled; black is the fallback without a
            // skin.
            const video::SColor colour =
                OverrideColorEnabled ? OverrideColor
                                     : (skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0));
            const core::rect<s32> area = getTextArea();
            const s32 lineHeight = getLineHeight(font);
            const core::array<core::stringw> lines = getLines();
            core::rect<s32> lineRect(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.LowerRightCorner.X,
                                     area.UpperLeftCorner.Y + lineHeight);
            for (u32 i = 0; i < lines.size(); ++i)
            {
                // Lines are not limited to the rectangle's height; the clipping rectangle cuts off
                // what runs past it.
                font->draw(lines[i].c_str(), lineRect, colour, false, false, &AbsoluteClippingRect);
                lineRect.UpperLeftCorner.Y += lineHeight;
                lineRect.LowerRightCorner.Y += lineHeight;
            }
        }
    }
    IGUIElement::draw();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
    // The new font is grabbed before the old one is dropped, so setting the same font twice is
    // harmless. Null returns the text to the skin's font.
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
}

IGUIFont* CGUIStaticText::getOverrideFont() const { return OverrideFont; }

void CGUIStaticText::setOverrideColor(video::SColor color)
{
    OverrideColor = color;
    // Setting a colour also switches it on; enableOverrideColor can switch it off again without
    // losing the stored value.
    OverrideColorEnabled = true;
}

video::SColor CGUIStaticText::getOverrideColor() const { return OverrideColor; }
void CGUIStaticText::enableOverrideColor(bool enable) { OverrideColorEnabled = enable; }
bool CGUIStaticText::isOverrideColorEnabled() const { return OverrideColorEnabled; }
void CGUIStaticText::setBackgroundColor(video::SColor color) { BGColor = color; }
video::SColor CGUIStaticText::getBackgroundColor() const { return BGColor; }
void CGUIStaticText::setDrawBackground(bool draw) { Background = draw; }
bool CGUIStaticText::isDrawBackgroundEnabled() const { return Background; }
void CGUIStaticText::setDrawBorder(bool draw) { Border = draw; }
bool CGUIStaticText::isDrawBorderEnabled() const { return Border; }
void CGUIStaticText::setWordWrap(bool enable) { WordWrap = enable; }
bool CGUIStaticText::isWordWrapEnabled() const { return WordWrap; }

} // namespace gui
} // namespace irr

// The text operations of sprite banks used as bitmap fonts: the character
// to glyph mapping, advances, tags, measuring, wrapping and drawing.

#include "ASprite.h"

#include "CMainGame.h"
#include "DataFiles.h"
#include "IFileReadI.h"
#include "StringManager.h"
#include "irrLittleEndian.h"

using irr::core::rect;
using irr::core::stringw;

irr::core::map<wchar_t, int> g_jap_char_table;

// Limits the next text operation to the characters from _index1 up to, but not including, _index2;
// -1 means no limit. These members are static, so all banks share them: read a result before
// another call overwrites it.
int ASprite::_index1 = -1;
int ASprite::_index2 = -1;
int ASprite::_text_w = 0;
int ASprite::_text_h = 0;
int ASprite::lines = 0;
int ASprite::off[TEXT_MAX_LINES];

namespace
{
const wchar_t kLineFeed = 10;
const wchar_t kSpace = 32;
const wchar_t kNoBreakSpace = 160;
const wchar_t kBar = 124;
const wchar_t kGrave = 96;
const wchar_t kCircumflex = 94;
const wchar_t kNumberSign = 35;
const wchar_t kTilde = 126;
const int kTagFont = 3;
const int kTagFontJapanese = 6;
const char* const k_charTableFile = "chartable.bin";
} // namespace

// ---- Glyphs and metrics ---------------------------------------------------------------

int ASprite::LatinGlyph(wchar_t ch)
{
    // The mask keeps 12 bits, so the code is 0 to 4095 even where wchar_t is signed. Results past
    // the last frame are caught by the callers' checks against m_nFrames.
    const int c = static_cast<int>(static_cast<uint32_t>(ch) & 0xFFF);
    if (c == 32 || c == 160)
        return 0;
    if (c < 32)
        return c;
    switch (c)
    {
    case 125: return 126;
    case 161: return 123;
    case 169: return 122;
    case 186: return 124;
    case 223: return 155;
    default: break;
    }
    // 'A' (65) becomes frame 33 and character 233 becomes frame 133. The codes in the switch get
    // frames this arithmetic would not give, so they are taken out first.
    return c <= 190 ? c - 32 : c - 100;
}

int ASprite::GlyphOf(wchar_t c) const
{
    if (!IsJapanese())
        return LatinGlyph(c);
    // A character missing from the table has no glyph (never the throwing look-up).
    const irr::core::map<wchar_t, int>::Node* n = g_jap_char_table.find(c);
    return n ? n->getValue() : -1;
}

// Null tells FontOf to use the bank itself. It results from a selection other than 0, a missing
// sprite table or a slot that holds no bank.
ASprite* ASprite::GetTagFont(int selection) const
{
    if (selection != 0)
        return nullptr;
    CMainGame* game = getGame();
    if (!game->m_pSprites)
        return nullptr;
    const bool japanese = game->m_pStringManager && game->m_pStringManager->m_nLanguage == LANGUAGE_JP;
    return game->m_pSprites[japanese ? kTagFontJapanese : kTagFont];
}

ASprite* ASprite::FontOf(int selection)
{
    ASprite* tag = GetTagFont(selection);
    return tag ? tag : this;
}

// The metrics hold four entries per frame, with the left offset at 0 and the advance at 2. A
// recorded advance counts alone; where it is missing or 0, the box width is used and
// GetCharSpacing adds m_nCharSpacing.
int ASprite::GetFontFrameWidth(int g) const
{
    if (g < 0 || g >= m_nFrames)
        return 0;
    const int advance = m_pFontMetrics ? m_pFontMetrics[g * 4 + 2] : 0;
    return advance ? advance : GetFrameBoxWidth(g);
}

int ASprite::GetCharSpacing(int g) const
{
    if (g < 0 || g >= m_nFrames)
        return 0;
    const int advance = m_pFontMetrics ? m_pFontMetrics[g * 4 + 2] : 0;
    return advance ? 0 : m_nCharSpacing;
}

int ASprite::GetFontFrameLeft(int g) const
{
    if (g < 0 || g >= m_nFrames || !m_pFontMetrics)
        return 0;
    // The cast makes the entry signed: 254 becomes -2, and since DrawRange subtracts it, the glyph
    // lands 2 pixels further right at scale 100.
    return static_cast<signed char>(m_pFontMetrics[g * 4]);
}

int ASprite::Advance(int g) const
{
    if (g < 0 || g >= m_nFrames)
        return 0;
    return GetFontFrameWidth(g) + GetCharSpacing(g) + GetFrameBoxX(0);
}

int ASprite::GetCharSize(wchar_t c)
{
    if (c == kLineFeed || c == kBar || c == kCircumflex || c == kNumberSign || (c == kTilde && !IsJapanese()))
        return 0;
    if (c == kGrave)
        return Advance(0) / 2;
    if (c == kSpace || (c == kNoBreakSpace && !IsJapanese()))
        return Advance(0);
    return Advance(GlyphOf(c));
}

void ASprite::TextRange(const stringw& text, int& from, int& to)
{
    const int length = static_cast<int>(text.size());
    from = _index1 > 0 ? _index1 : 0;
    to = _index2 >= 0 ? _index2 : length;
    // With a length of 7, the range 5 to 9 becomes 5 to 7, and 9 to 12 becomes the empty range 7
    // to 7, so loops over it stay inside the text.
    if (to > length)
        to = length;
    if (from > to)
        from = to;
}

// "#" returns to the font the operation began with; "^" and a digit select
// (0, for "1": the tag font). Nothing past the range is read.
bool ASprite::SelectionTag(const stringw& text, int& i, int to, int& selection) const
{
    if (text[i] == kNumberSign)
        selection = m_nTagFont;
    else if (text[i] == kCircumflex)
    {
        // i moves onto the digit, and the caller's own ++i steps past it. "^1" gives 0, the tag
        // font; "^2" gives 1, for which GetTagFont returns null, so the bank itself is used.
        if (i + 1 < to)
            selection = text[++i] - 49;
    }
    else
        return false;
    return true;
}

// ---- Measuring ------------------------------------------------------------------------

void ASprite::UpdateStringSize(const stringw& text)
{
    int from, to;
    TextRange(text, from, to);
    const bool japanese = IsJapanese();
    int selection = m_nTagFont;
    _text_w = 0;
    // Even empty text is one line high. Each break adds a spacing and a line, so three lines of
    // height 10 with spacing 2 measure 34.
    _text_h = m_nLineHeight;
    int w = 0;
    for (int i = from; i < to; ++i)
    {
        const wchar_t c = text[i];
        if (c == kSpace || (c == kNoBreakSpace && !japanese))
            w += Advance(0);
        else if (c == kGrave)
            w += Advance(0) / 2;
        else if (c == kLineFeed || (c == kBar && !japanese))
        {
            if (w > _text_w)
                _text_w = w;
            _text_h += m_nLineSpacing + m_nLineHeight;
            w = 0;
        }
        else if (c == kBar)
            continue;
        else if (SelectionTag(text, i, to, selection))
            continue;
        else if (c == kTilde && !japanese)
            ++i;
        else
            w += FontOf(selection)->Advance(GlyphOf(c));
    }
    if (w > _text_w)
        _text_w = w;
}

// ---- Wrapping -------------------------------------------------------------------------

void ASprite::UpdatePage(const stringw& text, int width)
{
    int from, to;
    TextRange(text, from, to);
    const bool japanese = IsJapanese();
    // Breaks beyond the last line off can hold are not recorded.
    auto canBreak = [] { return lines + 1 < TEXT_MAX_LINES; };
    lines = 0;
    // w is the width of the current line so far, e its width up to the latest possible break.
    // While e is 0 there is nowhere to break, so a word wider than the page runs over the edge
    // instead of being split.
    int w = 0;
    int e = 0;
    for (int i = from; i < to; ++i)
    {
        const wchar_t c = text[i];
        if (c == kSpace)
        {
            // This break is provisional: a later space on the same line overwrites off[lines], and
            // only ++lines makes it final.
            off[lines] = i;
            e = w;
            w += Advance(0);
        }
        else if (c == kGrave || (c == kNoBreakSpace && !japanese))
            w += Advance(0) / 2;
        else if (c == kLineFeed || (c == kBar && !japanese))
        {
            if (!canBreak())
                continue;
            off[lines] = i;
            ++lines;
            w = 0;
            e = 0;
        }
        else if (c == kBar)
        {
            // In Japanese the bar takes no width and only permits a break here; in other languages
            // it was handled above as a forced line feed.
            off[lines] = i;
            e = w;
        }
        else if (c == kNumberSign)
            continue;
        else if (c == kCircumflex || c == kTilde)
            ++i;
        else
        {
            const int g = GlyphOf(c);
            w += Advance(g);
            if (e != 0 && w > width && canBreak())
            {
                ++lines;
                // The part after the break moves to the new line. With advances of 10, no spacing
                // and width 55, "aa bb cc" has e = 50 at the second space and w = 70 at the first
                // c; w drops to 20, and off ends as {5, 8}.
                w -= e + GetCharSpacing(g);
                e = 0;
            }
        }
    }
    ++lines;
    off[lines - 1] = static_cast<int>(text.size());
}

int ASprite::GetPageHeight(const stringw& text, int width)
{
    UpdatePage(text, width);
    return lines * (m_nLineSpacing + m_nLineHeight) - m_nLineSpacing;
}

// ---- Drawing --------------------------------------------------------------------------

void ASprite::DrawRange(const stringw& text, int from, int to, int x, int y, int alpha, int ignored, int scaleX,
                        int scaleY, EXT_DRAW_INFO* ext, const rect<int>* clip)
{
    const bool japanese = IsJapanese();
    const float sx = scaleX / 100.0f;
    const float sy = scaleY / 100.0f;
    const int lineStart = x;
    // The selection starts afresh on each call. DrawPage calls this once per line, so a "^" tag
    // does not reach past its wrapped line.
    int selection = m_nTagFont;
    for (int i = from; i < to; ++i)
    {
        const wchar_t c = text[i];
        if (c == kSpace || (c == kNoBreakSpace && !japanese))
        {
            ASprite* f = japanese ? this : FontOf(selection);
            x = static_cast<int>(x + (f->GetFontFrameWidth(0) + f->GetCharSpacing(0)) * sx + f->GetFrameBoxX(0));
        }
        else if (c == kGrave)
        {
            ASprite* f = japanese ? this : FontOf(selection);
            x = static_cast<int>(x + 0.5f * ((f->GetFontFrameWidth(0) + f->GetCharSpacing(0)) * sx +
                                             f->GetFrameBoxX(0)));
        }
        else if (c == kLineFeed || (c == kBar && !japanese))
        {
            y += static_cast<int>((m_nLineSpacing + GetFrameBoxHeight(0)) * sy);
            x = lineStart;
        }
        else if (c == kBar)
            continue;
        else if (SelectionTag(text, i, to, selection))
            continue;
        else if (c == kTilde && !japanese)
        {
            // Unlike the font selection, this digit goes into a member and outlasts the call;
            // DrawPage puts the old value back after the page.
            if (i + 1 < to)
                m_nDigitTag = text[++i] - 48;
        }
        else
        {
            const int g = GlyphOf(c);
            ASprite* f = FontOf(selection);
            if (g < 0 || g >= f->m_nFrames)
                continue; // no such glyph: nothing drawn, no width
            f->PaintFrame(g, x - static_cast<int>(f->GetFontFrameLeft(g) * sx), y, 0, 0, 0, alpha, ignored, scaleX,
                          scaleY, 0, 0, ext, clip);
            // x is cut to a whole number after each glyph. At scale 50, with no spacing or box
            // offset, two glyphs of width 7 take x from 10 to 13 and then to 16.
            x = static_cast<int>(x + (f->GetFontFrameWidth(g) + f->GetFrameBoxX(0)) * sx + f->GetCharSpacing(g) * sx);
        }
    }
}

void ASprite::DrawString(const stringw& text, int x, int y, int anchor, int alpha, int ignored, int scaleX, int scaleY,
                         bool flagB, bool flagA, EXT_DRAW_INFO* ext, const rect<int>* clip)
{
    EXT_DRAW_INFO local;
    if (!ext)
        ext = &local;
    if (flagB)
        ext->m_bFlagB = 1;
    if (flagA)
        ext->m_bFlagA = 1;
    y -= GetFrameBoxY(0);
    const float sx = scaleX / 100.0f;
    const float sy = scaleY / 100.0f;
    if (anchor & (ANCHOR_HCENTER | ANCHOR_VCENTER | ANCHOR_RIGHT | ANCHOR_BOTTOM))
    {
        // This measures the range that will be drawn, because _index1 and _index2 are reset only
        // at the end. At scale 50, a text 100 wide moves left by 50 for the right anchor and by 25
        // for the centre.
        UpdateStringSize(text);
        if (anchor & ANCHOR_RIGHT)
            x -= static_cast<int>(_text_w * sx);
        else if (anchor & ANCHOR_HCENTER)
            x -= static_cast<int>((_text_w >> 1) * sx);
        if (anchor & ANCHOR_BOTTOM)
            y -= static_cast<int>(_text_h * sy);
        else if (anchor & ANCHOR_VCENTER)
            y -= static_cast<int>((_text_h >> 1) * sy);
    }
    int from, to;
    TextRange(text, from, to);
    DrawRange(text, from, to, x, y, alpha, ignored, scaleX, scaleY, ext, clip);
    _index1 = _index2 = -1;
}

int ASprite::DrawPage(const stringw& text, int x, int y, int width, int firstLine, int lineCount, int charLimit,
                      int anchor, int mode, bool wrap, bool flagB, const rect<int>* clip)
{
    // Without wrap, the page uses lines and off as the latest UpdatePage of any bank left them.
    if (wrap)
        UpdatePage(text, width);
    const int h = m_nLineSpacing + m_nLineHeight;
    // Mode 0 draws the whole page and returns its height, and mode 1 only returns that height.
    // Mode 2 draws lineCount lines from firstLine and returns the number of lines in the text;
    // mode 3 only returns that number.
    const int pageHeight = (mode == 0 || mode == 1 ? lines : lineCount) * h - m_nLineSpacing;
    if (mode == 1)
        return pageHeight;
    if (mode == 3)
        return lines;
    if (mode != 0 && mode != 2)
        return 0;
    if (anchor & ANCHOR_VCENTER)
        y -= pageHeight / 2;
    else if (anchor & ANCHOR_BOTTOM)
        y -= pageHeight;
    if (mode == 0)
    {
        firstLine = 0;
        lineCount = lines;
    }
    const int digitTag = m_nDigitTag;
    const int length = static_cast<int>(text.size());
    const long long end = static_cast<long long>(firstLine) + lineCount < lines
                              ? static_cast<long long>(firstLine) + lineCount
                              : lines;
    int earlier = 0; // characters of the lines before
    int j = 0;
    for (long long k = firstLine; k < end; ++k, ++j)
    {
        // A skipped negative line still advances j, so with firstLine -1 the text's first line is
        // drawn on the second row.
        if (k < 0)
            continue;
        int from = k == 0 ? 0 : off[k - 1] + 1;
        int to = off[k];
        // A wrap of another text may name characters this one lacks.
        if (to > length)
            to = length;
        if (from > to)
            from = to;
        if (charLimit != -1)
        {
            if (earlier + (to - from) > charLimit)
            {
                // Break characters do not count towards the limit. With a limit of 6 and lines of
                // 5 and 2 characters, the first line is drawn whole and the second gets 6 - 5 = 1
                // character.
                to = from + (charLimit > earlier ? charLimit - earlier : 0);
                earlier = charLimit;
            }
            else
                earlier += to - from;
        }
        _index1 = from;
        _index2 = to;
        EXT_DRAW_INFO local;
        if (flagB)
            local.m_bFlagB = 1;
        const int lineY = y - GetFrameBoxY(0) + j * h;
        int lineX = x;
        if (anchor & (ANCHOR_RIGHT | ANCHOR_HCENTER))
        {
            UpdateStringSize(text);
            lineX -= (anchor & ANCHOR_RIGHT) ? _text_w : _text_w / 2;
        }
        DrawRange(text, from, to, lineX, lineY, 255, 0, 100, 100, &local, clip);
        _index1 = _index2 = -1;
    }
    m_nDigitTag = digitTag;
    return mode == 0 ? pageHeight : lines;
}

// ---- The Japanese character table -------------------------------------------------------

void ASprite::InitJapCharTable()
{
    g_jap_char_table.clear();
    IFileReadI* file = IFileReadI::Open(k_charTableFile);
    if (!file)
    {
        ReportUnreadFile(k_charTableFile, "cannot be read");
        return;
    }
    file->Skip(2);
    int n = 0;
    while (file->FTell() < static_cast<unsigned int>(file->fileSize()))
    {
        unsigned char b[2] = {0, 0};
        if (file->Read(b, 2) <= 0)
            break;
        // Codes from 0x8000 up turn negative, so where wchar_t has 32 bits 0x8000 is stored as
        // 0xFFFF8000. A look-up has to use the same form.
        const wchar_t c = static_cast<wchar_t>(static_cast<int16_t>(irr::core::readLE16(b)));
        // The order in the file gives the frame number, and repeats use none up: A, B, A, C gives
        // A 0, B 1 and C 2.
        if (!g_jap_char_table.find(c))
            g_jap_char_table.insert(c, n++);
    }
    IFileReadI::Close(file);
    g_jap_char_table.set(kLineFeed, 0);
    g_jap_char_table.set(kNumberSign, 0);
    g_jap_char_table.set(kCircumflex, 0);
}

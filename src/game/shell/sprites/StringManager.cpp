/*
 * Loads the texts of the current language and draws or measures them with the sprite font that
 * suits it. RefreshPacks opens the language's file and loads the packs chosen in m_nPackMask, so
 * language and mask must be set before it; GetString then finds a text by its id. The drawing and
 * measuring calls resolve their font through Font and pass the work to ASprite, whose static
 * members carry sizes and line breaks back. Numbers are formatted into one buffer of the manager,
 * which the next number overwrites.
 */
#include "StringManager.h"

#include <new>
#include <string>

#include "ASprite.h"
#include "CMainGame.h"
#include "DataFiles.h"
#include "LZMAFile.h"
#include "PaintObserver.h"

using irr::core::stringw;

namespace
{
const char* const k_textFiles[LANGUAGE_COUNT] = {"UK.bar", "FR.bar", "IT.bar", "DE.bar",
                                                 "SP.bar", "JP.bar", "KR.bar"};
const int k_packCount = 2;
// The two lists are not paired by position: TranslateFontId turns 0 into 5 and 2 into 4. A font
// added there belongs in these lists too, or ReloadFont will pass it over.
const int k_latinFonts[4] = {0, 2, 3, 7};
const int k_japaneseFonts[4] = {4, 5, 6, 8};

PaintCall DrawStringCall(int font, int id, const wchar_t* text, int x, int y, int anchor, int alpha, int scaleX,
                         int scaleY)
{
    PaintCall call = TextPaintCall(PAINT_CALL_STRING, font, id, text, x, y, anchor);
    call.alpha = alpha;
    call.scaleX = scaleX;
    call.scaleY = scaleY;
    return call;
}

PaintCall DrawPageCall(int font, int id, const wchar_t* text, int x, int y, int width, int anchor,
                       const irr::core::rect<int>* clip)
{
    PaintCall call = TextPaintCall(PAINT_CALL_PAGE, font, id, text, x, y, anchor);
    call.width = width;
    call.clip = clip;
    return call;
}
} // namespace

// ---- StringPack ------------------------------------------------------------------------

StringPack::StringPack() : m_nCount(0), m_pOffsets(nullptr), m_pChars(nullptr), m_nCharCount(0), m_nDamage(-1)
{
}

StringPack::~StringPack()
{
    Unload();
}

// The count and damage mark stay as they were; GetString tests the pointers, so an unloaded pack
// gives empty strings whatever its count.
void StringPack::Unload()
{
    delete[] m_pOffsets;
    delete[] m_pChars;
    m_pOffsets = nullptr;
    m_pChars = nullptr;
    m_nCharCount = 0;
}

int StringPack::Load(LZMAFile* file, int size, int mode)
{
    // Whatever is read, the file ends at the pack's end.
    const unsigned int end = file->ftell() + static_cast<unsigned int>(size > 0 ? size : 0);
    const int result = Read(file, size, mode);
    // Read may stop after the count, for an unwanted or already loaded pack, or part way on
    // damage. The seek puts the next pack's Load at its proper start regardless.
    file->fseek(end);
    return result;
}

int StringPack::Read(LZMAFile* file, int size, int mode)
{
    m_nCount = file->readShort();
    if (mode != 1 || m_pChars)
        return 0;
    m_nDamage = -1;
    // These are the bytes left for characters after the count and the offsets: a size of 20 with 3
    // strings leaves 20 - 2 - 6 = 12 bytes, or 6 characters.
    const long long rest = static_cast<long long>(size) - 2 - 2LL * (m_nCount > 0 ? m_nCount : 0);
    if (m_nCount <= 0 || rest < 0)
    {
        // No strings, or fewer bytes than the count needs: an empty pack.
        if (m_nCount < 0 || rest < 0)
            m_nDamage = PACK_DAMAGE_COUNT;
        m_nCount = 0;
        return 0;
    }
    // An earlier load of strings without characters leaves m_pOffsets set while m_pChars is null,
    // so the old offsets have to be freed before new ones are allocated.
    Unload();
    m_pOffsets = new (std::nothrow) unsigned short[m_nCount];
    if (!m_pOffsets)
        return -1;
    for (int i = 0; i < m_nCount; ++i)
        m_pOffsets[i] = static_cast<unsigned short>(file->readShort());
    if (rest < 2)
    {
        m_nDamage = 0; // strings without characters
        return 0;
    }
    const int n = static_cast<int>(rest / 2);
    m_pChars = new (std::nothrow) int[n];
    if (!m_pChars)
        return -2;
    m_nCharCount = n;
    for (int i = 0; i < n; ++i)
        m_pChars[i] = file->readShort();
    // A string must start inside the characters; one that does not reads
    // empty.
    for (int i = 0; i < m_nCount && m_nDamage < 0; ++i)
        if (m_pOffsets[i] / 2 >= m_nCharCount)
            m_nDamage = i;
    return 0;
}

stringw StringPack::GetString(int index) const
{
    stringw s;
    if (!m_pChars || !m_pOffsets || index < 0 || index >= m_nCount)
        return s;
    // Offsets count bytes and characters take two, so offset 10 starts at character 5. The end of
    // the characters also ends a string that has no closing zero.
    for (int i = m_pOffsets[index] / 2; i < m_nCharCount && m_pChars[i] != 0; ++i)
        s.append(static_cast<wchar_t>(m_pChars[i]));
    return s;
}

// ---- StringManager --------------------------------------------------------------------

StringManager::StringManager()
    : m_nLanguage(-1), m_nPackMask(0), m_pPacks(nullptr), m_nEscapedDigits{}, m_nEscapeCounter(0), m_szNumber{}
{
}

StringManager::~StringManager()
{
    delete[] m_pPacks;
}

int StringManager::RefreshPacks(int force)
{
    if (!m_pPacks)
        m_pPacks = new StringPack[k_packCount];
    if (m_nLanguage < 0 || m_nLanguage >= LANGUAGE_COUNT)
        return -2;
    const char* name = k_textFiles[m_nLanguage];
    LZMAFile* file = LZMAFile::Open(name);
    if (!file)
    {
        ReportUnreadFile(name, "not a packed file");
        return -2;
    }
    // The table: count n (at least 2), n + 1 offsets; packs 0 and 1 follow it.
    const int n = file->readShort();
    // With n = 2 the table ends at 2 + 4 * 3 = 14. A larger n has more offsets, which the later
    // seek to tableEnd passes over.
    const long long tableEnd = 2 + 4LL * (n + 1);
    int offsets[3] = {0, 0, 0};
    for (int& o : offsets)
        o = file->readInt();
    // Position 14 is the two-byte count plus three four-byte offsets; any other position means
    // that the reads above fell short.
    if (n < 2 || tableEnd > file->fileSize() || file->ftell() != 14)
    {
        LZMAFile::Close(file);
        ReportDataFile(name, "damaged (its table of string packs does not fit)");
        return -4;
    }
    const long long sizes[k_packCount] = {static_cast<long long>(offsets[1]) - offsets[0],
                                          static_cast<long long>(offsets[2]) - offsets[1]};
    if (sizes[0] < 2 || sizes[1] < 2 || tableEnd + sizes[0] + sizes[1] > file->fileSize())
    {
        LZMAFile::Close(file);
        ReportDataFile(name, "damaged (its string packs do not fit)");
        return -4;
    }
    file->fseek(static_cast<unsigned int>(tableEnd));
    for (int p = 0; p < k_packCount; ++p)
    {
        // Forced: unloaded, then loaded again when wanted. Not forced: a
        // wanted pack that is loaded is kept, one not wanted is unloaded.
        const bool wanted = (m_nPackMask >> p) & 1;
        // Unloading first is what makes a forced refresh read again, since Read leaves a pack that
        // still has its characters alone.
        if ((force & 1) || !wanted)
            m_pPacks[p].Unload();
        const int mode = wanted ? 1 : 2;
        m_pPacks[p].Load(file, static_cast<int>(sizes[p]), mode);
        const int damage = m_pPacks[p].m_nDamage;
        if (wanted && damage != -1)
            ReportDataFile(name, "damaged (string pack " + std::to_string(p) +
                                     (damage == PACK_DAMAGE_COUNT ? ": its count of strings does not fit its size)"
                                                                  : ": string " + std::to_string(damage) +
                                                                        " starts past its characters)"));
    }
    // A read that runs out of data leaves the position short of the end.
    if (file->ftell() != tableEnd + sizes[0] + sizes[1])
        ReportDataFile(name, "damaged (its string packs cannot be read to their end)");
    LZMAFile::Close(file);
    return 0;
}

stringw StringManager::GetString(int id) const
{
    if (id < 0 || id >= 2048 || !m_pPacks)
        return stringw();
    // Bit 10 of the id picks the pack and the low ten bits the string: id 1030 is string 6 of pack
    // 1.
    return m_pPacks[id >> 10].GetString(id & 0x3FF);
}

// The Japanese results 4, 5, 6 and 8 map to themselves, so translating a font twice does no harm.
int StringManager::TranslateFontId(int font) const
{
    if (m_nLanguage != LANGUAGE_JP)
        return font;
    switch (font)
    {
    case 0: return 5;
    case 2: return 4;
    case 3: return 6;
    case 7: return 8;
    default: return font;
    }
}

// The translated number is written back to the caller's variable, so its later test for font 6
// sees the font really used. A bank not yet loaded is loaded here; null means a number out of
// range, no sprite table or a load that gave no bank.
ASprite* StringManager::Font(int& font)
{
    font = TranslateFontId(font);
    if (font < 0 || font >= SPRITE_TABLE_SIZE)
        return nullptr;
    CMainGame* game = getGame();
    if (!game->m_pSprites)
        return nullptr;
    if (!game->m_pSprites[font])
        game->LoadSprite(font);
    return game->m_pSprites[font];
}

void StringManager::DrawString(int font, int id, int x, int y, int anchor, int alpha, int ignored, int scaleX,
                               int scaleY, bool flagB, bool flagA)
{
    const stringw text = GetString(id);
    // While report lives the global observer is null, so the text form called below finds none and
    // the call is reported once. It is declared after text, which therefore outlives it.
    const PaintReport report;
    if (report.Watched())
        report.Send(DrawStringCall(font, id, text.c_str(), x, y, anchor, alpha, scaleX, scaleY));
    DrawString(font, text.c_str(), x, y, anchor, alpha, ignored, scaleX, scaleY, flagB, flagA);
}

void StringManager::DrawString(int font, const wchar_t* text, int x, int y, int anchor, int alpha, int ignored,
                               int scaleX, int scaleY, bool flagB, bool flagA)
{
    const PaintReport report;
    if (report.Watched())
        report.Send(DrawStringCall(font, -1, text, x, y, anchor, alpha, scaleX, scaleY));
    ASprite* f = Font(font);
    if (!f || !text)
        return;
    // Font 6 is drawn one pixel higher. Font has already translated the number, so this also
    // covers font 3 in Japanese.
    if (font == 6)
        y -= 1;
    f->DrawString(stringw(text), x, y, anchor, alpha, ignored, scaleX, scaleY, flagB, flagA, nullptr, nullptr);
}

int StringManager::DrawPage(int font, int id, int x, int y, int width, int anchor, bool flagB,
                            irr::core::rect<int>* clip)
{
    const stringw text = GetString(id);
    const PaintReport report;
    if (report.Watched())
        report.Send(DrawPageCall(font, id, text.c_str(), x, y, width, anchor, clip));
    return DrawPage(font, text.c_str(), x, y, width, anchor, flagB, clip);
}

int StringManager::DrawPage(int font, const wchar_t* text, int x, int y, int width, int anchor, bool flagB,
                            irr::core::rect<int>* clip)
{
    const PaintReport report;
    if (report.Watched())
        report.Send(DrawPageCall(font, -1, text, x, y, width, anchor, clip));
    ASprite* f = Font(font);
    if (!f || !text)
        return 0;
    if (font == 6)
        y -= 1;
    return f->DrawPage(stringw(text), x, y, width, 0, 0, -1, anchor, 0, true, flagB, clip);
}

int StringManager::DrawPageB(int font, int id, int x, int y, int width, int firstLine, int lineCount, int anchor,
                             bool flagB)
{
    const PaintReport report;
    if (report.Watched())
    {
        const stringw text = GetString(id);
        PaintCall call = TextPaintCall(PAINT_CALL_PAGE_B, font, id, text.c_str(), x, y, anchor);
        call.width = width;
        call.firstLine = firstLine;
        call.lineCount = lineCount;
        report.Send(call);
    }
    ASprite* f = Font(font);
    if (!f)
        return 0;
    if (font == 6)
        y -= 1;
    return f->DrawPage(GetString(id), x, y, width, firstLine, lineCount, -1, anchor, 2, true, flagB, nullptr);
}

void StringManager::UpdateStringSize(int font, int id)
{
    const stringw text = GetString(id);
    UpdateStringSize(font, text.c_str());
}

void StringManager::UpdateStringSize(int font, const wchar_t* text)
{
    ASprite* f = Font(font);
    if (!f || !text)
    {
        // Clearing the shared sizes keeps the caller from reading those of an earlier text.
        ASprite::_text_w = ASprite::_text_h = 0;
        return;
    }
    f->UpdateStringSize(stringw(text));
}

irr::core::dimension2d<int> StringManager::UpdatePage(int font, int id, int width, int firstLine, int lineCount)
{
    const PaintReport report;
    if (report.Watched())
    {
        const stringw text = GetString(id);
        PaintCall call = TextPaintCall(PAINT_CALL_UPDATE_PAGE, font, id, text.c_str(), 0, 0, 0);
        call.width = width;
        call.firstLine = firstLine;
        call.lineCount = lineCount;
        report.Send(call);
    }
    ASprite* f = Font(font);
    if (!f)
        return irr::core::dimension2d<int>(0, 0);
    const stringw text = GetString(id);
    f->UpdatePage(text, width);
    int widest = 0;
    const int end = firstLine + lineCount < ASprite::lines ? firstLine + lineCount : ASprite::lines;
    for (int k = firstLine > 0 ? firstLine : 0; k < end; ++k)
    {
        // The range limits UpdateStringSize to one line, leaving out the break character; it must
        // be reset after the loop, or the next text operation would be cut to it.
        ASprite::_index1 = k == 0 ? 0 : ASprite::off[k - 1] + 1;
        ASprite::_index2 = ASprite::off[k];
        f->UpdateStringSize(text);
        if (ASprite::_text_w > widest)
            widest = ASprite::_text_w;
    }
    ASprite::_index1 = ASprite::_index2 = -1;
    // The height follows the lineCount asked for, even if the text has fewer lines, and includes a
    // spacing after the last: 3 lines of height 10 and spacing 2 give 36.
    return irr::core::dimension2d<int>(widest, (f->m_nLineHeight + f->m_nLineSpacing) * lineCount);
}

int StringManager::GetPageLines(int font, int id, int width)
{
    const stringw text = GetString(id);
    return GetPageLines(font, text.c_str(), width);
}

int StringManager::GetPageLines(int font, const wchar_t* text, int width)
{
    ASprite* f = Font(font);
    if (!f || !text)
        return 0;
    f->UpdatePage(stringw(text), width);
    return ASprite::lines;
}

// Switching to Japanese unloads the Latin images before loading the others; switching back loads
// the Latin ones first, so both sets are requested for a while.
void StringManager::ReloadFont(bool japanese)
{
    CMainGame* game = getGame();
    for (int i : k_latinFonts)
    {
        if (japanese)
            game->UnLoadSprTGA(i);
        else
            game->LoadSprTGA(i);
    }
    for (int i : k_japaneseFonts)
    {
        if (japanese)
            game->LoadSprTGA(i);
        else
            game->UnLoadSprTGA(i);
    }
}

void StringManager::SetNumberString(int n)
{
    const int size = static_cast<int>(sizeof m_szNumber / sizeof m_szNumber[0]);
    m_szNumber[size - 1] = 0;
    if (n == 0)
    {
        m_szNumber[0] = L'0';
        m_szNumber[1] = 0;
        return;
    }
    if (n < 0)
    {
        m_szNumber[0] = 0;
        return;
    }
    // The longest int has 10 digits and takes at most 3 separators, so 13 places are used.
    wchar_t reversed[16];
    int len = 0;
    int digits = 0;
    for (unsigned int v = static_cast<unsigned int>(n); v > 0; v /= 10)
    {
        reversed[len++] = static_cast<wchar_t>(L'0' + v % 10);
        ++digits;
        const unsigned int more = v / 10;
        if (digits % 3 != 0 || more == 0)
            continue;
        if (m_nLanguage == LANGUAGE_UK)
            reversed[len++] = L',';
        else if (m_nLanguage == LANGUAGE_FR || m_nLanguage == LANGUAGE_SP)
        {
            // French and Spanish leave four-digit numbers whole: 1234 stays 1234, while 12345
            // becomes 12 345. In English they are 1,234 and 12,345.
            if (more >= 10) // at least two more digits
                reversed[len++] = L' ';
        }
        else
            reversed[len++] = L'.';
    }
    for (int i = 0; i < len; ++i)
        m_szNumber[i] = reversed[len - 1 - i];
    m_szNumber[len] = 0;
}

const wchar_t* StringManager::ConvertNumberToString(int n)
{
    SetNumberString(n);
    return m_szNumber;
}

void StringManager::SetEscapedDigitValue(int value, int index)
{
    // Setting a value restarts the sequence, even with an index out of range, so set all values
    // before expanding a text.
    m_nEscapeCounter = 0;
    if (index >= 0 && index < 6)
        m_nEscapedDigits[index] = value;
}

const wchar_t* StringManager::GetSpecialCharacterString(wchar_t c)
{
    if (c != L'd' && c != L'D')
        return nullptr;
    // Each d or D takes the next value in turn. After the sixth the counter stays at 6, so further
    // ones repeat the value at index 5.
    const int value = m_nEscapedDigits[m_nEscapeCounter < 6 ? m_nEscapeCounter : 5];
    if (m_nEscapeCounter < 6)
        ++m_nEscapeCounter;
    return ConvertNumberToString(value);
}

void StringManager::FreeAllPack()
{
    // This only clears the request bits; the packs keep their memory until the next RefreshPacks
    // that reads the file, or until the manager is destroyed.
    m_nPackMask &= ~3;
}

#ifndef VELMORA_STRING_MANAGER_H
#define VELMORA_STRING_MANAGER_H

// Localised text: the current language's text file read into two string
// packs, strings fetched by 16-bit id (pack = id >> 10, index = id & 0x3FF,
// 0xFFFF none), number formatting, and drawing, measuring and wrapping by
// id or text with the bitmap fonts (sprite banks 0-8).

#include "dimension2d.h"
#include "irrString.h"
#include "rect.h"

class LZMAFile;

enum
{
    LANGUAGE_UK = 0,
    LANGUAGE_FR = 1,
    LANGUAGE_IT = 2,
    LANGUAGE_DE = 3,
    LANGUAGE_SP = 4,
    LANGUAGE_JP = 5,
    LANGUAGE_KR = 6,
    LANGUAGE_COUNT = 7
};

//! No text.
const int STRING_ID_NONE = 0xFFFF;

//! A pack whose count of strings does not fit its size.
const int PACK_DAMAGE_COUNT = -2;

class StringPack
{
public:
    StringPack();
    virtual ~StringPack();

    //! Reads a pack of size bytes at the file's position; mode 1 loads its
    //! strings (unless loaded), any other mode skips them. A pack smaller
    //! than its count needs is empty. 0, -1 or -2 on allocation failure.
    int Load(LZMAFile* file, int size, int mode);
    void Unload();
    //! String index; empty past the count or the characters.
    irr::core::stringw GetString(int index) const;
    bool HasCharacters() const { return m_pChars != nullptr; }

    int m_nCount;
    unsigned short* m_pOffsets;
    int* m_pChars;      //!< one per stored code unit, sign-extended
    int m_nCharCount;   //!< entries of m_pChars
    //! What the last load found damaged: -1 nothing, PACK_DAMAGE_COUNT a
    //! count its size cannot hold, else the first string that starts past
    //! the characters (it reads empty).
    int m_nDamage;

private:
    StringPack(const StringPack&) = delete;
    int Read(LZMAFile* file, int size, int mode);
    StringPack& operator=(const StringPack&) = delete;
};

class StringManager
{
public:
    StringManager();
    virtual ~StringManager();

    //! (Re)loads the wanted packs of the current language's file: 0, -2 when
    //! the file cannot be opened (or there is no language), -4 when its
    //! table does not fit. A refused file changes no pack.
    int RefreshPacks(int force);
    irr::core::stringw GetString(int id) const;

    void DrawString(int font, int id, int x, int y, int anchor, int alpha, int ignored, int scaleX, int scaleY,
                    bool flagB, bool flagA);
    void DrawString(int font, const wchar_t* text, int x, int y, int anchor, int alpha, int ignored, int scaleX,
                    int scaleY, bool flagB, bool flagA);
    int DrawPage(int font, int id, int x, int y, int width, int anchor, bool flagB, irr::core::rect<int>* clip);
    int DrawPage(int font, const wchar_t* text, int x, int y, int width, int anchor, bool flagB,
                 irr::core::rect<int>* clip);
    int DrawPageB(int font, int id, int x, int y, int width, int firstLine, int lineCount, int anchor, bool flagB);
    void UpdateStringSize(int font, int id);
    void UpdateStringSize(int font, const wchar_t* text);
    //! Widest of lines [first, first + count) (clamped to the wrapped ones)
    //! and (line height + line spacing) x count.
    irr::core::dimension2d<int> UpdatePage(int font, int id, int width, int firstLine, int lineCount);
    int GetPageLines(int font, int id, int width);
    int GetPageLines(int font, const wchar_t* text, int width);

    //! The font number to use in the current language.
    int TranslateFontId(int font) const;
    //! Swaps the Latin and Japanese fonts' textures.
    void ReloadFont(bool japanese);
    const wchar_t* ConvertNumberToString(int n);
    void SetNumberString(int n);
    void SetEscapedDigitValue(int value, int index);
    const wchar_t* GetSpecialCharacterString(wchar_t c);
    void FreeAllPack();
    int LoadFont(int font) { return font; }

    int m_nLanguage;
    int m_nPackMask;
    StringPack* m_pPacks;  //!< two, from the first refresh on
    int m_nEscapedDigits[6];
    int m_nEscapeCounter;
    //! The formatted number: any int with its separators and the terminator.
    wchar_t m_szNumber[16];

private:
    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    //! The translated font's bank, loaded when absent; null when it cannot be had.
    class ASprite* Font(int& font);
};

#endif

#ifndef VELMORA_ASPRITE_H
#define VELMORA_ASPRITE_H

// Sprite banks: modules (rectangles of a texture), frames (placed modules,
// or placed frames) and animations (timed frames), painted in 2D through
// the video driver or in 3D as camera-facing quads. Bitmap fonts are banks.

#include <cstdint>
#include <string>

#include "S3DVertex.h"
#include "irrMap.h"
#include "irrString.h"
#include "matrix4.h"
#include "SMaterial.h"
#include "rect.h"
#include "vector3d.h"

namespace irr
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

class LZMAFile;

// Bank flags.
const uint32_t SPRITE_HAS_MODULES = 0x1;
const uint32_t SPRITE_MODULE_POSITIONS = 0x20;
const uint32_t SPRITE_HAS_FRAMES = 0x100;
const uint32_t SPRITE_WIDE_FMODULES = 0x400;
const uint32_t SPRITE_NO_FRAME_BOXES = 0x1000;
const uint32_t SPRITE_FONT_METRICS = 0x2000;
const uint32_t SPRITE_HAS_ANIMS = 0x10000;
const uint32_t SPRITE2_FMODULE_TRANSFORM = 0x1;

// Drawing flags; the flags of frame modules and animation frames are XOR-ed
// into them (bits 0-3).
const int DRAW_FLIP_X = 0x01;
const int DRAW_FLIP_Y = 0x02;
//! Frame-module flag: the record places a frame instead of a module.
const int FMODULE_PLACES_FRAME = 0x10;

//! The two entry versions a bank may have.
const int SPRITE_VERSION_1247 = 1247;
const int SPRITE_VERSION_991 = 991;

//! Frames placing frames nest at most this deep; a bank nesting deeper
//! (or placing a frame inside itself) is refused.
const int SPRITE_MAX_FRAME_NESTING = 8;
//! One frame, with the frames it places expanded, draws at most this many
//! modules; a bank with a frame that would draw more is refused (nesting
//! alone lets a small bank place frames billions of times).
const int SPRITE_MAX_EXPANDED_MODULES = 65536;

//! Texture file of each bank of the sprite table.
const int SPRITE_TABLE_SIZE = 62;
extern const char k_spriteImages[SPRITE_TABLE_SIZE][30];

//! A copy of a texture matrix that turns the texture by radians about its
//! centre; it stays flagged identity only when base was and the angle is 0.
irr::core::matrix4 TextureRotationAboutCentre(const irr::core::matrix4& base, float radians);

// Anchors of the text operations; left and top are the defaults.
const int ANCHOR_HCENTER = 0x01;
const int ANCHOR_VCENTER = 0x02;
const int ANCHOR_LEFT = 0x04;
const int ANCHOR_RIGHT = 0x08;
const int ANCHOR_TOP = 0x10;
const int ANCHOR_BOTTOM = 0x20;

//! Lines a wrap records at most.
const int TEXT_MAX_LINES = 256;

//! Character -> glyph of the Japanese fonts, from "chartable.bin".
extern irr::core::map<wchar_t, int> g_jap_char_table;

//! Extra drawing parameters.
struct EXT_DRAW_INFO
{
    EXT_DRAW_INFO();

    float m_fOffsetX;    //!< added (as int) to the x of every module painted
    float m_fOffsetY;
    int m_nSpare;        //!< read by no drawing operation
    float m_fSpare;      //!< read by no drawing operation
    unsigned char m_bFlagA; //!< read by no drawing operation
    unsigned char m_bFlagB; //!< read by no drawing operation
    uint32_t m_nColor;   //!< ARGB of all four corners (replaces the alpha argument)
    uint32_t m_nMirror;  //!< bit 0 mirror horizontally through the texture matrix, bit 1 vertically
    uint32_t m_nAnchor;  //!< PaintFrame: bit 0 centre horizontally, bit 1 vertically
    float m_fAngle;      //!< degrees; rotates the texture coordinates
};
static_assert(sizeof(EXT_DRAW_INFO) == 36, "EXT_DRAW_INFO is a 36-byte record");

class ASprite
{
public:
    ASprite(LZMAFile* file, int index);
    ~ASprite();

    //! Reads bank entry index of the packed file. A bank with an unknown
    //! version, a cut entry or an index that does not fit its table stays
    //! empty (all counts 0).
    void Load(LZMAFile* file, int index);
    //! Whether the last Load read the bank (false: it was refused).
    bool IsLoaded() const { return m_bLoaded; }
    //! Why the bank was refused ("" when it loaded).
    const std::string& Refusal() const { return m_refusal; }

    // 2D painting. Indices outside the bank's tables paint nothing.
    void PaintModule(int module, int x, int y, int flags, int ignored, int scaleX, int scaleY, int cutW,
                     int cutH, int alpha, EXT_DRAW_INFO* ext, const irr::core::rect<int>* clip);
    void PaintFModule(int frame, int k, int x, int y, int flags, int ignored1, int ignored2, int alpha,
                      int ignored3, int scaleX, int scaleY, int cutW, int cutH, EXT_DRAW_INFO* ext,
                      const irr::core::rect<int>* clip);
    void PaintFrame(int frame, int x, int y, int flags, int ignored1, int ignored2, int alpha, int ignored3,
                    int scaleX, int scaleY, int cutW, int cutH, EXT_DRAW_INFO* ext,
                    const irr::core::rect<int>* clip);
    void PaintAFrame(int animation, int k, int x, int y, int flags, int scaleX, int scaleY, int cutW, int cutH,
                     int alpha, EXT_DRAW_INFO* ext);
    //! Advances the bank's own clock of the animation (1/15 s units, one
    //! frame per call at most) and paints its current frame.
    void PaintAnimation(int animation, int x, int y, int flags, bool loop, int scaleX, int scaleY, int cutW,
                        int cutH, int alpha, EXT_DRAW_INFO* ext);
    //! Nonzero once the bank's clock has shown the last frame for its full
    //! duration; 0 for an index outside the table or an animation without frames.
    int AnimationFinished(int animation);

    // 3D painting: camera-facing quads of the game scene's active camera.
    void PaintModule3D(int module, const irr::core::vector3df& position, int flags, int offsetX, int offsetY,
                       float scaleX, float scaleY, float angle);
    void PaintFModule3D(int frame, int k, const irr::core::vector3df& position, int flags, int offsetX,
                        int offsetY, float scaleX, float scaleY, float angle);
    void PaintFrame3D(int frame, const irr::core::vector3df& position, int flags, int offsetX, int offsetY,
                      float scaleX, float scaleY, float angle);
    void PaintAFrame3D(int animation, int k, const irr::core::vector3df& position, int flags, float scaleX,
                       float scaleY, float angle);
    void PaintAnimation3D(int animation, const irr::core::vector3df& position, int flags, bool loop,
                          float scaleX, float scaleY);

    // Bitmap-font text (fonts are banks whose frame g is glyph g).
    //! Draws the range [_index1, _index2) of text at (x, y).
    void DrawString(const irr::core::stringw& text, int x, int y, int anchor, int alpha, int ignored, int scaleX,
                    int scaleY, bool flagB, bool flagA, EXT_DRAW_INFO* ext, const irr::core::rect<int>* clip);
    //! Draws wrapped lines; the page height (modes 0, 1) or the line count (modes 2, 3).
    int DrawPage(const irr::core::stringw& text, int x, int y, int width, int firstLine, int lineCount,
                 int charLimit, int anchor, int mode, bool wrap, bool flagB, const irr::core::rect<int>* clip);
    //! Measures the range into _text_w, _text_h.
    void UpdateStringSize(const irr::core::stringw& text);
    //! Wraps the range to width into lines and off.
    void UpdatePage(const irr::core::stringw& text, int width);
    int GetPageHeight(const irr::core::stringw& text, int width);
    int GetCharSize(wchar_t c);
    int GetCharSpacing(int glyph) const;
    int GetFontFrameWidth(int glyph) const;
    int GetFontFrameLeft(int glyph) const;
    //! The tag font (bank 3, or 6 in Japanese) for selection 0, else null.
    ASprite* GetTagFont(int selection) const;
    //! Builds g_jap_char_table from "chartable.bin" (empty when it is missing).
    static void InitJapCharTable();
    //! Glyph of a character in a Latin font (characters modulo 4096).
    static int LatinGlyph(wchar_t c);

    //! Range of characters [from, to) of the next text operation; -1: start, end.
    static int _index1;
    static int _index2;
    //! Size of the last measured string.
    static int _text_w;
    static int _text_h;
    //! Result of the last wrap: the line count and the character ending each line.
    static int lines;
    static int off[TEXT_MAX_LINES];

    // Table look-ups; zero outside the tables or where the entry has no such data.
    int GetModuleX(int module) const;
    int GetModuleY(int module) const;
    int GetModuleWidth(int module) const;
    int GetModuleHeight(int module) const;
    int GetFrameModuleCount(int frame) const; //!< low 8 bits
    int GetFrameBoxX(int frame) const;
    int GetFrameBoxY(int frame) const;
    int GetFrameBoxWidth(int frame) const;
    int GetFrameBoxHeight(int frame) const;
    int GetAnimFrameCount(int animation) const; //!< low 8 bits
    //! Duration (units) of frame k of the animation.
    int GetAnimFrameDuration(int animation, int k) const;

    // Font metrics (set by the game after loading).
    int m_nCharSpacing;
    int m_nLineSpacing;
    int m_nJapFont;
    int m_nLineHeight;

    int m_nModules;
    int16_t* m_pModuleX;
    int16_t* m_pModuleY;
    int16_t* m_pModuleW;
    int16_t* m_pModuleH;

    int16_t* m_pFrameModuleCount;
    int16_t* m_pFrameFirstModule;
    unsigned char* m_pFrameBoxes;   //!< x s8, y s8, width, height per frame
    unsigned char* m_pFontMetrics;  //!< left s8, -, advance, - per frame

    int m_nFModules;
    unsigned char* m_pFModules;
    int m_nFrames;

    int16_t* m_pAnimFrameCount;
    int16_t* m_pAnimFirstFrame;
    int m_nAFrames;
    unsigned char* m_pAFrames;      //!< 5 bytes per animation frame
    int m_nAnims;
    int* m_pAnimStart;              //!< the bank's own clock per animation (ms, 0 = not started)
    int* m_pAnimCurrent;

    uint32_t m_nFlags;
    uint32_t m_nFlags2;
    bool m_bLoaded = false;
    mutable std::string m_refusal;

    int m_nDigitTag;
    int m_nTagFont;

    irr::video::ITexture* m_pTexture; //!< not owned

    uint16_t m_quadIndices[6];
    irr::video::SMaterial m_material;
    irr::video::S3DVertex m_quad[4];
    float m_fDepthBias;

    //! Bytes of one frame-module record of this bank.
    int FModuleSize() const;

private:
    ASprite(const ASprite&) = delete;
    ASprite& operator=(const ASprite&) = delete;

    void Free();
    bool Read(LZMAFile* file, int index);
    bool Validate(int index) const;
    //! Keeps the reason a bank is refused; false.
    bool Refuse(const std::string& reason) const;
    //! Nesting depth and expanded module count of each frame, each computed
    //! once; false for a cycle, a nesting past the limit or a frame past the
    //! module limit.
    bool CheckFrameTree(int index) const;
    //! Record of frame module k of frame, or null when outside the tables.
    const unsigned char* FModuleRecord(int frame, int k) const;
    const unsigned char* AFrameRecord(int animation, int k) const;
    //! Runs the bank's own clock of the animation; its current frame, or -1.
    int RunAnimationClock(int animation, bool loop);
    void PaintAFrameRecord(const unsigned char* record, int x, int y, int flags, int scaleX, int scaleY, int cutW,
                           int cutH, int alpha, EXT_DRAW_INFO* ext);
    void PaintAFrameRecord3D(const unsigned char* record, const irr::core::vector3df& position, int flags,
                             float scaleX, float scaleY, float angle);

    int m_nPaintDepth; //!< guards frame-in-frame recursion while painting

    bool IsJapanese() const { return m_nJapFont != -1; }
    //! Glyph of a character in this font: the Latin mapping or the Japanese table (-1 if absent).
    int GlyphOf(wchar_t c) const;
    //! The font drawing under a tag-font selection: the tag font for 0, else this one.
    ASprite* FontOf(int selection);
    //! Advance of glyph g with the font's adjustment; 0 for a glyph past the frames.
    int Advance(int glyph) const;
    //! Applies a selection tag at text[i] (advancing i past its digit); false when there is none.
    bool SelectionTag(const irr::core::stringw& text, int& i, int to, int& selection) const;
    //! The range [from, to) of the statics within the text.
    static void TextRange(const irr::core::stringw& text, int& from, int& to);
    //! Draws characters [from, to) from (x, y); new lines return to x.
    void DrawRange(const irr::core::stringw& text, int from, int to, int x, int y, int alpha, int ignored,
                   int scaleX, int scaleY, EXT_DRAW_INFO* ext, const irr::core::rect<int>* clip);
};

//! Plays one animation of a bank on frame times given by its owner
//! (durations in 33 ms units).
class AspriteInstance
{
public:
    explicit AspriteInstance(ASprite* sprite);

    void PlayAnim(int animation, bool loop);
    void Update(unsigned int dt);
    int GetCurAnim() const { return m_nAnim; }
    int GetCurAnimFrame() const { return m_nCurFrame; }
    void Paint(int x, int y, int flags, int alpha, int ignored, int scaleX, int scaleY, int cutW, int cutH,
               EXT_DRAW_INFO* ext);
    void Paint3D(irr::core::vector3df& position, int flags, float scaleX, float scaleY, float angle);

    ASprite* m_pSprite;
    int m_nAnim;
    int m_nElapsed;
    bool m_bLoop;
    int m_nFrameStart;
    int m_nCurFrame;
    bool m_bStopped;
};

#endif

/*
 * Loads banks of 2D sprites from an LZMA archive entry and paints them on the screen or as
 * camera-facing quads in the scene. A module is a rectangle of the texture, a frame places modules
 * or other frames, and an animation shows frames in turn; painting goes down that chain, adding
 * offsets and combining flips on the way. Load reads and then validates the tables, which lets the
 * painters follow the stored record ranges without proving them again. ASprite keeps one clock per
 * animation, shared by its callers, while AspriteInstance keeps its own clock over a bank.
 */
#include "ASprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "CMainGame.h"
#include "GameUtils.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "LZMAFile.h"
#include "PaintObserver.h"
#include "Scene3d.h"
#include "irrLittleEndian.h"

using irr::core::matrix4;
using irr::core::rect;
using irr::core::vector3df;
using irr::video::SColor;

const char k_spriteImages[SPRITE_TABLE_SIZE][30] = {
    "font_small.tga", "word_2d.tga", "bigfont_red.tga", "font_middle.tga", "005_font_big_jp.tga",
    "006_font_diag_jp.tga", "007_font_small_jp.tga", "bigfont_blue.tga", "009_font_big_jp_blue.tga",
    "interface.tga", "spot.tga", "hint.tga", "bg1.tga", "bg2.tga", "bg3.tga", "bg4.tga", "bg5.tga",
    "diamond_2d.tga", "starcoin_2d.tga", "fireball_2d.tga", "204_power_up.tga", "205_book_2d.tga",
    "206_feather_2d.tga", "207_strawberry_2d.tga", "208_cake_2d.tga", "209_halo_2d.tga", "210_hat_2d.tga",
    "211_ink_2d.tga", "212_cream_2d.tga", "213_bigdiamond_2d_2.tga", "214_question_2d.tga",
    "215_snowball_2d.tga", "216_diamondbling_2d.tga", "217_bomb_2d.tga", "218_holefont_2d.tga",
    "219_status_2d.tga", "220_treasurebox_2d.tga", "221_ball_2d.tga", "222_cloud_2d.tga",
    "223_bomb_ufoboss_2d.tga", "224_tracecannon_2d.tga", "225_explore_2d.tga", "226_cannon_2d.tga",
    "227_fish_2d.tga", "228_laser_2d.tga", "229_flycuter_2d.tga", "230_bossbubble_2d.tga",
    "231_shadowboss_2d.tga", "232_fireboss_2d.tga", "status1.tga", "status2.tga", "status3.tga",
    "status4.tga", "status5.tga", "238_shiny_star.tga", "239_tarnwick_logo_2d.tga", "241_jelly_2d.tga",
    "242_loop_2d.tga", "SFX_4star.tga", "menu_elements_2d.tga", "v_2d.tga", "403_frame_2d.tga"};

// Builds a turn about the point (0.5, 0.5): elements 8 and 9 are the shift that brings that point
// back after the turn about the origin. At 90 degrees c is 0 and s is 1, so the shift is (1, 0)
// and the point maps to 0 - 0.5 + 1 and 0.5 + 0 + 0, itself again. The elements not set here come
// from base.
irr::core::matrix4 TextureRotationAboutCentre(const irr::core::matrix4& base, float radians)
{
    irr::core::matrix4 m = base;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    m[8] = 0.5f + 0.5f * (s - c);
    m[9] = 0.5f - 0.5f * (c + s);
    // The identity mark must go once the matrix turns something, or the engine may take a shortcut
    // and ignore the values.
    m.setDefinitelyIdentityMatrix(base.getDefinitelyIdentityMatrix() && radians == 0);
    return m;
}

EXT_DRAW_INFO::EXT_DRAW_INFO()
    : m_fOffsetX(0), m_fOffsetY(0), m_nSpare(20), m_fSpare(1.0f), m_bFlagA(0), m_bFlagB(0),
      m_nColor(0xFFFFFFFF), m_nMirror(0), m_nAnchor(0), m_fAngle(0)
{
}

namespace
{
irr::video::IVideoDriver* driver()
{
    return getGame()->m_pDriver;
}

// Fields of a frame-module record: index (bits 8-9 in the flags byte),
// offsets, flags, and the transform that may follow the base record.
struct FModule
{
    int index;
    int x;
    int y;
    int flags;
    int param;
    int scaleX;
    int scaleY;
};

FModule decodeFModule(const unsigned char* r, bool wide, bool transform)
{
    FModule m;
    if (wide)
    {
        m.x = static_cast<int16_t>(irr::core::readLE16(r + 1));
        m.y = static_cast<int16_t>(irr::core::readLE16(r + 3));
        m.flags = r[5];
    }
    else
    {
        m.x = static_cast<signed char>(r[1]);
        m.y = static_cast<signed char>(r[2]);
        m.flags = r[3];
    }
    // The top two bits of the flags extend the index byte to 0-1023: index byte 5 with flags 0x40
    // gives 5 + 64 * 4 = 261.
    m.index = r[0] + (m.flags & 0xC0) * 4;
    const unsigned char* t = r + (wide ? 6 : 4);
    m.param = transform ? static_cast<int16_t>(irr::core::readLE16(t)) : 0;
    m.scaleX = transform ? static_cast<int16_t>(irr::core::readLE16(t + 2)) : 100;
    m.scaleY = transform ? static_cast<int16_t>(irr::core::readLE16(t + 4)) : 100;
    return m;
}

// Fields of an animation-frame record.
struct AFrame
{
    int frame;
    int duration;
    int x;
    int y;
    int flags;
};

AFrame decodeAFrame(const unsigned char* r)
{
    AFrame a;
    a.frame = r[0] + (r[4] & 0xC0) * 4;
    a.duration = r[1];
    a.x = static_cast<signed char>(r[2]);
    a.y = static_cast<signed char>(r[3]);
    a.flags = r[4];
    return a;
}

// Integer percentage of a value, in 64 bits on the way.
int percent(long long v, long long scale)
{
    // Division truncates toward zero, so 7 at 50 percent gives 3 and -7 gives -3, which keeps
    // mirrored offsets symmetrical.
    return static_cast<int>(v * scale / 100);
}
} // namespace

// ---- Construction and loading ---------------------------------------------------

ASprite::ASprite(LZMAFile* file, int index)
    : m_nCharSpacing(-1), m_nLineSpacing(4), m_nJapFont(-1), m_nLineHeight(0), m_nModules(0),
      m_pModuleX(nullptr), m_pModuleY(nullptr), m_pModuleW(nullptr), m_pModuleH(nullptr),
      m_pFrameModuleCount(nullptr), m_pFrameFirstModule(nullptr), m_pFrameBoxes(nullptr),
      m_pFontMetrics(nullptr), m_nFModules(0), m_pFModules(nullptr), m_nFrames(0), m_pAnimFrameCount(nullptr),
      m_pAnimFirstFrame(nullptr), m_nAFrames(0), m_pAFrames(nullptr), m_nAnims(0), m_pAnimStart(nullptr),
      m_pAnimCurrent(nullptr), m_nFlags(0), m_nFlags2(0), m_nDigitTag(0), m_nTagFont(-1), m_pTexture(nullptr),
      m_quadIndices{0, 2, 1, 0, 3, 2}, m_fDepthBias(0), m_nPaintDepth(0)
{
    m_material.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    m_material.Lighting = false;
    m_material.BackfaceCulling = false;
    for (irr::video::S3DVertex& v : m_quad)
        v.Color = SColor(0x00FFFFFF);
    // A refused entry leaves an empty bank, with m_bLoaded false and the reason in m_refusal.
    Load(file, index);
}

ASprite::~ASprite()
{
    Free();
    m_pTexture = nullptr;
}

// Nulling the pointers lets Free run again, which Load does before reading and after a failure.
// Zero counts matter as much: they make the range checks of the look-ups and painters fail, so an
// empty bank paints nothing.
void ASprite::Free()
{
    delete[] m_pModuleX;
    delete[] m_pModuleY;
    delete[] m_pModuleW;
    delete[] m_pModuleH;
    delete[] m_pFrameModuleCount;
    delete[] m_pFrameFirstModule;
    delete[] m_pFrameBoxes;
    delete[] m_pFontMetrics;
    delete[] m_pFModules;
    delete[] m_pAnimFrameCount;
    delete[] m_pAnimFirstFrame;
    delete[] m_pAFrames;
    delete[] m_pAnimStart;
    delete[] m_pAnimCurrent;
    m_pModuleX = m_pModuleY = m_pModuleW = m_pModuleH = nullptr;
    m_pFrameModuleCount = m_pFrameFirstModule = nullptr;
    m_pFrameBoxes = m_pFontMetrics = m_pFModules = m_pAFrames = nullptr;
    m_pAnimFrameCount = m_pAnimFirstFrame = nullptr;
    m_pAnimStart = m_pAnimCurrent = nullptr;
    m_nModules = m_nFModules = m_nFrames = m_nAFrames = m_nAnims = 0;
}

// Yields 4, 6, 10 or 12 bytes. It depends on both flag words, so those must be set before the
// frame module table is read or indexed.
int ASprite::FModuleSize() const
{
    return ((m_nFlags & SPRITE_WIDE_FMODULES) ? 6 : 4) + ((m_nFlags2 & SPRITE2_FMODULE_TRANSFORM) ? 6 : 0);
}

// Validate runs only if Read succeeded, because it indexes the tables that the counts describe. A
// failure frees whatever was read so far and clears the flags, while m_refusal keeps the reason;
// with a null file the reason stays empty.
void ASprite::Load(LZMAFile* file, int index)
{
    Free();
    m_nFlags = m_nFlags2 = 0;
    m_refusal.clear();
    m_bLoaded = file && Read(file, index) && Validate(index);
    if (!m_bLoaded)
    {
        Free();
        m_nFlags = m_nFlags2 = 0;
    }
}

namespace
{
// Reads of one entry that remember whether all of them succeeded.
class EntryReader
{
public:
    explicit EntryReader(LZMAFile* file) : File(file), Ok(true) {}

    bool ok() const { return Ok; }

    // A read result of 0 means success. After the first failure no further read is tried and the
    // destination is zeroed, so callers get defined values and can test ok() once at the end
    // instead of after each field.
    void bytes(void* dst, size_t n)
    {
        if (Ok && File->read(dst, static_cast<unsigned int>(n)) != 0)
            Ok = false;
        if (!Ok)
            std::memset(dst, 0, n);
    }
    int16_t i16()
    {
        unsigned char b[2];
        bytes(b, 2);
        return static_cast<int16_t>(irr::core::readLE16(b));
    }
    uint32_t u32()
    {
        unsigned char b[4];
        bytes(b, 4);
        return irr::core::readLE32(b);
    }
    //! A count; a negative one is damage: the first is remembered by what
    //! it counts, and the entry then holds nothing more.
    int count(const char* what)
    {
        const int n = i16();
        if (n >= 0 || !Ok)
            return n > 0 ? n : 0;
        Ok = false;
        Negative = std::string("its ") + what + " count " + std::to_string(n) + " is negative";
        return 0;
    }
    //! Why the reads failed: a negative count, or the data ran out.
    std::string failure() const
    {
        return Negative.empty() ? "its data runs out before its counts do" : Negative;
    }
    //! A table of n records of size bytes, or null for none (or a failed read).
    unsigned char* table(int n, int size)
    {
        if (!Ok || n <= 0)
            return nullptr;
        // Returned even if the read then fails: the caller stores the zero-filled block in a
        // member, and Free releases it.
        unsigned char* p = new unsigned char[static_cast<size_t>(n) * size];
        bytes(p, static_cast<size_t>(n) * size);
        return p;
    }
    //! Two i16 per record into two arrays.
    void pairs(int n, int16_t*& first, int16_t*& second)
    {
        if (!Ok || n <= 0)
            return;
        first = new int16_t[n];
        second = new int16_t[n];
        for (int i = 0; i < n; ++i)
        {
            first[i] = i16();
            second[i] = i16();
        }
    }

private:
    LZMAFile* File;
    bool Ok;
    std::string Negative;
};
} // namespace

// Reads the entry in its stored order, where the flags decide which tables are present; a table
// wrongly skipped would shift everything after it. Tables go into members as they are read, so a
// false return can leave partial data, which Load frees.
bool ASprite::Read(LZMAFile* file, int index)
{
    if (!file->findEntry(index))
        return Refuse("the file's index does not lead to it");
    EntryReader in(file);
    const int version = in.i16();
    if (!in.ok() || (version != SPRITE_VERSION_1247 && version != SPRITE_VERSION_991))
        return Refuse("its version " + std::to_string(version) + " is not a sprite bank's");
    m_nFlags = in.u32();
    // Version 991 has no second flag word; m_nFlags2 stays 0 from Load, which means records
    // without transforms.
    if (version == SPRITE_VERSION_1247)
        m_nFlags2 = in.u32();

    if (m_nFlags & SPRITE_HAS_MODULES)
    {
        m_nModules = in.count("module");
        if (m_nModules > 0 && in.ok())
        {
            m_pModuleX = new int16_t[m_nModules]();
            m_pModuleY = new int16_t[m_nModules]();
            m_pModuleW = new int16_t[m_nModules];
            m_pModuleH = new int16_t[m_nModules];
            for (int i = 0; i < m_nModules; ++i)
            {
                if (m_nFlags & SPRITE_MODULE_POSITIONS)
                {
                    m_pModuleX[i] = in.i16();
                    m_pModuleY[i] = in.i16();
                }
                m_pModuleW[i] = in.i16();
                m_pModuleH[i] = in.i16();
            }
        }
    }
    if (m_nFlags & SPRITE_HAS_FRAMES)
    {
        m_nFModules = in.count("frame module");
        m_pFModules = in.table(m_nFModules, FModuleSize());
        m_nFrames = in.count("frame");
        in.pairs(m_nFrames, m_pFrameModuleCount, m_pFrameFirstModule);
        if (!(m_nFlags & SPRITE_NO_FRAME_BOXES))
            m_pFrameBoxes = in.table(m_nFrames, 4);
        if (m_nFlags & SPRITE_FONT_METRICS)
            m_pFontMetrics = in.table(m_nFrames, 4);
    }
    if (m_nFlags & SPRITE_HAS_ANIMS)
    {
        m_nAFrames = in.count("animation frame");
        m_pAFrames = in.table(m_nAFrames, 5);
        m_nAnims = in.count("animation");
        in.pairs(m_nAnims, m_pAnimFrameCount, m_pAnimFirstFrame);
        if (m_nAnims > 0 && in.ok())
        {
            // Clock state, not file data: a start of 0 tells RunAnimationClock that the animation
            // has not begun.
            m_pAnimStart = new int[m_nAnims]();
            m_pAnimCurrent = new int[m_nAnims]();
        }
    }
    if (!in.ok())
        return Refuse(in.failure());
    // The entry is read to its end: bytes after the last table are damage.
    if (file->ftell() < file->entryEnd())
        return Refuse(std::to_string(file->entryEnd() - file->ftell()) + " bytes are left after its last table");
    return true;
}

// The constant false result lets a check end with return Refuse(...), or place it after || as
// Validate does.
bool ASprite::Refuse(const std::string& reason) const
{
    m_refusal = reason;
    return false;
}

// The order matters: record indices and frame ranges are proved first, because CheckFrameTree then
// follows them without testing. index is passed on for its message and has no other use here.
bool ASprite::Validate(int index) const
{
    const bool wide = (m_nFlags & SPRITE_WIDE_FMODULES) != 0;
    const bool transform = (m_nFlags2 & SPRITE2_FMODULE_TRANSFORM) != 0;
    for (int i = 0; i < m_nFModules; ++i)
    {
        const FModule m = decodeFModule(m_pFModules + static_cast<size_t>(i) * FModuleSize(), wide, transform);
        if (m.index >= ((m.flags & FMODULE_PLACES_FRAME) ? m_nFrames : m_nModules))
            return Refuse("frame module " + std::to_string(i) + " places what it does not have");
    }
    for (int f = 0; f < m_nFrames; ++f)
    {
        const int first = m_pFrameFirstModule[f];
        if (first < 0 || first + (m_pFrameModuleCount[f] & 0xFF) > m_nFModules)
            return Refuse("frame " + std::to_string(f) + " lies outside its frame modules");
    }
    for (int i = 0; i < m_nAFrames; ++i)
        if (decodeAFrame(m_pAFrames + static_cast<size_t>(i) * 5).frame >= m_nFrames)
            return Refuse("animation frame " + std::to_string(i) + " shows a frame it does not have");
    for (int a = 0; a < m_nAnims; ++a)
    {
        const int first = m_pAnimFirstFrame[a];
        if (first < 0 || first + (m_pAnimFrameCount[a] & 0xFF) > m_nAFrames)
            return Refuse("animation " + std::to_string(a) + " lies outside its animation frames");
    }
    return CheckFrameTree(index) || Refuse("its frames nest too deep, in a circle or too wide");
}

// Works out for each frame how deep its nesting goes and how many modules it finally paints,
// children first. A frame of 3 modules, placed twice by a frame with one module of its own, makes
// 3 + 3 + 1 = 7. Finished frames are reused and not walked again, so heavy sharing does not
// multiply the work.
bool ASprite::CheckFrameTree(int index) const
{
    enum : uint8_t { UNSEEN, IN_PROGRESS, DONE };
    // One above the limit is enough to refuse a frame, and capping the sums there keeps repeated
    // doubling from wrapping around.
    const uint32_t over = SPRITE_MAX_EXPANDED_MODULES + 1; // counts saturate here
    std::vector<uint8_t> state(m_nFrames, UNSEEN);
    std::vector<int> depth(m_nFrames, 0);
    std::vector<uint32_t> modules(m_nFrames, 0);
    const bool wide = (m_nFlags & SPRITE_WIDE_FMODULES) != 0;
    const bool transform = (m_nFlags2 & SPRITE2_FMODULE_TRANSFORM) != 0;

    // Depth-first over the frames a frame places; the path never grows past
    // the nesting limit, so the recursion stays shallow.
    std::function<bool(int, int)> visit = [&](int frame, int pathLength) {
        if (state[frame] == DONE)
            return true;
        // Meeting a frame still in progress means that it places itself through some chain, which
        // would never end when painted.
        if (state[frame] == IN_PROGRESS || pathLength > SPRITE_MAX_FRAME_NESTING)
            return false;
        state[frame] = IN_PROGRESS;
        const int n = m_pFrameModuleCount[frame] & 0xFF;
        for (int k = 0; k < n; ++k)
        {
            const FModule m = decodeFModule(FModuleRecord(frame, k), wide, transform);
            if (!(m.flags & FMODULE_PLACES_FRAME))
            {
                modules[frame] = std::min(over, modules[frame] + 1);
                continue;
            }
            if (!visit(m.index, pathLength + 1))
                return false;
            depth[frame] = std::max(depth[frame], depth[m.index] + 1);
            modules[frame] = std::min(over, modules[frame] + modules[m.index]);
        }
        state[frame] = DONE;
        // The path test above cannot see below a finished frame. If frame 1 places 0, 2 places 1
        // and so on, no path grows longer than 1, and just this depth reveals the long chain.
        if (depth[frame] > SPRITE_MAX_FRAME_NESTING)
            return false;
        if (modules[frame] > static_cast<uint32_t>(SPRITE_MAX_EXPANDED_MODULES))
        {
            std::fprintf(stderr, "Sprite bank %d refused: frame %d would draw more than %d modules\n", index, frame,
                         SPRITE_MAX_EXPANDED_MODULES);
            return false;
        }
        return true;
    };
    for (int f = 0; f < m_nFrames; ++f)
        if (!visit(f, 0))
            return false;
    return true;
}

// ---- Look-ups -----------------------------------------------------------------------

const unsigned char* ASprite::FModuleRecord(int frame, int k) const
{
    // The frame is tested before its count is looked up. A valid k needs no further test, since
    // Validate has shown that first + count stays within the table.
    if (frame < 0 || frame >= m_nFrames || k < 0 || k >= (m_pFrameModuleCount[frame] & 0xFF))
        return nullptr;
    return m_pFModules + static_cast<size_t>(m_pFrameFirstModule[frame] + k) * FModuleSize();
}

const unsigned char* ASprite::AFrameRecord(int animation, int k) const
{
    if (animation < 0 || animation >= m_nAnims || k < 0 || k >= (m_pAnimFrameCount[animation] & 0xFF))
        return nullptr;
    return m_pAFrames + static_cast<size_t>(m_pAnimFirstFrame[animation] + k) * 5;
}

int ASprite::GetModuleX(int m) const { return m >= 0 && m < m_nModules ? m_pModuleX[m] : 0; }
int ASprite::GetModuleY(int m) const { return m >= 0 && m < m_nModules ? m_pModuleY[m] : 0; }
int ASprite::GetModuleWidth(int m) const { return m >= 0 && m < m_nModules ? m_pModuleW[m] : 0; }
int ASprite::GetModuleHeight(int m) const { return m >= 0 && m < m_nModules ? m_pModuleH[m] : 0; }

int ASprite::GetFrameModuleCount(int f) const
{
    return f >= 0 && f < m_nFrames ? (m_pFrameModuleCount[f] & 0xFF) : 0;
}

int ASprite::GetFrameBoxX(int f) const
{
    // Position bytes are signed and size bytes are not: 0xFE is -2 as x but 254 as a width. Banks
    // without boxes answer 0.
    return m_pFrameBoxes && f >= 0 && f < m_nFrames ? static_cast<signed char>(m_pFrameBoxes[f * 4]) : 0;
}
int ASprite::GetFrameBoxY(int f) const
{
    return m_pFrameBoxes && f >= 0 && f < m_nFrames ? static_cast<signed char>(m_pFrameBoxes[f * 4 + 1]) : 0;
}
int ASprite::GetFrameBoxWidth(int f) const
{
    return m_pFrameBoxes && f >= 0 && f < m_nFrames ? m_pFrameBoxes[f * 4 + 2] : 0;
}
int ASprite::GetFrameBoxHeight(int f) const
{
    return m_pFrameBoxes && f >= 0 && f < m_nFrames ? m_pFrameBoxes[f * 4 + 3] : 0;
}

int ASprite::GetAnimFrameCount(int a) const
{
    return a >= 0 && a < m_nAnims ? (m_pAnimFrameCount[a] & 0xFF) : 0;
}

// Durations are in ticks whose length the caller chooses: 3 lasts 200 ms on RunAnimationClock's
// ticks of 1/15 s and 99 ms on AspriteInstance's ticks of 33 ms.
int ASprite::GetAnimFrameDuration(int a, int k) const
{
    const unsigned char* r = AFrameRecord(a, k);
    return r ? r[1] : 0;
}

// ---- 2D painting ----------------------------------------------------------------------

void ASprite::PaintModule(int module, int x, int y, int flags, int, int scaleX, int scaleY, int cutW, int cutH,
                          int alpha, EXT_DRAW_INFO* ext, const rect<int>* clip)
{
    if (module < 0 || module >= m_nModules)
        return;
    const int w = m_pModuleW[module];
    const int h = m_pModuleH[module];
    irr::video::IVideoDriver* drv = driver();
    if (w <= 0 || h <= 0 || !m_pTexture || !drv)
        return;
    if (ext)
    {
        x += static_cast<int>(ext->m_fOffsetX);
        y += static_cast<int>(ext->m_fOffsetY);
    }
    const float s = g_fScreenScale;
    // Position and size are truncated separately, so a module keeps its pixel size wherever it
    // stands. At screen scale 1.5, x 11 gives 16 and width 20 at 50 percent gives 15, so dest runs
    // from 16 to 31.
    const int left = static_cast<int>(x * s);
    const int top = static_cast<int>(y * s);
    const rect<int> dest(left, top, left + static_cast<int>(s * percent(w, scaleX)),
                         top + static_cast<int>(s * percent(h, scaleY)));
    // Cuts shrink the clip rectangle and not dest, so the right and bottom parts are hidden
    // without squeezing the image: width 20 with cutW 5 at screen scale 2 gives a 40 pixel dest of
    // which 30 show.
    rect<int> clipRect(left, top, left + static_cast<int>(s * percent(w - cutW, scaleX)),
                       top + static_cast<int>(s * percent(h - cutH, scaleY)));
    if (clip)
    {
        // The clip limits top and bottom alone and is compared in screen pixels, after scaling.
        if (clip->UpperLeftCorner.Y > clipRect.UpperLeftCorner.Y)
            clipRect.UpperLeftCorner.Y = clip->UpperLeftCorner.Y;
        if (clip->LowerRightCorner.Y < clipRect.LowerRightCorner.Y)
            clipRect.LowerRightCorner.Y = clip->LowerRightCorner.Y;
    }
    // Everything cut or clipped away: nothing would show.
    if (clipRect.getWidth() <= 0 || clipRect.getHeight() <= 0)
        return;

    const int mx = m_pModuleX[module];
    const int my = m_pModuleY[module];
    rect<int> source(mx, my, mx + w, my + h);
    // An ext colour replaces alpha entirely; otherwise alpha 128 gives 0x80FFFFFF, white at about
    // half strength.
    const SColor colour(ext ? ext->m_nColor : ((static_cast<uint32_t>(alpha) & 0xFF) << 24) | 0xFFFFFF);
    const SColor colours[4] = {colour, colour, colour, colour};

    // Mirroring takes precedence: it skips both the flip flags and the angle, and with both mirror
    // bits set it acts on x alone.
    const bool mirror = ext && (ext->m_nMirror & 3);
    const bool rotate = ext && !mirror && ext->m_fAngle != 0;
    matrix4 kept;
    if (mirror)
    {
        kept = drv->getTransform(irr::video::ETS_TEXTURE_0);
        matrix4 m(matrix4::EM4CONST_NOTHING);
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        m.setDefinitelyIdentityMatrix(false);
        const irr::core::dimension2d<int>& size = m_pTexture->getSize();
        if (ext->m_nMirror & 1)
        {
            // Negating u needs a source rectangle measured from the far edge, and coordinates that
            // repeat. For texture width 256, mx 10 and w 20 the source is 226 to 246; negated and
            // wrapped by 256 this runs from 30 down to 10, the module backwards.
            m[0] = -1;
            source = rect<int>(size.Width - mx - w, my, size.Width - mx, my + h);
        }
        else
        {
            m[5] = -1;
            source = rect<int>(mx, size.Height - my - h, mx + w, size.Height - my);
        }
        drv->setTransform(irr::video::ETS_TEXTURE_0, m);
    }
    else
    {
        if (flags & DRAW_FLIP_X)
        {
            const int t = source.UpperLeftCorner.X;
            source.UpperLeftCorner.X = source.LowerRightCorner.X;
            source.LowerRightCorner.X = t;
        }
        if (flags & DRAW_FLIP_Y)
        {
            const int t = source.UpperLeftCorner.Y;
            source.UpperLeftCorner.Y = source.LowerRightCorner.Y;
            source.LowerRightCorner.Y = t;
        }
        if (rotate)
        {
            kept = drv->getTransform(irr::video::ETS_TEXTURE_0);
            drv->setTransform(irr::video::ETS_TEXTURE_0,
                              TextureRotationAboutCentre(kept, ext->m_fAngle / 180.0f * 3.1415927f));
        }
    }
    drv->draw2DImage(m_pTexture, dest, source, &clipRect, colours, true);
    // Without this, later draws would inherit the mirrored or turned texture coordinates.
    if (mirror || rotate)
        drv->setTransform(irr::video::ETS_TEXTURE_0, kept);
}

void ASprite::PaintFModule(int frame, int k, int x, int y, int flags, int ignored1, int ignored2, int alpha,
                           int ignored3, int scaleX, int scaleY, int cutW, int cutH, EXT_DRAW_INFO* ext,
                           const rect<int>* clip)
{
    const unsigned char* r = FModuleRecord(frame, k);
    if (!r)
        return;
    const FModule m = decodeFModule(r, (m_nFlags & SPRITE_WIDE_FMODULES) != 0,
                                    (m_nFlags2 & SPRITE2_FMODULE_TRANSFORM) != 0);
    const int ox = percent(m.x, scaleX);
    const int oy = percent(m.y, scaleY);
    EXT_DRAW_INFO copy;
    EXT_DRAW_INFO* placed = nullptr;
    // With ext the offset goes into a copy, so sibling modules and the caller keep their own sums;
    // without it, x and y carry the offset, reversed on a flipped axis.
    if (ext)
    {
        copy = *ext;
        copy.m_fOffsetX += ox;
        copy.m_fOffsetY += oy;
        placed = &copy;
    }
    else
    {
        x += (flags & DRAW_FLIP_X) ? -ox : ox;
        y += (flags & DRAW_FLIP_Y) ? -oy : oy;
    }
    // Flips combine by exclusive or: a flipped module inside a flipped frame comes out unflipped.
    const int moduleFlags = (m.flags & 0x0F) ^ flags;
    if (m.flags & FMODULE_PLACES_FRAME)
    {
        PaintFrame(m.index, x, y, moduleFlags, ignored1, ignored2, alpha, ignored3, scaleX, scaleY, cutW, cutH,
                   placed, clip);
        return;
    }
    // A flipped frame extends to the other side of its origin. Painted at 100 without ext, a
    // module with offset 10 and width 20 covers 110 to 130, and flipped 70 to 90. The module's own
    // flip does not count here; it turns the picture in place.
    if (flags & DRAW_FLIP_X)
        x -= GetModuleWidth(m.index);
    if (flags & DRAW_FLIP_Y)
        y -= GetModuleHeight(m.index);
    if (m_nFlags2 & SPRITE2_FMODULE_TRANSFORM)
    {
        // The record's scale multiplies the caller's: 50 within 200 gives 100. Nested frames have
        // returned above, so it applies to modules alone.
        scaleX = percent(m.scaleX, scaleX);
        scaleY = percent(m.scaleY, scaleY);
        ignored3 += m.param;
    }
    PaintModule(m.index, x, y, moduleFlags, ignored3, scaleX, scaleY, cutW, cutH, alpha, placed, clip);
}

void ASprite::PaintFrame(int frame, int x, int y, int flags, int ignored1, int ignored2, int alpha, int ignored3,
                         int scaleX, int scaleY, int cutW, int cutH, EXT_DRAW_INFO* ext, const rect<int>* clip)
{
    const PaintReport report;
    // Reported ahead of the checks below, so a watching observer also gets calls that end up
    // drawing nothing.
    if (report.Watched())
    {
        PaintCall call = SpritePaintCall(PAINT_CALL_FRAME, this, frame, x, y, flags, alpha, scaleX, scaleY, cutW,
                                         cutH, ext);
        call.clip = clip;
        report.Send(call);
    }
    const int n = GetFrameModuleCount(frame);
    if (n == 0 || m_nPaintDepth > SPRITE_MAX_FRAME_NESTING)
        return;
    if (ext && ext->m_nAnchor)
    {
        const bool wide = (m_nFlags & SPRITE_WIDE_FMODULES) != 0;
        const bool transform = (m_nFlags2 & SPRITE2_FMODULE_TRANSFORM) != 0;
        int dx = 0;
        int dy = 0;
        // Anchor value 1 centres on the summed module widths: 10, 20 and 30 move x left by 30, or
        // by 15 at scaleX 50. Value 2 moves y up by half the height of the last module.
        if (ext->m_nAnchor & 1)
        {
            int sum = 0;
            for (int k = 0; k < n; ++k)
                sum += GetModuleWidth(decodeFModule(FModuleRecord(frame, k), wide, transform).index);
            dx = sum / 2;
        }
        if (ext->m_nAnchor & 2)
            dy = GetModuleHeight(decodeFModule(FModuleRecord(frame, n - 1), wide, transform).index) / 2;
        x -= percent(dx, scaleX);
        y -= percent(dy, scaleY);
    }
    // The counter is a member shared by the nested calls, so each increment needs its decrement;
    // an early return in between would end up blocking later painting.
    ++m_nPaintDepth;
    for (int k = 0; k < n; ++k)
        PaintFModule(frame, k, x, y, flags, ignored1, ignored2, alpha, ignored3, scaleX, scaleY, cutW, cutH, ext,
                     clip);
    --m_nPaintDepth;
}

void ASprite::PaintAFrameRecord(const unsigned char* record, int x, int y, int flags, int scaleX, int scaleY,
                                int cutW, int cutH, int alpha, EXT_DRAW_INFO* ext)
{
    const AFrame a = decodeAFrame(record);
    const int ox = percent(a.x, scaleX);
    const int oy = percent(a.y, scaleY);
    int dx = 0;
    int dy = 0;
    // A caller that reuses one ext for several paintings must set its offsets again each time, or
    // they add up.
    if (ext)
    {
        // The caller's record keeps the sum.
        ext->m_fOffsetX += ox;
        ext->m_fOffsetY += oy;
    }
    else
    {
        // dx and dy are subtracted below, so their signs are opposite to the shift: an offset of 5
        // gives dx -5 and paints at x + 5, or at x - 5 when flipped.
        dx = (flags & DRAW_FLIP_X) ? ox : -ox;
        dy = (flags & DRAW_FLIP_Y) ? oy : -oy;
    }
    PaintFrame(a.frame, x - dx, y - dy, (a.flags & 0x0F) ^ flags, dx, dy, alpha, 0, scaleX, scaleY, cutW, cutH, ext,
               nullptr);
}

void ASprite::PaintAFrame(int animation, int k, int x, int y, int flags, int scaleX, int scaleY, int cutW, int cutH,
                          int alpha, EXT_DRAW_INFO* ext)
{
    if (const unsigned char* r = AFrameRecord(animation, k))
        PaintAFrameRecord(r, x, y, flags, scaleX, scaleY, cutW, cutH, alpha, ext);
}

// Advances the animation's clock by at most one frame per call and returns the frame to show, or
// -1 for an unknown or empty animation. The clock belongs to the bank, so two paintings of the
// same animation share one position, and it moves just when one of them calls.
int ASprite::RunAnimationClock(int animation, bool loop)
{
    const int count = GetAnimFrameCount(animation);
    if (count == 0)
        return -1;
    const long long now = GetCurrentTimeMiliseconds();
    int& start = m_pAnimStart[animation];
    int& current = m_pAnimCurrent[animation];
    if (start == 0)
        start = static_cast<int>(now);
    // The product is taken before the division: duration 1 gives 66 ms and 3 gives 200.
    const long long d = GetAnimFrameDuration(animation, current) * 1000 / 15;
    // start is kept in an int and read back as unsigned; a time above 2^31 ms would otherwise turn
    // negative and look long past.
    if (now - static_cast<unsigned int>(start) >= d)
    {
        // The next frame is timed from now, not from the due time, so a long pause delays the
        // animation without making it skip ahead.
        start = static_cast<int>(now);
        if (++current >= count)
            current = loop ? 0 : count - 1;
    }
    return current;
}

void ASprite::PaintAnimation(int animation, int x, int y, int flags, bool loop, int scaleX, int scaleY, int cutW,
                             int cutH, int alpha, EXT_DRAW_INFO* ext)
{
    const PaintReport report;
    if (report.Watched())
    {
        PaintCall call = SpritePaintCall(PAINT_CALL_ANIMATION, this, animation, x, y, flags, alpha, scaleX, scaleY,
                                         cutW, cutH, ext);
        call.loop = loop;
        report.Send(call);
    }
    const int current = RunAnimationClock(animation, loop);
    if (current >= 0)
        PaintAFrame(animation, current, x, y, flags, scaleX, scaleY, cutW, cutH, alpha, ext);
}

// Looks at the clock without moving it: true on the last frame once its time has run out. The next
// RunAnimationClock call restarts that time, so ask before painting again.
int ASprite::AnimationFinished(int animation)
{
    const int count = GetAnimFrameCount(animation);
    if (count == 0)
        return 0;
    const long long now = GetCurrentTimeMiliseconds();
    const int current = m_pAnimCurrent[animation];
    const long long d = GetAnimFrameDuration(animation, current) * 1000 / 15;
    return current >= count - 1 && now - static_cast<unsigned int>(m_pAnimStart[animation]) >= d;
}

// ---- 3D painting ----------------------------------------------------------------------

void ASprite::PaintModule3D(int module, const vector3df& position, int flags, int offsetX, int offsetY, float scaleX,
                            float scaleY, float angle)
{
    if (module < 0 || module >= m_nModules)
        return;
    const int w = m_pModuleW[module];
    const int h = m_pModuleH[module];
    irr::video::IVideoDriver* drv = driver();
    Scene3d* scene = getGame()->m_pScene;
    if (w <= 0 || h <= 0 || !m_pTexture || !drv || !scene || !scene->m_pSceneManager)
        return;
    irr::scene::ICameraSceneNode* camera = scene->m_pSceneManager->getActiveCamera();
    if (!camera)
        return;

    vector3df d = camera->getTarget() - camera->getAbsolutePosition();
    d.normalize();
    // r runs across the view. The cross product vanishes when the camera looks along its up
    // vector, and normalising it would then give no direction.
    vector3df r = d.crossProduct(camera->getUpVector());
    if (r.getLengthSQ() == 0)
    {
        // Looking along the up vector: world x made square to the view
        // direction, or world z when x is parallel to it too.
        const vector3df axes[2] = {vector3df(1, 0, 0), vector3df(0, 0, 1)};
        for (const vector3df& a : axes)
        {
            // Removing the part of a that lies along d leaves a vector square to d; for d (1, 0,
            // 0) the x axis leaves nothing and z is taken.
            r = a - d * a.dotProduct(d);
            if (r.getLengthSQ() > 1e-12f)
                break;
        }
    }
    r.normalize();
    // r turned about d by the angle (d is square to r).
    const vector3df rt = r * std::cos(angle) + d.crossProduct(r) * std::sin(angle);
    // H and V are half the quad's width and height as world vectors. With angle 0 and positive
    // scales v points down the view: for d (0, 0, 1) and up (0, 1, 0), r is (-1, 0, 0) and v is
    // (0, -1, 0).
    const vector3df H = rt * (w * 0.5f * scaleX);
    vector3df v = d.crossProduct(H);
    v.normalize();
    const vector3df V = v * (h * 0.5f * scaleY);
    // Moves the quad's centre half its size from position, so offset 0 puts an edge there: at
    // scale 1 a width of 20 spans 0 to 20 along rt, and with offsetX -6 it spans 6 to 26. The bias
    // shifts the quad toward the camera.
    const vector3df base = -(d * m_fDepthBias) - rt * (static_cast<float>(offsetX - w / 2) * scaleX) -
                           v * (static_cast<float>(offsetY - h / 2) * scaleY);
    const vector3df corner = position + base;
    m_quad[0].Position = corner + H + V;
    m_quad[1].Position = corner + H - V;
    m_quad[2].Position = corner - H - V;
    m_quad[3].Position = corner - H + V;

    const irr::core::dimension2d<int>& size = m_pTexture->getSize();
    const float tw = static_cast<float>(size.Width);
    const float th = static_cast<float>(size.Height);
    const int mx = m_pModuleX[module];
    const int my = m_pModuleY[module];
    float uLeft = mx / tw;
    float uRight = (mx + w) / tw;
    float vTop = 1.0f - my / th;
    float vBottom = 1.0f - (my + h) / th;
    if (flags & DRAW_FLIP_X)
        std::swap(uLeft, uRight);
    if (flags & DRAW_FLIP_Y)
        std::swap(vTop, vBottom);
    // Corners 0 and 3 lie on the +V side, which is the lower one, and therefore take vBottom.
    m_quad[0].TCoords.set(uRight, vBottom);
    m_quad[1].TCoords.set(uRight, vTop);
    m_quad[2].TCoords.set(uLeft, vTop);
    m_quad[3].TCoords.set(uLeft, vBottom);
    for (irr::video::S3DVertex& q : m_quad)
        q.Normal = -d;

    // The corners are world positions already, so the world matrix must be identity whatever the
    // last draw left there.
    drv->setTransform(irr::video::ETS_WORLD, matrix4());
    m_material.TextureLayer[0].Texture = m_pTexture;
    drv->setMaterial(m_material);
    drv->drawIndexedTriangleList(m_quad, 4, m_quadIndices, 2);
}

void ASprite::PaintFModule3D(int frame, int k, const vector3df& position, int flags, int offsetX, int offsetY,
                             float scaleX, float scaleY, float angle)
{
    const unsigned char* r = FModuleRecord(frame, k);
    if (!r)
        return;
    const FModule m = decodeFModule(r, (m_nFlags & SPRITE_WIDE_FMODULES) != 0,
                                    (m_nFlags2 & SPRITE2_FMODULE_TRANSFORM) != 0);
    // Offsets are subtracted because PaintModule3D places the quad against them: m.x 6 makes
    // offsetX -6 and shifts an unflipped module 6 units along rt.
    const int ox = (flags & DRAW_FLIP_X) ? offsetX + m.x : offsetX - m.x;
    const int oy = (flags & DRAW_FLIP_Y) ? offsetY + m.y : offsetY - m.y;
    const int moduleFlags = (m.flags & 0x0F) ^ flags;
    if (m.flags & FMODULE_PLACES_FRAME)
        PaintFrame3D(m.index, position, moduleFlags, ox, oy, scaleX, scaleY, angle);
    else
        PaintModule3D(m.index, position, moduleFlags, ox, oy, scaleX, scaleY, angle);
}

void ASprite::PaintFrame3D(int frame, const vector3df& position, int flags, int offsetX, int offsetY, float scaleX,
                           float scaleY, float angle)
{
    const int n = GetFrameModuleCount(frame);
    if (m_nPaintDepth > SPRITE_MAX_FRAME_NESTING)
        return;
    ++m_nPaintDepth;
    for (int k = 0; k < n; ++k)
    {
        PaintFModule3D(frame, k, position, flags, offsetX, offsetY, scaleX, scaleY, angle);
        // Each later module is lifted 0.005 nearer to the camera, so that overlapping modules do
        // not compete at equal depth: in a frame of plain modules the third lies at 0.01.
        m_fDepthBias += 0.005f;
    }
    --m_nPaintDepth;
    m_fDepthBias = 0;
}

void ASprite::PaintAFrameRecord3D(const unsigned char* record, const vector3df& position, int flags, float scaleX,
                                  float scaleY, float angle)
{
    const AFrame a = decodeAFrame(record);
    const int ox = (flags & DRAW_FLIP_X) ? a.x : -a.x;
    const int oy = (flags & DRAW_FLIP_Y) ? a.y : -a.y;
    PaintFrame3D(a.frame, position, (a.flags & 0x0F) ^ flags, ox, oy, scaleX, scaleY, angle);
}

void ASprite::PaintAFrame3D(int animation, int k, const vector3df& position, int flags, float scaleX, float scaleY,
                            float angle)
{
    if (const unsigned char* r = AFrameRecord(animation, k))
        PaintAFrameRecord3D(r, position, flags, scaleX, scaleY, angle);
}

void ASprite::PaintAnimation3D(int animation, const vector3df& position, int flags, bool loop, float scaleX,
                               float scaleY)
{
    const int current = RunAnimationClock(animation, loop);
    if (current >= 0)
        PaintAFrame3D(animation, current, position, flags, scaleX, scaleY, 0.0f);
}

// ---- AspriteInstance ----------------------------------------------------------------------

AspriteInstance::AspriteInstance(ASprite* sprite)
    : m_pSprite(sprite), m_nAnim(-1), m_nElapsed(0), m_bLoop(false), m_nFrameStart(0), m_nCurFrame(0),
      m_bStopped(true)
{
}

// An invalid number leaves the current animation running; a valid one restarts from frame 0, even
// if it is already playing.
void AspriteInstance::PlayAnim(int animation, bool loop)
{
    if (!m_pSprite || animation < 0 || animation >= m_pSprite->m_nAnims)
        return;
    m_nAnim = animation;
    m_bLoop = loop;
    m_nElapsed = 0;
    m_nFrameStart = 0;
    m_nCurFrame = 0;
    m_bStopped = false;
}

void AspriteInstance::Update(unsigned int dt)
{
    if (m_nAnim < 0 || m_bStopped || !m_pSprite)
        return;
    const int count = m_pSprite->GetAnimFrameCount(m_nAnim);
    if (count == 0)
        return;
    // One call adds at most one 33 ms tick, so a stalled program does not make the animation jump.
    m_nElapsed += dt < 33 ? static_cast<int>(dt) : 33;
    const int d = m_pSprite->GetAnimFrameDuration(m_nAnim, m_nCurFrame) * 33;
    // The frame changes once more than d has passed, and the excess is kept. With duration 2 and
    // steps of 33, d is 66: the first change comes at 99, with m_nFrameStart at 66, and the next
    // at 165.
    if (d < m_nElapsed - m_nFrameStart)
    {
        m_nFrameStart += d;
        ++m_nCurFrame;
    }
    if (m_nCurFrame >= count)
    {
        if (m_bLoop)
        {
            // The time beyond the last frame carries into the new round: elapsed 165 with a frame
            // start of 132 leaves 33.
            m_nElapsed -= m_nFrameStart;
            m_nFrameStart = 0;
            m_nCurFrame = 0;
        }
        else
        {
            // The count had run one past the last frame, so it steps back. Update returns early
            // from now on, while Paint keeps showing that frame until PlayAnim.
            m_bStopped = true;
            m_nCurFrame -= 1;
        }
    }
}

void AspriteInstance::Paint(int x, int y, int flags, int alpha, int, int scaleX, int scaleY, int cutW, int cutH,
                            EXT_DRAW_INFO* ext)
{
    const PaintReport report;
    if (report.Watched())
    {
        PaintCall call = SpritePaintCall(PAINT_CALL_INSTANCE, m_pSprite, m_nAnim, x, y, flags, alpha, scaleX, scaleY,
                                         cutW, cutH, ext);
        call.animFrame = m_nCurFrame;
        call.loop = m_bLoop;
        report.Send(call);
    }
    if (m_nAnim < 0 || !m_pSprite)
        return;
    // The frame comes from the instance's own clock and not from the bank's, so instances sharing
    // a bank can stand at different frames.
    m_pSprite->PaintAFrame(m_nAnim, m_nCurFrame, x, y, flags, scaleX, scaleY, cutW, cutH, alpha, ext);
}

void AspriteInstance::Paint3D(vector3df& position, int flags, float scaleX, float scaleY, float angle)
{
    // A stopped instance still paints its last frame; a missing sprite or an animation not yet
    // started draws nothing.
    if (m_nAnim < 0 || !m_pSprite)
        return;
    m_pSprite->PaintAFrame3D(m_nAnim, m_nCurFrame, position, flags, scaleX, scaleY, angle);
}

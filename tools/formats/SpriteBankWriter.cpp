/*
 * Turns sprite bank tables held in memory into the bytes of a library entry, and builds ready-made
 * banks for common test cases. A bank is filled through addFrame and addAnim, which append records
 * to shared tables and note each run as a count and a first index. buildSpriteBank then writes the
 * sections in a fixed order behind the word that flags() computes. The two picture builders fill a
 * bank and paint the matching TGA together, so module rectangles and pixels agree. Finished
 * entries go through the library functions at the end, which index them and write the packed file.
 */
#include "SpriteBankWriter.h"

#include <algorithm>

#include "ImageFiles.h"
#include "PackedFile.h"

namespace velmora
{
namespace formats
{

int SpriteBank::addFrame(const std::vector<SpriteFModule>& placed, int8_t boxX, int8_t boxY, uint8_t boxW,
                         uint8_t boxH)
{
    SpriteFrame f;
    f.count = static_cast<int16_t>(placed.size());
    // Read before the insert below: with 3 records already in the table, a frame of 2 gets first 3
    // and count 2, and the next frame starts at 5.
    f.first = static_cast<int16_t>(fmodules.size());
    f.boxX = boxX;
    f.boxY = boxY;
    f.boxW = boxW;
    f.boxH = boxH;
    fmodules.insert(fmodules.end(), placed.begin(), placed.end());
    frames.push_back(f);
    return static_cast<int>(frames.size()) - 1;
}

// Table size grows linearly while the drawing grows as a power: fanOut 3 and depth 2 store 1 + 3 +
// 3 = 7 frame modules, yet frame 2 expands to 9 modules. Each level points only at the one below,
// so the nesting ends at frame 0.
SpriteBank nestedSpriteBank(int fanOut, int depth)
{
    SpriteBank b;
    b.modules = {{0, 0, 1, 1}};
    b.addFrame({SpriteFModule{}});
    for (int i = 1; i <= depth; ++i)
    {
        SpriteFModule placed;
        placed.index = static_cast<uint16_t>(i - 1);
        // Makes index name a frame; without this bit it would name a module, and the bank has just
        // module 0.
        placed.flags = 0x10;
        b.addFrame(std::vector<SpriteFModule>(static_cast<size_t>(fanOut), placed));
    }
    return b;
}

int SpriteBank::addAnim(const std::vector<SpriteAFrame>& list)
{
    SpriteAnim a;
    a.count = static_cast<int16_t>(list.size());
    // As in addFrame, the start of the run is the table's size before the append.
    a.first = static_cast<int16_t>(aframes.size());
    aframes.insert(aframes.end(), list.begin(), list.end());
    anims.push_back(a);
    return static_cast<int>(anims.size()) - 1;
}

// The defaults give 0x1 + 0x20 + 0x100 + 0x400 + 0x10000 = 0x10521. extraFlags can add bits but
// not clear any, and buildSpriteBank picks its sections from the bools, so an extra bit changes
// this word alone.
uint32_t SpriteBank::flags() const
{
    uint32_t f = extraFlags;
    if (hasModules)
        f |= 0x1;
    if (positions)
        f |= 0x20;
    if (hasFrames)
        f |= 0x100;
    if (wideFModules)
        f |= 0x400;
    // Inverted compared with the others: the bit says that the boxes are absent.
    if (!frameBoxes)
        f |= 0x1000;
    if (fontMetrics)
        f |= 0x2000;
    if (hasAnims)
        f |= 0x10000;
    return f;
}

namespace
{
// The override changes the stored number only; the loops still write every record of the table. A
// size above 32767 survives the trip through int16_t, as 40000 becomes -25536 and then 40000
// again.
uint16_t count(const std::optional<int16_t>& field, size_t size)
{
    return static_cast<uint16_t>(field ? *field : static_cast<int16_t>(size));
}
} // namespace

Bytes buildSpriteBank(const SpriteBank& b)
{
    Bytes out;
    putLE16(out, static_cast<uint16_t>(b.version));
    putLE32(out, b.flags());
    if (b.version == 1247)
        putLE32(out, b.transform ? 1 : 0);
    // Other versions have no second flags word to announce the transform, so the setting is
    // ignored for them and the records stay short.
    const bool transform = b.version == 1247 && b.transform;
    if (b.hasModules)
    {
        putLE16(out, count(b.moduleCountField, b.modules.size()));
        for (const SpriteModule& m : b.modules)
        {
            if (b.positions)
            {
                putLE16(out, static_cast<uint16_t>(m.x));
                putLE16(out, static_cast<uint16_t>(m.y));
            }
            putLE16(out, static_cast<uint16_t>(m.w));
            putLE16(out, static_cast<uint16_t>(m.h));
        }
    }
    if (b.hasFrames)
    {
        putLE16(out, count(b.fmoduleCountField, b.fmodules.size()));
        for (const SpriteFModule& m : b.fmodules)
        {
            // The index is split over two bytes: 0x2A5 stores 0xA5 as its low byte, and bits 8-9
            // (value 2) move to bits 6-7 here as 0x80. The mask on flags keeps those two bits
            // free. Ten bits are stored, so indices reach 1023.
            const uint8_t flags = static_cast<uint8_t>((m.flags & 0x3F) | ((m.index >> 2) & 0xC0));
            out.push_back(static_cast<uint8_t>(m.index));
            if (b.wideFModules)
            {
                putLE16(out, static_cast<uint16_t>(m.x));
                putLE16(out, static_cast<uint16_t>(m.y));
            }
            else
            {
                // Keeps the low byte, so -1 becomes 0xFF; offsets must lie in -128 to 127 to
                // survive this form.
                out.push_back(static_cast<uint8_t>(m.x));
                out.push_back(static_cast<uint8_t>(m.y));
            }
            out.push_back(flags);
            if (transform)
            {
                putLE16(out, static_cast<uint16_t>(m.param));
                putLE16(out, static_cast<uint16_t>(m.scaleX));
                putLE16(out, static_cast<uint16_t>(m.scaleY));
            }
        }
        putLE16(out, count(b.frameCountField, b.frames.size()));
        for (const SpriteFrame& f : b.frames)
        {
            putLE16(out, static_cast<uint16_t>(f.count));
            putLE16(out, static_cast<uint16_t>(f.first));
        }
        // Boxes, then metrics, follow as separate blocks of 4 bytes a frame after all the count
        // and first pairs. They carry no count of their own.
        if (b.frameBoxes)
            for (const SpriteFrame& f : b.frames)
                putBytes(out, Bytes{static_cast<uint8_t>(f.boxX), static_cast<uint8_t>(f.boxY), f.boxW, f.boxH}.data(), 4);
        if (b.fontMetrics)
            for (const SpriteFrame& f : b.frames)
                putBytes(out, Bytes{static_cast<uint8_t>(f.left), 0, f.advance, 0}.data(), 4);
    }
    if (b.hasAnims)
    {
        putLE16(out, count(b.aframeCountField, b.aframes.size()));
        for (const SpriteAFrame& a : b.aframes)
        {
            out.push_back(static_cast<uint8_t>(a.frame));
            out.push_back(a.duration);
            out.push_back(static_cast<uint8_t>(a.x));
            out.push_back(static_cast<uint8_t>(a.y));
            // Same split as for frame modules: frame 300 is stored as 44 in the first byte and
            // 0x40 here.
            out.push_back(static_cast<uint8_t>((a.flags & 0x3F) | ((a.frame >> 2) & 0xC0)));
        }
        putLE16(out, count(b.animCountField, b.anims.size()));
        for (const SpriteAnim& a : b.anims)
        {
            putLE16(out, static_cast<uint16_t>(a.count));
            putLE16(out, static_cast<uint16_t>(a.first));
        }
    }
    return out;
}

BuiltBank buildSolidColourBank(const SolidColourBank& spec)
{
    BuiltBank out;
    SpriteBank& b = out.bank;
    const int count = static_cast<int>(spec.colours.size());
    // Three modules 8 wide need 24 columns, which are rounded up to a power of two. Columns and
    // rows beyond the modules keep the value 0.
    const int width = powerOfTwoAtLeast(count * spec.moduleWidth);
    const int height = powerOfTwoAtLeast(spec.moduleHeight);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (int m = 0; m < count; ++m)
    {
        // One module and one frame are added per turn to an empty bank, so module m, frame m and
        // colour m share a number. The animations in spec rely on that.
        b.modules.push_back({static_cast<int16_t>(m * spec.moduleWidth), 0, static_cast<int16_t>(spec.moduleWidth),
                             static_cast<int16_t>(spec.moduleHeight)});
        SpriteFModule placed;
        placed.index = static_cast<uint16_t>(m);
        b.addFrame({placed}, 0, 0, static_cast<uint8_t>(spec.moduleWidth), static_cast<uint8_t>(spec.moduleHeight));
        for (int y = 0; y < spec.moduleHeight; ++y)
            for (int x = 0; x < spec.moduleWidth; ++x)
                pixels[static_cast<size_t>(y) * width + m * spec.moduleWidth + x] = spec.colours[m];
    }
    // Copied as given; their frame numbers are the positions in spec.colours.
    for (const std::vector<SpriteAFrame>& anim : spec.anims)
        b.addAnim(anim);
    out.tga = writeTga32(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels);
    return out;
}

// Works in two passes: the first places the pictures, the second copies pixels, because the atlas
// size is known only once all are placed.
BuiltBank buildPictureBank(const PictureBank& spec)
{
    // Rows of pictures no wider than the atlas, one pixel apart.
    const int atlasWidth = 1024;
    std::vector<std::pair<int, int>> at;
    int x = 0, y = 0, rowHeight = 0, usedWidth = 1;
    for (const BankPicture& p : spec.pictures)
    {
        // The x > 0 test keeps a row from being closed while empty. With pictures 255 wide, the
        // fourth starts at 768 and ends at 1023, so it fits; the fifth would start at 1024 and
        // opens a new row.
        if (x > 0 && x + p.width > atlasWidth)
        {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += p.width + 1;
        rowHeight = std::max(rowHeight, p.height);
        usedWidth = std::max(usedWidth, x);
    }
    // usedWidth includes the gap after the last picture, so a row filled to the edge gives 1025;
    // the cap stops that from doubling the atlas. An empty list still yields sides of at least 1.
    const int width = powerOfTwoAtLeast(std::min(usedWidth, atlasWidth));
    const int height = powerOfTwoAtLeast(std::max(y + rowHeight, 1));
    BuiltBank out;
    SpriteBank& b = out.bank;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (size_t k = 0; k < spec.pictures.size(); ++k)
    {
        const BankPicture& p = spec.pictures[k];
        // at[k] was filled in the same order as the pictures, so module, frame and picture k
        // match.
        b.modules.push_back({static_cast<int16_t>(at[k].first), static_cast<int16_t>(at[k].second),
                             static_cast<int16_t>(p.width), static_cast<int16_t>(p.height)});
        SpriteFModule placed;
        placed.index = static_cast<uint16_t>(k);
        placed.x = p.x;
        placed.y = p.y;
        b.addFrame({placed}, 0, 0, static_cast<uint8_t>(p.width), static_cast<uint8_t>(p.height));
        for (int py = 0; py < p.height; ++py)
            for (int px = 0; px < p.width; ++px)
            {
                const size_t from = static_cast<size_t>(py) * p.width + px;
                // A pixel list shorter than width x height leaves the remaining pixels 0 instead
                // of reading past its end.
                if (from < p.pixels.size())
                    pixels[static_cast<size_t>(at[k].second + py) * width + at[k].first + px] = p.pixels[from];
            }
    }
    for (const std::vector<SpriteAFrame>& anim : spec.anims)
        b.addAnim(anim);
    out.tga = writeTga32(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels);
    return out;
}

Bytes buildSpriteLibraryContent(const std::vector<Bytes>& banks)
{
    return buildEntryIndex(banks);
}

// Each element of banks is a whole entry, such as buildSpriteBank returns. The result is that of
// the packed-file write.
bool writeSpriteLibrary(const std::string& path, const std::vector<Bytes>& banks)
{
    return writePackedFile(path, buildSpriteLibraryContent(banks));
}

} // namespace formats
} // namespace velmora

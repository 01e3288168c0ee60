// Texture cache, texture loading, colour keys and normal maps of the base driver.

#include "CNullDriver.h"

#include "CImage.h"
#include "CSoftwareTexture.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "heapsort.h"
#include "irrMemHint.h"
#include "os.h"
#include "pixelAccess.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace irr
{
namespace video
{

namespace
{
// The cache is kept sorted by name by hand (heap-sorting it whole after each
// texture added took a twentieth of a fuzzed level's time). The index of the
// first element above key (upper) or not below it.
template <class T> u32 boundOf(const core::array<T>& sorted, const T& key, bool upper)
{
    // Needs only operator< and narrows the half-open range from low to high. For names a, b, b, c
    // and key b the lower bound is 1 and the upper is 3. A key above all others gives size(), so
    // the result may not be a valid index.
    u32 low = 0, high = sorted.size();
    while (low < high)
    {
        const u32 middle = low + (high - low) / 2;
        if (upper ? !(key < sorted[middle]) : sorted[middle] < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
} // namespace

ITexture* CNullDriver::findTexture(const c8* filename)
{
    // A texture on the stack carries the name, because the cache compares whole SSurface entries.
    // It dies with this call, so it must not get into Textures.
    SDummyTexture key(filename);
    SSurface s;
    s.Surface = &key;
    const u32 index = boundOf(Textures, s, false);
    // The lower bound is the first entry not below the key, so one comparison the other way round
    // proves the names equal. The size test must come first, as the index may be past the end.
    return index < Textures.size() && !(s < Textures[index]) ? Textures[index].Surface : 0;
}

// The index counts in name order, so it may point to another texture after one is added, removed
// or renamed.
ITexture* CNullDriver::getTextureByIndex(u32 index)
{
    return index < Textures.size() ? Textures[index].Surface : 0;
}

u32 CNullDriver::getTextureCount() const { return Textures.size(); }

ITexture* CNullDriver::getTexture(const c8* filename)
{
    ITexture* texture = findTexture(filename);
    if (texture)
        return texture;

    io::IReadFile* file = (filename && FileSystem) ? FileSystem->createAndOpenFile(filename) : 0;
    if (!file)
    {
        os::Printer::log("Could not open file of texture", filename, ELL_WARNING);
        return 0;
    }
    texture = loadTextureFromFile(file, filename, false);
    file->drop();
    // A failed load leaves nothing in the cache, so the next request for this name tries the file
    // again.
    if (!texture)
    {
        os::Printer::log("Could not load texture", filename, ELL_ERROR);
        return 0;
    }
    addTexture(texture);
    texture->drop(); // the cache holds the only reference
    return texture;
}

ITexture* CNullDriver::getTexture(const core::stringc& filename) { return getTexture(filename.c_str()); }

// The file stays the caller's and is not dropped here. Its name is the key looked up and, as no
// hashName is passed on, also the name the new texture is loaded under.
ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag)
{
    if (!file)
        return 0;
    ITexture* texture = findTexture(file->getFileName());
    if (texture)
        return texture;
    texture = loadTextureFromFile(file, 0, flag);
    if (!texture)
    {
        os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
        return 0;
    }
    addTexture(texture);
    texture->drop();
    return texture;
}

ITexture* CNullDriver::loadTextureFromFile(io::IReadFile* file, const c8* hashName, bool flag)
{
    const c8* name = hashName ? hashName : file->getFileName();
    const long start = file->getPos();
    // Zeroed so that a file shorter than four bytes simply fails the comparison.
    c8 tag[4] = {0, 0, 0, 0};
    file->read(tag, sizeof(tag));
    const bool back = file->seek(start);
    if (back && std::memcmp(tag, "BTEX", 4) == 0)
        return createDeviceDependentNativeTextureFromFile(file, name, flag);
    // The peek at the tag moved the position, and an image decoder must start where the caller
    // left the file, so a failed seek ends the load.
    if (!file->seek(start))
        return 0;

    IImage* image = createImageFromFile(file);
    if (!image)
        return 0;
    ITexture* texture = createTextureOfLoadedImage(image, name);
    os::Printer::log("Loaded texture", file->getFileName(), ELL_INFORMATION);
    // Gives up the loader's own reference whether or not a texture was made; a texture that goes
    // on using the image needs its own.
    image->drop();
    return texture;
}

ITexture* CNullDriver::createDeviceDependentTexture(IImage* surface, const c8* name)
{
    return new (MEMHINT_NONE) CSoftwareTexture(surface, name, false);
}

ITexture* CNullDriver::createTextureOfLoadedImage(IImage* image, const c8* name)
{
    // A null from over is no error: the image then takes the general path, which a derived driver
    // can override.
    if (ITexture* texture = CSoftwareTexture::over(image, name))
        return texture;
    return createDeviceDependentTexture(image, name);
}

ITexture* CNullDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8*, bool) { return 0; }

ITexture* CNullDriver::createDeviceDependentNativeTexture(const c8*, s32, s32, s32, void*) { return 0; }

void CNullDriver::addTexture(ITexture* texture)
{
    if (!texture)
        return;
    SSurface s;
    s.Surface = texture;
    // This reference belongs to the cache and is given back in removeTexture or deleteAllTextures.
    // The caller keeps its own, which is why the loaders drop theirs afterwards.
    texture->grab();
    // The upper bound places a texture behind others of the same name, so findTexture goes on
    // returning the one that was there first.
    Textures.insert(s, boundOf(Textures, s, true));
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
    if (!name || !image)
        return 0;
    // The cache is not searched first, so one name can be stored twice.
    ITexture* texture = createDeviceDependentTexture(image, name);
    if (!texture)
        return 0;
    addTexture(texture);
    texture->drop();
    return texture;
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    if (!name)
        return 0;
    IImage* image = new (MEMHINT_NONE) CImage(format, size);
    if (!image)
        return 0;
    ITexture* texture = createDeviceDependentTexture(image, name);
    image->drop();
    if (texture)
    {
        addTexture(texture);
        texture->drop();
    }
    return texture;
}

void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
    if (!texture)
        return;
    // A new name can break the order the binary search relies on, so the sort has to follow before
    // the next lookup. Heap sort is not stable: textures sharing a name may change places.
    texture->Name = newName;
    // Sorted again by name, as the cache is kept.
    if (Textures.size() > 1)
        core::heapsort(Textures.pointer(), s32(Textures.size()));
}

void CNullDriver::removeTexture(ITexture* texture)
{
    if (!texture)
        return;
    // Compares pointers, since names may repeat. A texture that is not cached keeps all its
    // references.
    for (u32 i = 0; i < Textures.size(); ++i)
        if (Textures[i].Surface == texture)
        {
            // The entry goes first, because the drop may destroy the texture.
            Textures.erase(i);
            texture->drop();
            return;
        }
}

void CNullDriver::removeAllTextures() { deleteAllTextures(); }

void CNullDriver::deleteAllTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i)
        Textures[i].Surface->drop();
    Textures.clear();
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>&, const c8*, ECOLOR_FORMAT) { return 0; }

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
    ITexture* texture = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
    // Gives the caller a reference of its own to drop, on top of the one behind the pointer from
    // addRenderTargetTexture.
    if (texture)
        texture->grab();
    return texture;
}

bool CNullDriver::setRenderTarget(ITexture*, bool, bool, SColor) { return false; }

namespace
{
// Common part of the two colour-key forms: the reference is the key, or the
// pixel at `pos` when it is given (inside the texture).
void makeColorKey(ITexture* texture, const SColor& key, const core::position2d<s32>* pos)
{
    if (!texture)
        return;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8)
    {
        os::Printer::log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
        return;
    }
    if (pos)
    {
        const core::dimension2d<s32>& size = texture->getSize();
        if (pos->X < 0 || pos->Y < 0 || pos->X >= size.Width || pos->Y >= size.Height)
            return; // a position outside the texture names no colour
    }

    u8* pixels = static_cast<u8*>(texture->lock(false));
    if (!pixels)
    {
        os::Printer::log("Could not lock texture for making color key channel.", ELL_ERROR);
        return;
    }
    // Size and pitch after the lock: a texture may hold no pixels before it.
    const core::dimension2d<s32> size = texture->getSize();
    const bool wide = format == ECF_A8R8G8B8;
    const u32 bytes = wide ? 4 : 2;
    // Rows are counted by pitch, so the loop below can run straight through and also rewrites any
    // padding at the row ends.
    const u64 rowPixels = texture->getPitch() / bytes;
    const u64 count = rowPixels * u64(size.Height > 0 ? size.Height : 0);
    if (pos && u64(pos->Y) * u64(size.Width) + u64(pos->X) >= count)
    {
        // The lock is already held, so this exit must release it.
        texture->unlock();
        return;
    }
    // Forcing alpha on both sides leaves only colour to compare. Key 0x00FF00FF gives reference
    // 0xFFFF00FF: pixel 0x80FF00FF matches and becomes 0, while 0x80102030 does not and is stored
    // opaque as 0xFF102030.
    const u32 alpha = wide ? 0xFF000000u : 0x8000u;
    u32 reference;
    if (pos)
        reference = pixel::load(pixels + (u64(pos->Y) * u64(size.Width) + u64(pos->X)) * bytes, bytes) | alpha;
    else
        reference = wide ? (key.color | alpha) : (A8R8G8B8toA1R5G5B5(key.color) | alpha);
    for (u64 i = 0; i < count; ++i)
    {
        u8* p = pixels + i * bytes;
        const u32 c = pixel::load(p, bytes) | alpha;
        pixel::store(p, bytes, c == reference ? 0 : c);
    }
    texture->unlock();
}
} // namespace

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const { makeColorKey(texture, color, 0); }

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const
{
    makeColorKey(texture, SColor(0), &colorKeyPixelPos);
}

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
    if (!texture)
        return;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8)
    {
        os::Printer::log("Error: Unsupported texture color format for making normal map.", ELL_ERROR);
        return;
    }
    u8* pixels = static_cast<u8*>(texture->lock(false));
    if (!pixels)
    {
        os::Printer::log("Could not lock texture for making normal map.", ELL_ERROR);
        return;
    }

    const core::dimension2d<s32> size = texture->getSize();
    const bool wide = format == ECF_A8R8G8B8;
    const u32 bytes = wide ? 4 : 2;
    const s32 rowLength = s32(texture->getPitch() / bytes);
    const s32 height = size.Height;
    if (rowLength > 0 && height > 0 && size.Width > 0)
    {
        const f32 hh = f32(size.Width) / f32(size.Height);
        const f32 vh = f32(size.Height) / f32(size.Width);
        // Heights reach 255, so a full-range difference comes out as exactly amplitude.
        const f32 a = amplitude / 255.0f;
        const size_t pitch = texture->getPitch();
        // The loop overwrites the pixels in place while later pixels still need the old heights of
        // their neighbours.
        std::vector<u8> copy(pixels, pixels + pitch * size_t(height));

        // Heights read from the copy; neighbours wrap around.
        auto h = [&](s32 x, s32 y) -> f32 {
            // Handles a single step past either edge, which is the furthest the loop below
            // reaches.
            x = x < 0 ? rowLength - 1 : (x >= rowLength ? 0 : x);
            y = y < 0 ? height - 1 : (y >= height ? 0 : y);
            const u32 c = pixel::load(copy.data() + size_t(y) * pitch + size_t(x) * bytes, bytes);
            if (wide)
                return f32((c >> 16) & 0xFF);
            // The five-bit channels are scaled by 8 and averaged, so white gives 248, not 255. The
            // 32-bit form takes red alone.
            return f32((8 * ((c >> 10) & 0x1F) + 8 * ((c >> 5) & 0x1F) + 8 * (c & 0x1F)) / 3);
        };
        // Maps -1 to 0, 0 to 127 (127.5 cut off) and 1 to 255.
        auto value = [](f32 component) { return s32((0.5f + 0.5f * component) * 255.0f); };

        for (s32 x = 0; x < rowLength; ++x)
            for (s32 y = 0; y < height; ++y)
            {
                // The position cancels out: at 128 by 64, hh is 2 and vh is 0.5, so dx is -4 and
                // dz is -1 for every pixel.
                const f32 dx = (f32(x - 1) * hh) - (f32(x + 1) * hh);
                const f32 dz = (f32(y - 1) * vh) - (f32(y + 1) * vh);
                const f32 sx = a * h(x - 1, y) - a * h(x + 1, y);
                const f32 sy = wide ? a * h(x, y + 1) - a * h(x, y - 1) : a * h(x, y - 1) - a * h(x, y + 1);
                f32 nr = dz * sx, ng = sy * dx, nb = -(dz * dx);
                const f32 lengthSquared = nr * nr + ng * ng + nb * nb;
                if (lengthSquared != 0.0f)
                {
                    const f32 length = std::sqrt(lengthSquared);
                    nr /= length;
                    ng /= length;
                    nb /= length;
                }
                const u32 r = u32(value(nr)), g = u32(value(ng)), b = u32(value(nb));
                u8* p = pixels + size_t(y) * pitch + size_t(x) * bytes;
                // The 32-bit form keeps the source height in alpha. The 16-bit form has one alpha
                // bit, set throughout, and keeps the top five bits of each component: r of 255
                // becomes 0x7C00.
                if (wide)
                    pixel::store(p, 4, (u32(h(x, y)) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
                else
                    pixel::store(p, 2, 0x8000u | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xF8) >> 3));
            }
    }
    texture->unlock();
    texture->regenerateMipMapLevels();
}

} // namespace video
} // namespace irr

/*
 * Holds a DXT block stream together with its size, mip-map count and row pitch, either by adopting
 * the caller's block or by copying it. Both constructors set the format and DataSize before
 * calling initData, which derives the block figures and allocates only when Data is still null.
 * The destructor relies on DeleteMemory and HintedData to tell whether and how the block is freed.
 */
#include "CCompressedImage.h"

#include "irrMemHint.h"
#include "irrHintedArray.h"

#include <cstring>

namespace irr
{
namespace video
{

CCompressedImage::CCompressedImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                   u32 dataSize, u32 mipMapCount, bool ownForeignMemory, bool deleteMemory)
    : Data(0), Size(size), Pitch(0), BytesPerBlock(0), MipMapCount(mipMapCount), DataSize(dataSize),
      Format(format), DeleteMemory(deleteMemory)
{
    if (ownForeignMemory)
    {
        Data = static_cast<u8*>(data);
        initData();
        return;
    }
    initData();
    DeleteMemory = true; // the block allocated here is the image's own
    if (Data && data)
        std::memcpy(Data, data, DataSize);
}

CCompressedImage::CCompressedImage(CCompressedImage* other)
    : Data(0), Size(0, 0), Pitch(0), BytesPerBlock(0), MipMapCount(0), DataSize(0), Format(ECF_UNKNOWN),
      DeleteMemory(true)
{
    if (!other)
        return;
    Format = other->getColorFormat();
    Size = other->getDimension();
    MipMapCount = other->getMipMapCount();
    DataSize = other->getImageDataSizeInBytes();
    // DataSize has to be known by now, as initData allocates that many bytes and sets it to 0 if
    // it gets no block.
    initData();
    const void* source = other->lock();
    if (Data && source)
        std::memcpy(Data, source, DataSize);
    other->unlock();
}

CCompressedImage::~CCompressedImage()
{
    if (!DeleteMemory || !Data)
        return;
    // The block must go back the way it came: hinted blocks through deleteHinted, adopted ones
    // through delete[].
    if (HintedData)
        irr::deleteHinted(Data);
    else
        delete[] Data;
}

u32 CCompressedImage::getBytesPerBlockFromFormat(ECOLOR_FORMAT format)
{
    switch (format)
    {
    case ECF_DXT1:
        return 8;
    case ECF_DXT3:
    case ECF_DXT5:
        return 16;
    default:
        return 0;
    }
}

void CCompressedImage::initData()
{
    BytesPerBlock = getBytesPerBlockFromFormat(Format);
    // Bytes in one row of blocks: a DXT1 picture 256 wide has 64 blocks of 8 bytes, so 512.
    Pitch = Size.Width > 0 ? BytesPerBlock * u32(Size.Width / 4) : 0;
    if (!Data && DataSize)
    {
        Data = new (MEMHINT_NONE) u8[DataSize];
        HintedData = Data != 0;
        if (!Data)
            DataSize = 0;
    }
}

} // namespace video
} // namespace irr

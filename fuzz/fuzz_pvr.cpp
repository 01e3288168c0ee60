// Native "BTEX" textures: the tag checked as the driver does, then the PVR
// part uploaded on a headless GL ES context; PVRTC data is decoded on the
// CPU first, as on a GL without the extension.
//
// Loader: src/engine/video/COGLES1TexturePVR.cpp

#include <GLES/gl.h>

#include <cstring>

#include "COGLES1Texture.h"
#include "FuzzInput.h"
#include "HeadlessGL.h"

using namespace irr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static velmora::testing::HeadlessGL gl(64, 64);
    if (!gl.ok() || size < 8 || std::memcmp(data, "BTEX", 4) != 0 || std::memcmp(data + 4, "pvr", 4) != 0)
        return 0;
    fuzz::Input input(data, size);
    io::IReadFile* file = input.file("fuzz.pvr");
    file->seek(8);
    core::dimension2d<s32> dim;
    u32 internalFormat = 0, format = 0, type = 0, levels = 0;
    GLuint name = video::loadPVRTexture(file, dim, internalFormat, format, type, levels, 8);
    if (name)
        glDeleteTextures(1, &name);
    file->drop();
    return 0;
}

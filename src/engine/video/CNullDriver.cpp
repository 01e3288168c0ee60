/*
 * Keeps the shared state of a driver and answers calls without drawing. beginScene zeroes the
 * running counters and endScene hands them to FPSCounter, from which the statistics getters read.
 * Material renderers go into a table whose positions serve as material type numbers, and
 * createNullDriver fills the first places in the order of the built-in names. Shader materials
 * requested by file name pass through withProgramFiles, then readProgram, and end in the virtual
 * addShaderMaterial or addHighLevelShaderMaterial, where a derived driver can step in.
 */
#include "CNullDriver.h"

#include "CImageLoaderBMP.h"
#include "CImageLoaderDDS.h"
#include "CImageLoaderTGA.h"
#include "IFileSystem.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "os.h"

#include <cmath>
#include <cstdio>

namespace irr
{
namespace video
{

// The file system may be null; when it is not, it is grabbed here and dropped in the destructor.
// TextureCreationFlags has to be zero before the body runs, since setTextureCreationFlag changes
// single bits of the old value.
CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
    : FileSystem(io), MeshManipulator(0), ScreenSize(screenSize),
      TransformationMatrix(core::IdentityMatrix), PrimitivesDrawn(0), DrawCalls(0), DrawCalls2D(0),
      TextureBindings(0), TextureCreationFlags(0), FogStart(50.0f), FogEnd(100.0f),
      FogDensity(0.01f), FogColor(0x00FFFFFF), LinearFog(true), PixelFog(false), RangeFog(false),
      AllowZWriteOnTransparent(false), MaxTextureSize(0, 0), AmbientLight(0.0f, 0.0f, 0.0f, 1.0f)
{
    // Virtual calls made during construction reach this class's own version, not an override in a
    // derived driver. The mip map flag is outside the group of exclusive flags, so the second call
    // leaves the 32 bit flag in place.
    setTextureCreationFlag(ETCF_ALWAYS_32_BIT, true);
    setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, true);

    ViewPort = core::rect<s32>(core::position2d<s32>(0, 0), screenSize);

    // The stock mesh manipulator is not part of this engine: it stays null.
    if (FileSystem)
        FileSystem->grab();

    // Our own image loaders only; the stock codecs and every image writer
    // are not part of this engine.
    SurfaceLoader.push_back(createImageLoaderBMP());
    // The list takes over the reference the loader was created with, so there is no grab here and
    // the destructor drops each loader once.
    SurfaceLoader.push_back(createImageLoaderTGA());
    SurfaceLoader.push_back(createImageLoaderDDS());

    for (u32 i = 0; i < EVDF_COUNT; ++i)
        FeatureEnabled[i] = true;
}

// By the time this runs the derived part of the object is gone, so the virtual removeAllTextures
// and removeAllHardwareBuffers called below are this class's versions. A derived driver whose
// textures or buffers need its own overrides for their release must let them go in its own
// destructor.
CNullDriver::~CNullDriver()
{
    if (FileSystem)
        FileSystem->drop();

    removeAllTextures();

    for (u32 i = 0; i < SurfaceLoader.size(); ++i)
        SurfaceLoader[i]->drop();
    for (u32 i = 0; i < SurfaceWriter.size(); ++i)
        SurfaceWriter[i]->drop();

    deleteMaterialRenders();
    removeAllHardwareBuffers();
}

// Frame bracket and statistics --------------------------------------------

bool CNullDriver::beginScene(bool, bool, SColor, void*, core::rect<s32>*)
{
    // The counters describe one frame; without this reset endScene would register the sum of
    // several frames.
    PrimitivesDrawn = 0;
    DrawCalls = 0;
    DrawCalls2D = 0;
    TextureBindings = 0;
    return true;
}

bool CNullDriver::endScene()
{
    FPSCounter.registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCalls, DrawCalls2D,
                             TextureBindings);
    updateAllHardwareBuffers();
    return true;
}

bool CNullDriver::beginScene2D(bool)
{
    return true;
}

bool CNullDriver::endScene2D()
{
    return true;
}

s32 CNullDriver::getFPS() const
{
    return FPSCounter.getFPS();
}

u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
    switch (mode)
    {
    case 0: return FPSCounter.getPrimitive();
    case 1: return (u32)FPSCounter.getPrimitiveAverage();
    default: return FPSCounter.getPrimitiveTotal();
    }
}

u32 CNullDriver::getDrawCallCount() const
{
    return FPSCounter.getDrawCalls();
}

u32 CNullDriver::getDrawCall2DCount() const
{
    return FPSCounter.getDrawCalls2D();
}

u32 CNullDriver::getTextureBindingCount() const
{
    return FPSCounter.getTextureBindings();
}

bool CNullDriver::checkPrimitiveCount(u32 primitiveCount) const
{
    // The limit is asked through a virtual call, so a derived driver's own limit applies. With a
    // limit of 65535, a count of 65535 passes and 65536 is logged and refused; with this class's
    // 0xFFFFFFFF no u32 can be too large.
    const u32 m = getMaximalPrimitiveCount();
    if (primitiveCount > m)
    {
        char tmp[1024];
        snprintf(tmp, sizeof(tmp), "Could not draw triangles, too many primitives(%u), maxium is %u.",
                 primitiveCount, m);
        os::Printer::log(tmp, ELL_ERROR);
        return false;
    }
    return true;
}

void CNullDriver::printVersion()
{
    core::stringw namePrint = L"Using renderer: ";
    namePrint += getName();
    os::Printer::log(namePrint.c_str(), ELL_INFORMATION);
}

// Features and texture creation flags --------------------------------------

bool CNullDriver::queryFeature(E_VIDEO_DRIVER_FEATURE) const
{
    return false;
}

// The flag means off, so it is stored inverted: passing false marks the feature as enabled again.
// The cast to u32 turns a negative value into a large one, which the range test then refuses.
void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
    // Values outside the table are ignored rather than written past it.
    if ((u32)feature < EVDF_COUNT)
        FeatureEnabled[feature] = !flag;
}

bool CNullDriver::checkDriverReset()
{
    return false;
}

void CNullDriver::setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled)
{
    // Switching on one of the exclusive flags first clears the whole group by calling this method
    // with false. Those calls skip this branch, so the recursion goes one level deep. With 32 bit
    // set, enabling 16 bit clears both and then sets only the 16 bit flag. Disabling a flag turns
    // on no other, so the group may end up with none set.
    if (enabled && (flag == ETCF_ALWAYS_16_BIT || flag == ETCF_ALWAYS_32_BIT ||
                    flag == ETCF_OPTIMIZED_FOR_QUALITY || flag == ETCF_OPTIMIZED_FOR_SPEED))
    {
        // These four exclude each other.
        setTextureCreationFlag(ETCF_ALWAYS_16_BIT, false);
        setTextureCreationFlag(ETCF_ALWAYS_32_BIT, false);
        setTextureCreationFlag(ETCF_OPTIMIZED_FOR_QUALITY, false);
        setTextureCreationFlag(ETCF_OPTIMIZED_FOR_SPEED, false);
    }
    TextureCreationFlags &= ~(u32)flag;
    if (enabled)
        TextureCreationFlags |= (u32)flag;
}

bool CNullDriver::getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const
{
    return (TextureCreationFlags & (u32)flag) != 0;
}

// Transforms, view port, sizes ---------------------------------------------

void CNullDriver::setTransform(E_TRANSFORMATION_STATE, const core::matrix4&)
{
}

const core::matrix4& CNullDriver::getTransform(E_TRANSFORMATION_STATE) const
{
    // All states share this one matrix, which the constructor sets to identity; setTransform
    // stores nothing, so the answer does not change.
    return TransformationMatrix;
}

void CNullDriver::setMaterial(const SMaterial&)
{
}

void CNullDriver::setViewPort(const core::rect<s32>&)
{
}

const core::rect<s32>& CNullDriver::getViewPort() const
{
    return ViewPort;
}

const core::dimension2d<s32>& CNullDriver::getScreenSize() const
{
    return ScreenSize;
}

const core::dimension2d<s32>& CNullDriver::getCurrentRenderTargetSize() const
{
    return ScreenSize;
}

// Only the sizes are compared, not the position. Going from 800x600 to 1024x768, a view port of
// 800x600 becomes 1024x768 at the origin, while one of 400x300 is kept.
void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
    // A view port that covered the whole screen follows the new size; a
    // partial one stays as it is.
    if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
        ViewPort = core::rect<s32>(core::position2d<s32>(0, 0), size);
    // This has to come after the test above, which needs the old size to tell whether the view
    // port covered the screen.
    ScreenSize = size;
}

// Lights --------------------------------------------------------------------

void CNullDriver::deleteAllDynamicLights()
{
    Lights.set_used(0);
}

void CNullDriver::addDynamicLight(const SLight& light)
{
    Lights.push_back(light);
}

u32 CNullDriver::getMaximalDynamicLightAmount() const
{
    return 0;
}

u32 CNullDriver::getDynamicLightCount() const
{
    return Lights.size();
}

const SLight* CNullDriver::getDynamicLight(u32 index) const
{
    if (index >= Lights.size())
        return 0;
    return &Lights[index];
}

// Fixed answers and plain storage --------------------------------------------

ECOLOR_FORMAT CNullDriver::getColorFormat() const
{
    return ECF_R5G6B5;
}

E_DRIVER_TYPE CNullDriver::getDriverType() const
{
    return EDT_NULL;
}

const wchar_t* CNullDriver::getName() const
{
    return L"Irrlicht NullDevice";
}

core::stringc CNullDriver::getVendorInfo()
{
    return "Not available on this driver.";
}

u32 CNullDriver::getMaximalPrimitiveCount() const
{
    return 0xFFFFFFFF;
}

const SExposedVideoData& CNullDriver::getExposedVideoData()
{
    return ExposedData;
}

IGPUProgrammingServices* CNullDriver::getGPUProgrammingServices()
{
    return 0;
}

scene::IMeshManipulator* CNullDriver::getMeshManipulator()
{
    return MeshManipulator;
}

void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density,
                         bool pixelFog, bool rangeFog)
{
    FogColor = color;
    LinearFog = linearFog;
    FogStart = start;
    FogEnd = end;
    FogDensity = density;
    PixelFog = pixelFog;
    RangeFog = rangeFog;
}

void CNullDriver::setAllowZWriteOnTransparent(bool flag)
{
    AllowZWriteOnTransparent = flag;
}

void CNullDriver::setMaxTextureSize(const core::dimension2d<s32>& size)
{
    MaxTextureSize = size;
}

const core::dimension2d<s32>& CNullDriver::getMaxTextureSize() const
{
    return MaxTextureSize;
}

void CNullDriver::setAmbientLight(const SColorf&)
{
}

const SColorf& CNullDriver::getAmbientLight() const
{
    return AmbientLight;
}

void CNullDriver::clearZBuffer()
{
}

bool CNullDriver::setClipPlane(u32, const core::plane3df&, bool)
{
    return false;
}

void CNullDriver::enableClipPlane(u32, bool)
{
}

void CNullDriver::setScissor(const core::rect<s32>&)
{
}

void CNullDriver::resetScissor()
{
}

void CNullDriver::setColorMask(bool, bool, bool, bool)
{
}

// Material renderer table ----------------------------------------------------

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
    if (!renderer)
        return -1;

    // The name is chosen in order: the caller's, else the built-in name for the position the
    // renderer is about to take, else none. The table size is read before push_back, so it already
    // equals the new index: the first unnamed renderer gets name 0.
    SMaterialRenderer r;
    r.Renderer = renderer;
    if (name)
        r.Name = name;
    else if (MaterialRenderers.size() < getBuiltInMaterialTypeCount())
        r.Name = sBuiltInMaterialTypeNames[MaterialRenderers.size()];
    // else: an empty name

    renderer->grab();
    MaterialRenderers.push_back(r);
    return (s32)MaterialRenderers.size() - 1;
}

s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
    // The drop must follow the grab in addMaterialRenderer: a new renderer goes from one reference
    // to two and back to one, now owned by the table. Dropping first would destroy it.
    const s32 index = addMaterialRenderer(renderer);
    if (renderer)
        renderer->drop();
    return index;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 index)
{
    if (index >= MaterialRenderers.size())
        return 0;
    return MaterialRenderers[index].Renderer;
}

u32 CNullDriver::getMaterialRendererCount() const
{
    return MaterialRenderers.size();
}

const c8* CNullDriver::getMaterialRendererName(u32 index) const
{
    if (index >= MaterialRenderers.size())
        return 0;
    return MaterialRenderers[index].Name.c_str();
}

void CNullDriver::setMaterialRendererName(s32 index, const c8* name)
{
    // The built-in entries keep their names.
    if (index < (s32)getBuiltInMaterialTypeCount() || index >= (s32)MaterialRenderers.size())
        return;
    MaterialRenderers[index].Name = name ? name : "";
}

void CNullDriver::deleteMaterialRenders()
{
    for (u32 i = 0; i < MaterialRenderers.size(); ++i)
        if (MaterialRenderers[i].Renderer)
            MaterialRenderers[i].Renderer->drop();
    MaterialRenderers.clear();
}

// Shader materials -------------------------------------------------------------

s32 CNullDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE,
                                   s32)
{
    os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
    return -1;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*,
                                            const c8*, E_PIXEL_SHADER_TYPE,
                                            IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("High level shader materials not available (yet) in this driver, sorry",
                     ELL_INFORMATION);
    return -1;
}

namespace
{
// Opens the program files named (either may be null) and hands them to the
// file form; -1 when a named file cannot be opened.
template <typename FileForm>
s32 withProgramFiles(io::IFileSystem* fs, const c8* vertexName, const c8* pixelName, FileForm form)
{
    io::IReadFile* vsfile = 0;
    io::IReadFile* psfile = 0;
    s32 result = -1;

    if (vertexName)
    {
        // Without a file system, a named file counts as one that cannot be opened. Returning at
        // once leaks nothing, as no file is open yet.
        vsfile = fs ? fs->createAndOpenFile(vertexName) : 0;
        if (!vsfile)
        {
            os::Printer::log("Could not open vertex shader program file", vertexName, ELL_WARNING);
            return -1;
        }
    }

    if (pixelName)
    {
        psfile = fs ? fs->createAndOpenFile(pixelName) : 0;
        // There is no early return here: the vertex file may be open, so control goes on to the
        // drops below with the result still -1.
        if (!psfile)
            os::Printer::log("Could not open pixel shader program file", pixelName, ELL_WARNING);
    }

    // A missing pixel name is allowed and passes null on; a named file that failed to open is not.
    // With both names null, form is called with two nulls.
    if (!pixelName || psfile)
        result = form(vsfile, psfile);

    // Files opened here are dropped here, once form has returned, so form must not keep the
    // pointers without a grab.
    if (psfile)
        psfile->drop();
    if (vsfile)
        vsfile->drop();
    return result;
}

// Reads a whole program text (NUL-ended, owned by the caller), or null for a
// missing or empty file. Allocation failure also gives null.
c8* readProgram(io::IReadFile* file)
{
    if (!file)
        return 0;
    const long size = file->getSize();
    if (size <= 0)
        return 0;
    c8* text = new (MEMHINT_NONE) c8[(size_t)size + 1];
    if (!text)
        return 0;
    const s32 got = file->read(text, (u32)size);
    // The NUL goes after the bytes actually read: with a size of 100 and 80 read, text[80] ends
    // the text. A failed read gives an empty string rather than null, so null stands for no file,
    // no content or no memory.
    text[got > 0 && got <= size ? got : 0] = 0;
    return text;
}
} // namespace

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(
    const c8* vertexShaderProgramFile, const c8* vertexShaderEntryPointName,
    E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgramFile,
    const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
    IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    // The names are turned into open files and the call goes on to the overload below. The lambda
    // captures by reference, which holds because withProgramFiles runs it before returning.
    return withProgramFiles(FileSystem, vertexShaderProgramFile, pixelShaderProgramFile,
                            [&](io::IReadFile* vs, io::IReadFile* ps) {
                                return addHighLevelShaderMaterialFromFiles(
                                    vs, vertexShaderEntryPointName, vsCompileTarget, ps,
                                    pixelShaderEntryPointName, psCompileTarget, callback,
                                    baseMaterial, userData);
                            });
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(
    io::IReadFile* vertexShaderProgram, const c8* vertexShaderEntryPointName,
    E_VERTEX_SHADER_TYPE vsCompileTarget, io::IReadFile* pixelShaderProgram,
    const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
    IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    c8* vs = readProgram(vertexShaderProgram);
    // One file may hold both programs. Reading the vertex text moved the position to its end, so
    // without going back to the start the pixel text would come out empty.
    if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
        pixelShaderProgram->seek(0);
    c8* ps = readProgram(pixelShaderProgram);

    const s32 result =
        addHighLevelShaderMaterial(vs, vertexShaderEntryPointName, vsCompileTarget, ps,
                                   pixelShaderEntryPointName, psCompileTarget, callback,
                                   baseMaterial, userData);
    irr::deleteHinted(vs);
    irr::deleteHinted(ps);
    return result;
}

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                            io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback,
                                            E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    c8* vs = readProgram(vertexShaderProgram);
    c8* ps = readProgram(pixelShaderProgram);
    const s32 result = addShaderMaterial(vs, ps, callback, baseMaterial, userData);
    irr::deleteHinted(vs);
    irr::deleteHinted(ps);
    return result;
}

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* pixelShaderProgramFileName,
                                            IShaderConstantSetCallBack* callback,
                                            E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    return withProgramFiles(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName,
                            [&](io::IReadFile* vs, io::IReadFile* ps) {
                                return addShaderMaterialFromFiles(vs, ps, callback, baseMaterial,
                                                                  userData);
                            });
}

// Creation ---------------------------------------------------------------------

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
    CNullDriver* driver = new (MEMHINT_NONE) CNullDriver(io, screenSize);
    if (!driver)
        return 0;

    // One renderer of the default behaviour per built-in type, so that each
    // index names its type.
    for (u32 i = 0; sBuiltInMaterialTypeNames[i]; ++i)
    {
        IMaterialRenderer* r = new (MEMHINT_NONE) IMaterialRenderer();
        if (r)
        {
            // Added without a name, so each renderer takes the built-in name of its place. The
            // drop afterwards leaves the table as the sole owner.
            driver->addMaterialRenderer(r);
            r->drop();
        }
    }
    return driver;
}

} // namespace video
} // namespace irr

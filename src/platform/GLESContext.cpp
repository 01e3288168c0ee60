#include "GLESContext.h"

// Keep X11's headers (and their macros) out: native handles are passed as
// plain pointers and integers.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace velmora
{
namespace platform
{

namespace
{

GLESContext* CurrentContext = nullptr;

// EGL hands out one display per native display, shared by every context on
// it, so a display is released only with the last context that uses it.
// A display on SDL's X11 connection is then terminated: its life is tied to
// that connection, which SDL may close and open anew. The surfaceless display
// has no native owner and stays initialised for the process: terminating it
// unloads Mesa's driver and its compiler each time, and the next context
// would load them again.
struct DisplayUse
{
    EGLDisplay display;
    int contexts;
    bool terminate;
};
std::vector<DisplayUse> DisplayUses;
std::vector<EGLDisplay> KeptDisplays;

// Terminates the displays kept for the process when it exits, so that
// Mesa's worker threads (llvmpipe's rasterisers, its queues) are joined
// before anything else runs at exit, such as the leak checker of sanitizer
// builds, which must stop every thread of the process and fails on threads
// caught in their teardown. Registered after the C runtime and the
// sanitizers have set up theirs, so it runs before them.
int pinLibrary(struct dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name && info->dlpi_name[0])
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void terminateKeptDisplays()
{
    // Mesa's driver stays mapped (the process is ending): what its data
    // still holds is not taken for lost.
    dl_iterate_phdr(pinLibrary, nullptr);
    for (EGLDisplay display : KeptDisplays)
    {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglTerminate(display);
    }
    KeptDisplays.clear();
    eglReleaseThread();
}

void retainDisplay(EGLDisplay display, bool terminate)
{
    for (DisplayUse& use : DisplayUses)
        if (use.display == display)
        {
            ++use.contexts;
            return;
        }
    DisplayUses.push_back({display, 1, terminate});
    if (!terminate && std::find(KeptDisplays.begin(), KeptDisplays.end(), display) == KeptDisplays.end())
    {
        static bool registered = false;
        if (!registered)
            registered = std::atexit(terminateKeptDisplays) == 0;
        KeptDisplays.push_back(display);
    }
}

void releaseDisplay(EGLDisplay display)
{
    for (size_t i = 0; i < DisplayUses.size(); ++i)
        if (DisplayUses[i].display == display)
        {
            if (--DisplayUses[i].contexts > 0)
                return;
            const bool terminate = DisplayUses[i].terminate;
            DisplayUses.erase(DisplayUses.begin() + i);
            if (terminate)
                eglTerminate(display);
            break;
        }
    // Drop the thread's EGL state unless another context is bound to it.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        eglReleaseThread();
}

const char* eglErrorName(EGLint code)
{
    switch (code)
    {
    case EGL_SUCCESS: return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
    default: return "unknown EGL error";
    }
}

// Whether a space-separated extension list names ext exactly.
bool hasExtension(const char* list, const char* ext)
{
    if (!list)
        return false;
    const size_t len = std::strlen(ext);
    for (const char* p = list; (p = std::strstr(p, ext)) != nullptr; p += len)
        if ((p == list || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0'))
            return true;
    return false;
}

EGLint configAttrib(EGLDisplay display, EGLConfig config, EGLint attrib)
{
    EGLint value = 0;
    if (!eglGetConfigAttrib(display, config, attrib, &value))
        return -1;
    return value;
}

} // namespace

GLESContext::GLESContext()
    : Display(EGL_NO_DISPLAY), Config(nullptr), Surface(EGL_NO_SURFACE), Context(EGL_NO_CONTEXT),
      Headless(false), Width(0), Height(0), StencilBits(0), Turned(nullptr)
{
}

// The screen drawn off screen and shown turned: the screen's colour is a
// texture behind a framebuffer object that stays bound in the drawing
// context; a second context, sharing the texture and bound to the window,
// draws it as one quad at the swap. Its own state is set once, so the
// drawing context's state (which its driver caches) is never touched.
struct GLESContext::TurnedScreen
{
    EGLContext presenter = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    // x, y, s, t per corner, as one strip: the window's top left shows the
    // screen's top right, the window's bottom right the screen's bottom left
    // (a quarter turn clockwise, as the phone lay in a player's hands).
    GLfloat corners[16] = {-1, 1, 1, 1, -1, -1, 0, 1, 1, 1, 1, 0, 1, -1, 0, 0};
};

bool GLESContext::createTurnedScreen(bool stencil)
{
    const char* exts = (const char*)glGetString(GL_EXTENSIONS);
    if (!hasExtension(exts, "GL_OES_framebuffer_object") || !hasExtension(exts, "GL_OES_texture_npot") ||
        (stencil && !hasExtension(exts, "GL_OES_packed_depth_stencil")))
        return false;
    auto genFramebuffers = (PFNGLGENFRAMEBUFFERSOESPROC)eglGetProcAddress("glGenFramebuffersOES");
    auto bindFramebuffer = (PFNGLBINDFRAMEBUFFEROESPROC)eglGetProcAddress("glBindFramebufferOES");
    auto attachTexture = (PFNGLFRAMEBUFFERTEXTURE2DOESPROC)eglGetProcAddress("glFramebufferTexture2DOES");
    auto attachRenderbuffer = (PFNGLFRAMEBUFFERRENDERBUFFEROESPROC)eglGetProcAddress("glFramebufferRenderbufferOES");
    auto status = (PFNGLCHECKFRAMEBUFFERSTATUSOESPROC)eglGetProcAddress("glCheckFramebufferStatusOES");
    auto genRenderbuffers = (PFNGLGENRENDERBUFFERSOESPROC)eglGetProcAddress("glGenRenderbuffersOES");
    auto bindRenderbuffer = (PFNGLBINDRENDERBUFFEROESPROC)eglGetProcAddress("glBindRenderbufferOES");
    auto storage = (PFNGLRENDERBUFFERSTORAGEOESPROC)eglGetProcAddress("glRenderbufferStorageOES");
    Turned = new TurnedScreen;
    Turned->deleteFramebuffers = (PFNGLDELETEFRAMEBUFFERSOESPROC)eglGetProcAddress("glDeleteFramebuffersOES");
    Turned->deleteRenderbuffers = (PFNGLDELETERENDERBUFFERSOESPROC)eglGetProcAddress("glDeleteRenderbuffersOES");
    if (!genFramebuffers || !bindFramebuffer || !attachTexture || !attachRenderbuffer || !status ||
        !genRenderbuffers || !bindRenderbuffer || !storage || !Turned->deleteFramebuffers ||
        !Turned->deleteRenderbuffers)
    {
        destroyTurnedScreen();
        return false;
    }

    glGenTextures(1, &Turned->colour);
    glBindTexture(GL_TEXTURE_2D, Turned->colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    genRenderbuffers(1, &Turned->depth);
    bindRenderbuffer(GL_RENDERBUFFER_OES, Turned->depth);
    storage(GL_RENDERBUFFER_OES, stencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16_OES, Width, Height);
    bindRenderbuffer(GL_RENDERBUFFER_OES, 0);
    genFramebuffers(1, &Turned->framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER_OES, Turned->framebuffer);
    attachTexture(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, Turned->colour, 0);
    attachRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, Turned->depth);
    if (stencil)
        attachRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES, Turned->depth);
    if (status(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
    {
        destroyTurnedScreen();
        return false;
    }
    glViewport(0, 0, Width, Height);

    EGLint windowWidth = 0, windowHeight = 0;
    eglQuerySurface(Display, Surface, EGL_WIDTH, &windowWidth);
    eglQuerySurface(Display, Surface, EGL_HEIGHT, &windowHeight);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    Turned->presenter = eglCreateContext(Display, Config, Context, contextAttribs);
    if (Turned->presenter == EGL_NO_CONTEXT || !eglMakeCurrent(Display, Surface, Surface, Turned->presenter))
    {
        destroyTurnedScreen();
        return false;
    }
    glViewport(0, 0, windowWidth, windowHeight);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Turned->colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), Turned->corners);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), Turned->corners + 2);
    if (!eglMakeCurrent(Display, Surface, Surface, Context))
    {
        destroyTurnedScreen();
        return false;
    }
    return true;
}

void GLESContext::destroyTurnedScreen()
{
    if (!Turned)
        return;
    // The objects belong to the drawing context (the presenter only shares
    // them): it is made current to delete them.
    if (Context != EGL_NO_CONTEXT && eglMakeCurrent(Display, Surface, Surface, Context))
    {
        if (Turned->framebuffer && Turned->deleteFramebuffers)
            Turned->deleteFramebuffers(1, &Turned->framebuffer);
        if (Turned->depth && Turned->deleteRenderbuffers)
            Turned->deleteRenderbuffers(1, &Turned->depth);
        if (Turned->colour)
            glDeleteTextures(1, &Turned->colour);
    }
    if (Turned->presenter != EGL_NO_CONTEXT)
        eglDestroyContext(Display, Turned->presenter);
    delete Turned;
    Turned = nullptr;
}

bool GLESContext::presentTurned()
{
    // Changing the current context flushes the screen's drawing first.
    if (!eglMakeCurrent(Display, Surface, Surface, Turned->presenter))
    {
        Error = std::string("eglMakeCurrent failed on the window (") + eglErrorName(eglGetError()) + ")";
        return false;
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const bool swapped = eglSwapBuffers(Display, Surface) == EGL_TRUE;
    const EGLint code = swapped ? EGL_SUCCESS : eglGetError();
    if (!eglMakeCurrent(Display, Surface, Surface, Context))
    {
        Error = std::string("eglMakeCurrent failed back on the screen (") + eglErrorName(eglGetError()) + ")";
        return false;
    }
    if (!swapped)
    {
        Error = std::string("eglSwapBuffers failed (") + eglErrorName(code) + ")";
        return false;
    }
    return true;
}

GLESContext::~GLESContext()
{
    destroy();
}

GLESContext* GLESContext::current()
{
    return CurrentContext;
}

bool GLESContext::fail(const char* what)
{
    const EGLint code = eglGetError();
    char text[256];
    if (code != EGL_SUCCESS)
        std::snprintf(text, sizeof(text), "%s (%s, 0x%04X)", what, eglErrorName(code), (unsigned)code);
    else
        std::snprintf(text, sizeof(text), "%s", what);
    const std::string message = text;
    destroy();
    Error = message;
    return false;
}

bool GLESContext::openWindowDisplay(void** nativeWindow)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface())
    {
        Error = "no SDL window is open";
        return false;
    }
    char driver[32] = {0};
    if (!SDL_VideoDriverName(driver, sizeof(driver)) || std::strcmp(driver, "x11") != 0)
    {
        Error = std::string("SDL's video driver is not x11 (") + driver + ")";
        return false;
    }
    SDL_SysWMinfo info;
    std::memset(&info, 0, sizeof(info));
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    {
        Error = "SDL_GetWMInfo gave no X11 window";
        return false;
    }
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay && hasExtension(clientExts, "EGL_EXT_platform_x11"))
        Display = getPlatformDisplay(EGL_PLATFORM_X11_EXT, info.info.x11.display, nullptr);
    else
        Display = eglGetDisplay((EGLNativeDisplayType)info.info.x11.display);
    if (Display == EGL_NO_DISPLAY)
        return fail("eglGetDisplay gave no display for the X11 window");
    *nativeWindow = (void*)(uintptr_t)info.info.x11.window;
    return true;
}

bool GLESContext::openHeadlessDisplay()
{
    // Mesa's surfaceless platform needs neither a display server nor a GPU;
    // without it, EGL's default display (EGL_PLATFORM picks it) is tried.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay && hasExtension(clientExts, "EGL_MESA_platform_surfaceless"))
    {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
        {
            Display = display;
            return true;
        }
    }
    Display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (Display == EGL_NO_DISPLAY)
        return fail("no headless EGL display (neither surfaceless nor default)");
    if (!eglInitialize(Display, nullptr, nullptr))
    {
        Display = EGL_NO_DISPLAY;
        return fail("eglInitialize failed on the default display");
    }
    return true;
}

bool GLESContext::chooseConfig(bool window, bool stencil)
{
    const EGLint attribs[] = {
        EGL_SURFACE_TYPE, window ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_ALPHA_SIZE, window ? 0 : 8,
        EGL_DEPTH_SIZE, 16,
        EGL_STENCIL_SIZE, stencil ? 8 : 0,
        EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(Display, attribs, nullptr, 0, &count))
        return fail("eglChooseConfig failed");
    if (count <= 0)
        return fail(stencil ? "no EGL config with RGBA8, depth 16 and stencil 8 for GL ES 1"
                            : "no EGL config with RGBA8 and depth 16 for GL ES 1");
    std::vector<EGLConfig> configs((size_t)count);
    if (!eglChooseConfig(Display, attribs, configs.data(), count, &count) || count <= 0)
        return fail("eglChooseConfig failed");

    // The closest to what is asked: 8 bits per colour channel exactly, alpha
    // 8 (a window may settle for its visual without alpha), depth 16, stencil
    // 8 or none. EGL's own order puts deeper colour first.
    long bestScore = -1;
    for (EGLint i = 0; i < count; ++i)
    {
        EGLConfig c = configs[(size_t)i];
        if (configAttrib(Display, c, EGL_RED_SIZE) != 8 || configAttrib(Display, c, EGL_GREEN_SIZE) != 8 ||
            configAttrib(Display, c, EGL_BLUE_SIZE) != 8)
            continue;
        const EGLint alpha = configAttrib(Display, c, EGL_ALPHA_SIZE);
        const EGLint depth = configAttrib(Display, c, EGL_DEPTH_SIZE);
        const EGLint stencilBits = configAttrib(Display, c, EGL_STENCIL_SIZE);
        if (alpha != 8 && !(window && alpha == 0))
            continue;
        long score = 1;
        if (alpha == 8)
            score += 8;
        if (depth == 16)
            score += 4;
        if (stencilBits == (stencil ? 8 : 0))
            score += 2;
        if (score > bestScore)
        {
            bestScore = score;
            Config = c;
        }
    }
    if (bestScore < 0)
        return fail("no EGL config with 8 bits per colour channel for GL ES 1");
    StencilBits = configAttrib(Display, Config, EGL_STENCIL_SIZE);
    return true;
}

namespace
{
// Mesa copies client arrays into large heap blocks on every draw; with
// glibc's default trim threshold the freed top of the heap goes back to the
// kernel after each copy and is faulted in again on the next, which costs
// more than the drawing. Setting the trim threshold also stops glibc from
// raising its mapping threshold as large blocks come and go, so every block
// of 128 KB and more (a picture being loaded, a file read from an archive)
// would be mapped and faulted in afresh: such blocks come from the kept heap
// too, up to glibc's largest mapping threshold. Set once, before the first
// context, for the game, the tests and the benchmarks alike.
void keepHeapMemory()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
} // namespace

bool GLESContext::create(int width, int height, bool stencil, GLESSurfaceKind kind, bool turned)
{
    keepHeapMemory();
    destroy();
    Error.clear();
    if (width <= 0 || height <= 0)
    {
        Error = "surface size must be positive";
        return false;
    }
    void* nativeWindow = nullptr;
    bool useWindow = false;
    if (kind != GLESSurfaceKind::Headless)
    {
        useWindow = openWindowDisplay(&nativeWindow);
        if (!useWindow && kind == GLESSurfaceKind::Window)
            return fail(("no window to draw on: " + Error).c_str());
        if (useWindow && !eglInitialize(Display, nullptr, nullptr))
        {
            if (kind == GLESSurfaceKind::Window)
            {
                Display = EGL_NO_DISPLAY;
                return fail("eglInitialize failed on the X11 display");
            }
            // Auto: an X11 display EGL cannot drive still leaves off-screen drawing.
            Display = EGL_NO_DISPLAY;
            useWindow = false;
        }
        Error.clear();
    }
    if (!useWindow && !openHeadlessDisplay())
        return false;
    retainDisplay(Display, useWindow);
    Headless = !useWindow;

    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("eglBindAPI(EGL_OPENGL_ES_API) failed");
    if (!chooseConfig(useWindow, stencil))
        return false;

    if (useWindow)
    {
        Surface = eglCreateWindowSurface(Display, Config, (EGLNativeWindowType)(uintptr_t)nativeWindow, nullptr);
        if (Surface == EGL_NO_SURFACE)
            return fail("eglCreateWindowSurface failed on SDL's X11 window");
    }
    else
    {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        Surface = eglCreatePbufferSurface(Display, Config, pbufferAttribs);
        if (Surface == EGL_NO_SURFACE)
            return fail("eglCreatePbufferSurface failed");
    }

    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    Context = eglCreateContext(Display, Config, EGL_NO_CONTEXT, contextAttribs);
    if (Context == EGL_NO_CONTEXT)
        return fail("eglCreateContext for GL ES 1.1 failed");
    if (!makeCurrent())
        return fail(Error.c_str());
    Width = width;
    Height = height;
    // Without framebuffer objects the window shows the screen unturned.
    if (turned && useWindow && !createTurnedScreen(stencil) && !makeCurrent())
        return fail(Error.c_str());
    return true;
}

bool GLESContext::makeCurrent()
{
    if (Context == EGL_NO_CONTEXT)
    {
        Error = "makeCurrent without a context";
        return false;
    }
    if (!eglMakeCurrent(Display, Surface, Surface, Context))
    {
        // Keep the context: the caller may retry; report only.
        const EGLint code = eglGetError();
        Error = std::string("eglMakeCurrent failed (") + eglErrorName(code) + ")";
        return false;
    }
    CurrentContext = this;
    Error.clear();
    return true;
}

bool GLESContext::swapBuffers()
{
    if (Surface == EGL_NO_SURFACE)
    {
        Error = "swapBuffers without a surface";
        return false;
    }
    if (Turned)
        return presentTurned();
    if (!eglSwapBuffers(Display, Surface))
    {
        const EGLint code = eglGetError();
        Error = std::string("eglSwapBuffers failed (") + eglErrorName(code) + ")";
        return false;
    }
    return true;
}

void GLESContext::destroy()
{
    destroyTurnedScreen();
    if (Display != EGL_NO_DISPLAY)
    {
        if (Context != EGL_NO_CONTEXT && eglGetCurrentContext() == Context)
            eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (Context != EGL_NO_CONTEXT)
            eglDestroyContext(Display, Context);
        if (Surface != EGL_NO_SURFACE)
            eglDestroySurface(Display, Surface);
        releaseDisplay(Display);
    }
    if (CurrentContext == this)
        CurrentContext = nullptr;
    Display = EGL_NO_DISPLAY;
    Config = nullptr;
    Surface = EGL_NO_SURFACE;
    Context = EGL_NO_CONTEXT;
    Headless = false;
    Width = Height = 0;
    StencilBits = 0;
}

bool swapCurrentGLESBuffers()
{
    GLESContext* context = GLESContext::current();
    return context && context->swapBuffers();
}

} // namespace platform
} // namespace velmora

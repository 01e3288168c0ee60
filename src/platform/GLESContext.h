#ifndef VELMORA_PLATFORM_GLES_CONTEXT_H
#define VELMORA_PLATFORM_GLES_CONTEXT_H

#include <string>

namespace velmora
{
namespace platform
{

// Where the context draws.
enum class GLESSurfaceKind
{
    // SDL's X11 window when SDL has one open on its x11 driver, otherwise
    // an off-screen surface of the requested size.
    Auto,
    // SDL's X11 window; fails when there is none.
    Window,
    // An off-screen pbuffer of the requested size (Mesa's surfaceless
    // platform where EGL offers it); needs no display and no SDL window.
    Headless
};

// An OpenGL ES 1.1 context over EGL, standing in for the GL context that
// SDL 1.2 cannot make. Colour is RGBA 8 bits per channel, depth 16 bits,
// stencil 8 bits when asked for.
//
// One object owns one context and its surface. The device creates it after
// opening the SDL window and the video driver presents frames through
// swapBuffers() of the current context. Destroy it before SDL closes the
// window it draws on. Main thread only.
class GLESContext
{
public:
    GLESContext();
    ~GLESContext();
    GLESContext(const GLESContext&) = delete;
    GLESContext& operator=(const GLESContext&) = delete;

    // Opens the display, chooses a config, creates the surface and the
    // context and makes it current. A context that was already created is
    // destroyed first. On failure everything half-made is released, false
    // is returned and error() says what failed.
    //
    // With turned, a window of height x width shows a screen of width x
    // height a quarter turn clockwise: the context draws into an off-screen
    // buffer of the screen's size (a framebuffer object, bound for good, so
    // that drawing, read-backs and screenshots see the screen's own picture)
    // and swapBuffers() shows it turned in the window. Off-screen surfaces
    // ignore turned; so does a GL without framebuffer objects (isTurned()
    // then answers false and the window shows the screen as it is).
    bool create(int width, int height, bool stencil, GLESSurfaceKind kind = GLESSurfaceKind::Auto,
                bool turned = false);

    // Binds the context and its surface to the calling thread.
    bool makeCurrent();

    // Presents the back buffer (on an off-screen surface this does nothing
    // and succeeds). A turned context first draws its screen into the window.
    bool swapBuffers();

    // Unbinds (when current) and releases the context, its surface and, with
    // the last context on it, the EGL display. Safe to call more than once.
    void destroy();

    bool isCreated() const { return Context != nullptr; }
    // True when the context draws off-screen rather than into a window.
    bool isHeadless() const { return Headless; }
    // True when the window shows the screen turned (see create()).
    bool isTurned() const { return Turned != nullptr; }
    int width() const { return Width; }
    int height() const { return Height; }
    bool hasStencil() const { return StencilBits > 0; }

    // What the last failing call failed at, empty after a success.
    const std::string& error() const { return Error; }

    // The context made current last through makeCurrent() or create(), or
    // null when none is (or it was destroyed).
    static GLESContext* current();

private:
    bool fail(const char* what);
    bool openWindowDisplay(void** nativeWindow);
    bool openHeadlessDisplay();
    bool chooseConfig(bool window, bool stencil);
    bool createTurnedScreen(bool stencil);
    void destroyTurnedScreen();
    bool presentTurned();

    void* Display;
    void* Config;
    void* Surface;
    void* Context;
    bool Headless;
    int Width;
    int Height;
    int StencilBits;
    std::string Error;
    // The off-screen screen and the context that shows it in the window.
    struct TurnedScreen;
    TurnedScreen* Turned;
};

// Presents the frame of the current context, as SDL_GL_SwapBuffers would.
// False when no context is current or the swap failed.
bool swapCurrentGLESBuffers();

} // namespace platform
} // namespace velmora

#endif

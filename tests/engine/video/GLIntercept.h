#ifndef VELMORA_TEST_GL_INTERCEPT_H
#define VELMORA_TEST_GL_INTERCEPT_H

// The video test program links a few GL and EGL entry points wrapped: each
// call is counted here and then passed on to the real one, so a test can
// prove that the driver made (or did not make) a call. glGetString can be
// answered by the test instead.

#include <GLES/gl.h>

#include <map>
#include <string>

struct SGLIntercept
{
    //! Calls per entry point name ("glBindTexture", "eglSwapBuffers", ...).
    std::map<std::string, int> Calls;
    //! Masks given to glClear, in order.
    std::string ClearMasks;
    //! Draw calls, culling and stencil operations with their arguments, in
    //! order: "glDrawElements(6);glCullFace(1029);..." (enums in decimal).
    std::string Trace;

    //! When set, glGetString answers these for the named strings; a null
    //! answer is passed on as null.
    bool OverrideStrings = false;
    const char* Version = 0;
    const char* Vendor = 0;
    const char* Renderer = 0;
    const char* Extensions = 0;
    //! When not negative, glGetIntegerv answers it for GL_MAX_TEXTURE_UNITS.
    int MaxTextureUnits = -1;

    int total() const;
    int count(const char* name) const;
    void reset() { Calls.clear(); ClearMasks.clear(); Trace.clear(); }
};

SGLIntercept& glIntercept();

#endif

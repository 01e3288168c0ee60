/*
 * Sits between the code under test and the GL and EGL libraries. The name pairs follow the
 * linker's --wrap option: a call to glX lands in __wrap_glX, and __real_glX reaches the library.
 * Most wrappers count the call in one shared record and then forward it unchanged, so rendering
 * still happens. The two query wrappers count nothing, but can answer from values a test has put
 * in the record, which must be set before the code under test asks.
 */
#include "GLIntercept.h"

#include <EGL/egl.h>

// One record for the whole process, created on first use so that a wrapper can run at any time.
// Counts and traces add up across tests unless the user of the record clears them.
SGLIntercept& glIntercept()
{
    static SGLIntercept intercept;
    return intercept;
}

// Sums what is in Calls, so glGetString and glGetIntegerv queries are not part of it.
int SGLIntercept::total() const
{
    int sum = 0;
    for (const auto& c : Calls)
        sum += c.second;
    return sum;
}

int SGLIntercept::count(const char* name) const
{
    // Looks the name up without adding it, so a function that was not called gives 0 and leaves no
    // entry behind.
    auto it = Calls.find(name);
    return it == Calls.end() ? 0 : it->second;
}

extern "C" {

// The linker matches by name alone. To intercept another function, add its __real_ declaration,
// its __wrap_ definition and a --wrap option for the link, all with the exact GL name.
void __real_glActiveTexture(GLenum a);
void __real_glClientActiveTexture(GLenum a);
void __real_glMatrixMode(GLenum a);
void __real_glLoadMatrixf(const GLfloat* a);
void __real_glLoadIdentity(void);
void __real_glBindTexture(GLenum a, GLuint b);
void __real_glTexEnvi(GLenum a, GLenum b, GLint c);
void __real_glTexEnvf(GLenum a, GLenum b, GLfloat c);
void __real_glTexParameteri(GLenum a, GLenum b, GLint c);
void __real_glEnable(GLenum a);
void __real_glDisable(GLenum a);
void __real_glBlendFunc(GLenum a, GLenum b);
void __real_glAlphaFunc(GLenum a, GLfloat b);
void __real_glDepthMask(GLboolean a);
void __real_glViewport(GLint a, GLint b, GLsizei c, GLsizei d);
void __real_glLightfv(GLenum a, GLenum b, const GLfloat* c);
void __real_glClear(GLbitfield mask);
const GLubyte* __real_glGetString(GLenum name);
void __real_glGetIntegerv(GLenum name, GLint* value);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glCullFace(GLenum mode);
void __real_glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
GLboolean __real_glIsEnabled(GLenum cap);
void __real_glPushMatrix(void);
void __real_glPopMatrix(void);
EGLBoolean __real_eglSwapBuffers(EGLDisplay display, EGLSurface surface);

void __wrap_glActiveTexture(GLenum a)
{
    ++glIntercept().Calls["glActiveTexture"];
    __real_glActiveTexture(a);
}

void __wrap_glClientActiveTexture(GLenum a)
{
    ++glIntercept().Calls["glClientActiveTexture"];
    __real_glClientActiveTexture(a);
}

void __wrap_glMatrixMode(GLenum a)
{
    ++glIntercept().Calls["glMatrixMode"];
    __real_glMatrixMode(a);
}

void __wrap_glLoadMatrixf(const GLfloat* a)
{
    ++glIntercept().Calls["glLoadMatrixf"];
    __real_glLoadMatrixf(a);
}

void __wrap_glLoadIdentity(void)
{
    ++glIntercept().Calls["glLoadIdentity"];
    __real_glLoadIdentity();
}

void __wrap_glBindTexture(GLenum a, GLuint b)
{
    ++glIntercept().Calls["glBindTexture"];
    __real_glBindTexture(a, b);
}

void __wrap_glTexEnvi(GLenum a, GLenum b, GLint c)
{
    ++glIntercept().Calls["glTexEnvi"];
    __real_glTexEnvi(a, b, c);
}

void __wrap_glTexEnvf(GLenum a, GLenum b, GLfloat c)
{
    ++glIntercept().Calls["glTexEnvf"];
    __real_glTexEnvf(a, b, c);
}

void __wrap_glTexParameteri(GLenum a, GLenum b, GLint c)
{
    ++glIntercept().Calls["glTexParameteri"];
    __real_glTexParameteri(a, b, c);
}

void __wrap_glEnable(GLenum a)
{
    ++glIntercept().Calls["glEnable"];
    __real_glEnable(a);
}

void __wrap_glDisable(GLenum a)
{
    ++glIntercept().Calls["glDisable"];
    __real_glDisable(a);
}

void __wrap_glBlendFunc(GLenum a, GLenum b)
{
    ++glIntercept().Calls["glBlendFunc"];
    __real_glBlendFunc(a, b);
}

void __wrap_glAlphaFunc(GLenum a, GLfloat b)
{
    ++glIntercept().Calls["glAlphaFunc"];
    __real_glAlphaFunc(a, b);
}

void __wrap_glDepthMask(GLboolean a)
{
    ++glIntercept().Calls["glDepthMask"];
    __real_glDepthMask(a);
}

void __wrap_glViewport(GLint a, GLint b, GLsizei c, GLsizei d)
{
    ++glIntercept().Calls["glViewport"];
    __real_glViewport(a, b, c, d);
}

void __wrap_glLightfv(GLenum a, GLenum b, const GLfloat* c)
{
    ++glIntercept().Calls["glLightfv"];
    __real_glLightfv(a, b, c);
}

void __wrap_glClear(GLbitfield mask)
{
    ++glIntercept().Calls["glClear"];
    // Masks are kept in call order as decimal numbers: clearing colour and depth together (16384 +
    // 256) adds "16640;".
    glIntercept().ClearMasks += std::to_string(mask) + ";";
    __real_glClear(mask);
}

void __wrap_glGetIntegerv(GLenum name, GLint* value)
{
    const SGLIntercept& i = glIntercept();
    // A negative MaxTextureUnits leaves the driver's own limit in place, while 0 is a real
    // override. Other names and a null pointer go on to the library.
    if (name == GL_MAX_TEXTURE_UNITS && i.MaxTextureUnits >= 0 && value)
        *value = i.MaxTextureUnits;
    else
        __real_glGetIntegerv(name, value);
}

const GLubyte* __wrap_glGetString(GLenum name)
{
    const SGLIntercept& i = glIntercept();
    // The switch covers all four strings at once: with it on, a field left null is returned as
    // null, not replaced by the driver's string.
    if (!i.OverrideStrings)
        return __real_glGetString(name);
    const char* text = 0;
    switch (name)
    {
    case GL_VERSION: text = i.Version; break;
    case GL_VENDOR: text = i.Vendor; break;
    case GL_RENDERER: text = i.Renderer; break;
    case GL_EXTENSIONS: text = i.Extensions; break;
    default: return __real_glGetString(name);
    }
    // The pointer is handed out as it is, so the text must outlive its use by the caller.
    return reinterpret_cast<const GLubyte*>(text);
}

// Used for calls whose order and arguments matter, not just their number. From "glCullFace(1029)"
// the part before the bracket is counted as "glCullFace", and the whole text is appended to Trace
// with a ";".
static void trace(const std::string& call)
{
    ++glIntercept().Calls[call.substr(0, call.find('('))];
    glIntercept().Trace += call + ";";
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // Only the index count is traced; mode and type are left out, so tests cannot tell them apart
    // here.
    trace("glDrawElements(" + std::to_string(count) + ")");
    __real_glDrawElements(mode, count, type, indices);
}

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    trace("glDrawArrays(" + std::to_string(mode) + "," + std::to_string(first) + "," + std::to_string(count) + ")");
    __real_glDrawArrays(mode, first, count);
}

void __wrap_glCullFace(GLenum mode)
{
    trace("glCullFace(" + std::to_string(mode) + ")");
    __real_glCullFace(mode);
}

void __wrap_glStencilOp(GLenum fail, GLenum zfail, GLenum zpass)
{
    // Enum values appear in decimal: keep, keep, increment reads "glStencilOp(7680,7680,7682);".
    trace("glStencilOp(" + std::to_string(fail) + "," + std::to_string(zfail) + "," + std::to_string(zpass) + ")");
    __real_glStencilOp(fail, zfail, zpass);
}

GLboolean __wrap_glIsEnabled(GLenum cap)
{
    ++glIntercept().Calls["glIsEnabled"];
    return __real_glIsEnabled(cap);
}

void __wrap_glPushMatrix(void)
{
    // Pushes and pops are counted apart, so a test can compare the two to see whether they
    // balance.
    ++glIntercept().Calls["glPushMatrix"];
    __real_glPushMatrix();
}

void __wrap_glPopMatrix(void)
{
    ++glIntercept().Calls["glPopMatrix"];
    __real_glPopMatrix();
}

EGLBoolean __wrap_eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    // Counted before the swap is tried, so a failed swap counts too; the caller still gets the
    // library's result.
    ++glIntercept().Calls["eglSwapBuffers"];
    return __real_eglSwapBuffers(display, surface);
}

} // extern "C"

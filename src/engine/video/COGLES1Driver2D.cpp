// 2D drawing of the OpenGL ES driver: images and rectangles are collected as
// quads into one batch per texture and 2D state set, and drawn with a single
// glDrawElements of up to 64 quads.
#include "COGLES1Driver.h"

namespace irr
{
namespace video
{

namespace
{

// Turns each 2D image or rectangle call into one quad of four vertices, clipped and transformed on
// the CPU, and holds it in a buffer until it has to go to GL. A drawing method works out
// destination and texture coordinates, announces texture and states through setQuadBatch, then
// appends through drawQuads. flushQuadBuffer sets GL up from the QuadBatch fields, so those may
// take new values only after the quads collected under the old ones were sent. Between
// beginScene2D and endScene2D quads may gather; outside that pair drawQuads sends each one at
// once. Lines bypass the buffer and flush it first to keep the drawing order.
const u32 White = 0xFFFFFFFF;

//! The texture rectangle of an image part: pixels divided by the texture's
//! original size; a render target's rows run bottom-up, so v is turned.
core::rect<f32> sourceTexCoords(const ITexture* texture, const core::rect<s32>& source)
{
    // A source of (16, 8) to (32, 16) in a 64 by 32 texture gives u 0.25 to 0.5 and v 0.25 to 0.5.
    // For a render target the same v range becomes 0.75 to 0.5. drawQuads turns v once more for
    // every quad, so a render target ends up with its original v and other textures with 1 - v.
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    const f32 invW = 1.0f / (f32)size.Width;
    const f32 invH = 1.0f / (f32)size.Height;
    core::rect<f32> tc((f32)source.UpperLeftCorner.X * invW, (f32)source.UpperLeftCorner.Y * invH,
                       (f32)source.LowerRightCorner.X * invW, (f32)source.LowerRightCorner.Y * invH);
    if (texture->isRenderTarget())
    {
        tc.UpperLeftCorner.Y = 1.0f - tc.UpperLeftCorner.Y;
        tc.LowerRightCorner.Y = 1.0f - tc.LowerRightCorner.Y;
    }
    return tc;
}

//! The destination of an image part drawn unscaled at (x, y).
core::rect<s32> partAt(s32 x, s32 y, const core::rect<s32>& source)
{
    // A source rectangle with swapped corners still gets a destination of positive size. Its
    // texture coordinates keep the swapped order, so the part appears mirrored.
    const s32 w = source.getWidth() < 0 ? -source.getWidth() : source.getWidth();
    const s32 h = source.getHeight() < 0 ? -source.getHeight() : source.getHeight();
    return core::rect<s32>(x, y, x + w, y + h);
}

bool translucent(SColor c) { return c.getAlpha() < 255; }

// Reads exactly four colours, one for each corner. A single translucent corner is enough to need
// blending for the whole quad.
bool anyTranslucent(const SColor* colors)
{
    return translucent(colors[0]) || translucent(colors[1]) || translucent(colors[2]) || translucent(colors[3]);
}

//! Cuts a rectangle to a clip rectangle without texture or colours; false
//! when nothing is left.
bool clipRectangle(core::rect<s32>& r, const core::rect<s32>* clip)
{
    if (clip)
    {
        // The far edges are cut first, then the near ones, and crossed edges are joined last. With
        // r spanning 50 to 60 and a clip of 0 to 40, the right edge becomes 40 and the left edge
        // is then pulled from 50 back to 40, leaving zero width.
        if (r.LowerRightCorner.X > clip->LowerRightCorner.X)
            r.LowerRightCorner.X = clip->LowerRightCorner.X;
        if (r.LowerRightCorner.Y > clip->LowerRightCorner.Y)
            r.LowerRightCorner.Y = clip->LowerRightCorner.Y;
        if (r.UpperLeftCorner.X < clip->UpperLeftCorner.X)
            r.UpperLeftCorner.X = clip->UpperLeftCorner.X;
        if (r.UpperLeftCorner.Y < clip->UpperLeftCorner.Y)
            r.UpperLeftCorner.Y = clip->UpperLeftCorner.Y;
        if (r.UpperLeftCorner.X > r.LowerRightCorner.X)
            r.UpperLeftCorner.X = r.LowerRightCorner.X;
        if (r.UpperLeftCorner.Y > r.LowerRightCorner.Y)
            r.UpperLeftCorner.Y = r.LowerRightCorner.Y;
    }
    // Equal edges count as valid, so a rectangle collapsed above still returns true and becomes a
    // quad without area. False comes from a rectangle that was passed with swapped corners and no
    // clip.
    return r.LowerRightCorner.X >= r.UpperLeftCorner.X && r.LowerRightCorner.Y >= r.UpperLeftCorner.Y;
}

void writeVertex(COpenGLESDriver::QuadVertex& v, s32 x, s32 y, f32 u, f32 tv, SColor c)
{
    v.x = (f32)x;
    v.y = (f32)y;
    v.u = u;
    v.v = tv;
    v.r = (u8)c.getRed();
    v.g = (u8)c.getGreen();
    v.b = (u8)c.getBlue();
    v.a = (u8)c.getAlpha();
}

} // namespace

// Starts with identity world and texture matrices, so quads are appended untransformed until a
// caller sets others. Setting InScene2D is what lets drawQuads keep quads back.
bool COpenGLESDriver::beginScene2D(bool)
{
    setTransform(ETS_WORLD, core::matrix4());
    setTransform(ETS_TEXTURE_0, core::matrix4());
    InScene2D = true;
    setRenderStates2DMode(false, false, false);
    return true;
}

// Quads still waiting are sent here; without this the last batch of the scene would stay in the
// buffer.
bool COpenGLESDriver::endScene2D()
{
    flushQuadBuffer();
    InScene2D = false;
    return true;
}

// Appends one quad to the batch that setQuadBatch has announced. Colours must hold four entries,
// and texture coordinates are expected before the final turn of v, as sourceTexCoords and the
// clipping leave them.
void COpenGLESDriver::drawQuads(const core::rect<s32>& dest, const core::rect<f32>& tc, const SColor* colors)
{
    // A full buffer is sent before writing, since the four vertices below go straight to the
    // cursor. The batch fields stay as they are, so the new quad opens another batch with the same
    // texture and states.
    if (QuadVerticesCursor == QuadVerticesEnd)
        flushQuadBuffer();

    // Colours come as upper-left, lower-left, lower-right, upper-right.
    const s32 x0 = dest.UpperLeftCorner.X, y0 = dest.UpperLeftCorner.Y;
    const s32 x1 = dest.LowerRightCorner.X, y1 = dest.LowerRightCorner.Y;
    const f32 uL = tc.UpperLeftCorner.X, vT = 1.0f - tc.UpperLeftCorner.Y;
    const f32 uR = tc.LowerRightCorner.X, vB = 1.0f - tc.LowerRightCorner.Y;
    QuadVertex* q = QuadVerticesCursor;
    // The vertex order is lower right, upper right, lower left, upper left, and QuadIndices has to
    // match it. The colour subscripts 2, 3, 1, 0 translate from the order of the colours array.
    writeVertex(q[0], x1, y1, uR, vB, colors[2]);
    writeVertex(q[1], x1, y0, uR, vT, colors[3]);
    writeVertex(q[2], x0, y1, uL, vB, colors[1]);
    writeVertex(q[3], x0, y0, uL, vT, colors[0]);
    QuadVerticesCursor += 4;

    // Texture and world matrices are applied here, so that a batch never
    // needs a matrix change between its quads.
    if (QuadBatchTexture && !(TextureMatrixIdentityMask & 1))
    {
        const core::matrix4& m = TransformMatrices[ETS_TEXTURE_0];
        for (u32 i = 0; i < 4; ++i)
        {
            // Both old values are copied first because the second line needs the original u after
            // q[i].u was overwritten. The offset comes from elements 8 and 9 here, but from 12 and
            // 13 in the world matrix below.
            const f32 u = q[i].u, v = q[i].v;
            q[i].u = m[0] * u + m[4] * v + m[8];
            q[i].v = m[1] * u + m[5] * v + m[9];
        }
    }
    const core::matrix4& w = TransformMatrices[ETS_WORLD];
    if (!w.getDefinitelyIdentityMatrix())
    {
        for (u32 i = 0; i < 4; ++i)
        {
            const f32 x = q[i].x, y = q[i].y;
            q[i].x = w[0] * x + w[4] * y + w[12];
            q[i].y = w[1] * x + w[5] * y + w[13];
        }
    }

    // Outside a 2D scene nothing would come later to send the quad, so it is drawn immediately.
    if (!InScene2D)
        flushQuadBuffer();
}

// Draws the collected quads with one call and empties the buffer. It may run at any time; with no
// quads it returns before touching GL state.
void COpenGLESDriver::flushQuadBuffer()
{
    if (QuadVerticesCursor == QuadVerticesBegin)
        return;

    // The world matrix is already in the vertices: draw with the plain 2D
    // modelview.
    const bool worldPushed = !TransformMatrices[ETS_WORLD].getDefinitelyIdentityMatrix();
    // The GL modelview would apply the world matrix a second time to vertices that drawQuads has
    // already transformed. The small translation shifts the quads by 0.375 of a unit in both
    // directions.
    if (worldPushed)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.375f, 0.375f, 0.0f);
    }

    bool texturePushed = false;
    if (QuadBatchTexture)
    {
        // Likewise the texture matrix of unit 0.
        if (!(TextureMatrixIdentityMask & 1))
        {
            activeTexture(GL_TEXTURE0);
            glMatrixMode(GL_TEXTURE);
            glPushMatrix();
            glLoadIdentity();
            texturePushed = true;
        }
        disableTextures(1);
        setTexture(0, QuadBatchTexture);
    }
    else
    {
        disableTextures(0);
    }

    // Uses the states stored by setQuadBatch, not those of the caller that triggered the flush,
    // which may already be about to draw something different.
    setRenderStates2DMode(QuadBatchAlpha, QuadBatchTextured, QuadBatchAlphaChannel);

    const u8* base = reinterpret_cast<const u8*>(QuadVerticesBegin);
    glVertexPointer(2, GL_FLOAT, sizeof(QuadVertex), base);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (QuadBatchTexture)
    {
        // 3D drawing may have left another unit's coordinate array selected.
        clientActiveTexture(GL_TEXTURE0);
        // The offsets follow the vertex layout: x and y take bytes 0 to 7, u and v bytes 8 to 15,
        // and the four colour bytes start at 16.
        glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), base + 8);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(QuadVertex), base + 16);
    glEnableClientState(GL_COLOR_ARRAY);

    // Four vertices and six indices make a quad of two triangles: with 12 vertices waiting, 3
    // quads are drawn from 18 indices.
    const u32 quads = (u32)(QuadVerticesCursor - QuadVerticesBegin) / 4;
    ++DrawCalls2D;
    glDrawElements(GL_TRIANGLES, (GLsizei)(quads * 6), GL_UNSIGNED_SHORT, QuadIndices);

    if (QuadBatchTexture)
    {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (texturePushed)
        {
            glMatrixMode(GL_TEXTURE);
            glPopMatrix();
            // The world pop further down acts on the current matrix mode, so modelview must be
            // selected again after the texture stack was popped.
            glMatrixMode(GL_MODELVIEW);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (worldPushed)
        glPopMatrix();

    // Only the cursor goes back; the batch texture and states stay valid for quads appended next.
    QuadVerticesCursor = QuadVerticesBegin;
}

// Has to be called before drawQuads whenever texture or states may differ. The flush comes before
// the assignments because flushQuadBuffer reads these same fields; the other way round the old
// quads would be drawn with the new texture.
void COpenGLESDriver::setQuadBatch(const ITexture* texture, bool alpha, bool textured, bool alphaChannel)
{
    if (texture != QuadBatchTexture || alpha != QuadBatchAlpha || textured != QuadBatchTextured ||
        alphaChannel != QuadBatchAlphaChannel)
        flushQuadBuffer();
    QuadBatchTexture = const_cast<ITexture*>(texture);
    QuadBatchAlpha = alpha;
    QuadBatchTextured = textured;
    QuadBatchAlphaChannel = alphaChannel;
}

void COpenGLESDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;

    core::rect<s32> dest = partAt(pos.X, pos.Y, sourceRect);
    core::rect<f32> tc = sourceTexCoords(texture, sourceRect);
    // Clipping changes destination and texture coordinates together, so the visible part keeps its
    // scale. The colours argument is 0 because all four corners share one colour.
    if (clipRect && !CNullDriver::clip(dest, tc, *clipRect, 0))
        return;

    // A quad that continues the pending batch (same texture, same states)
    // finds the GL set up already; any other first sends the batch it ends,
    // then binds and sets its own states.
    const bool alpha = translucent(color);
    // All conditions must hold: quads are waiting, GL is still in 2D mode with this texture bound,
    // and states and colour are equal. Two letters of the same font texture in one colour share a
    // batch, while a change of colour starts a new one.
    const bool continues = QuadVerticesCursor != QuadVerticesBegin && RenderMode == ERM_2D &&
                           !Transform3DChanged && QuadBatchTexture == texture && CurrentTexture[0] == texture &&
                           QuadBatchAlpha == alpha && QuadBatchTextured &&
                           QuadBatchAlphaChannel == useAlphaChannelOfTexture && QuadBatchColor == color.color;
    if (!continues)
    {
        // The flush binds the texture of the old batch, so it must come before the new texture is
        // bound.
        flushQuadBuffer();
        disableTextures(1);
        // When the texture cannot be bound nothing is appended, and the batch fields keep
        // describing the previous batch.
        if (!setTexture(0, texture))
            return;
        setRenderStates2DMode(alpha, true, useAlphaChannelOfTexture);
        glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
                   (GLubyte)color.getAlpha());
        QuadBatchColor = color.color;
    }

    setQuadBatch(texture, alpha, true, useAlphaChannelOfTexture);
    const SColor colors[4] = {color, color, color, color};
    drawQuads(dest, tc, colors);
}

//! The stretched forms share everything up to the append; false when
//! nothing is to be drawn.
bool COpenGLESDriver::prepareImageQuad(const ITexture* texture, core::rect<s32>& dest,
                                       const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                       const SColor* colors, SColor* out, core::rect<f32>& tc,
                                       bool useAlphaChannelOfTexture)
{
    if (!texture)
        return false;
    // Without colours the corners are white, which leaves the texture's own colours unchanged.
    for (u32 i = 0; i < 4; ++i)
        out[i] = colors ? colors[i] : SColor(White);
    tc = sourceTexCoords(texture, sourceRect);
    if (clipRect && !CNullDriver::clip(dest, tc, *clipRect, colors ? out : 0))
        return false;
    // Translucency is judged on the colours after clipping, which are the ones that reach the
    // vertices. A quad clipped away returns earlier and so does not break the pending batch.
    setQuadBatch(texture, anyTranslucent(out), true, useAlphaChannelOfTexture);
    return true;
}

void COpenGLESDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  const SColor* colors, bool useAlphaChannelOfTexture)
{
    core::rect<s32> dest = destRect;
    core::rect<f32> tc;
    SColor quadColors[4];
    if (prepareImageQuad(texture, dest, sourceRect, clipRect, colors, quadColors, tc, useAlphaChannelOfTexture))
        drawQuads(dest, tc, quadColors);
}

void COpenGLESDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::matrix4& matrix,
                                  const core::rect<s32>* clipRect, const SColor* colors,
                                  bool useAlphaChannelOfTexture)
{
    core::rect<s32> dest = destRect;
    core::rect<f32> tc;
    SColor quadColors[4];
    if (!prepareImageQuad(texture, dest, sourceRect, clipRect, colors, quadColors, tc, useAlphaChannelOfTexture))
        return;
    // Clipping is already done, so the clip rectangle applies to the coordinates before the
    // matrix. drawQuads bakes the matrix into the four vertices, which is why it can be reset
    // right after. The world matrix is then the identity, whatever was set before the call.
    setTransform(ETS_WORLD, matrix);
    drawQuads(dest, tc, quadColors);
    setTransform(ETS_WORLD, core::matrix4());
}

void COpenGLESDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices,
                                  const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
    if (!texture)
        return;
    setQuadBatch(texture, translucent(color), true, useAlphaChannelOfTexture);

    const SColor colors[4] = {color, color, color, color};
    s32 x = pos.X;
    for (u32 i = 0; i < indices.size(); ++i)
    {
        // An index outside the table ends the row like an invalid part.
        const s32 index = indices[i];
        if (index < 0 || (u32)index >= sourceRects.size())
            break;
        const core::rect<s32>& source = sourceRects[(u32)index];
        if (source.LowerRightCorner.X < source.UpperLeftCorner.X ||
            source.LowerRightCorner.Y < source.UpperLeftCorner.Y)
            break;
        core::rect<s32> dest = partAt(x, pos.Y, source);
        // The next position is taken before clipping can shrink dest. From x = 10, parts 8 and 6
        // wide land at 10 to 18 and 18 to 24, and a part that is clipped away still moves the row
        // on.
        x = dest.LowerRightCorner.X;
        core::rect<f32> tc = sourceTexCoords(texture, source);
        // Without a clip rectangle the row is drawn whole.
        if (!clipRect || CNullDriver::clip(dest, tc, *clipRect, 0))
            drawQuads(dest, tc, colors);
    }
}

void COpenGLESDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    // Texture 0 marks an untextured batch, so a rectangle between two images ends the first
    // image's batch and starts its own.
    setQuadBatch(0, translucent(color), false, false);
    core::rect<s32> r = pos;
    if (!clipRectangle(r, clip))
        return;
    const SColor colors[4] = {color, color, color, color};
    drawQuads(r, core::rect<f32>(0.0f, 0.0f, 0.0f, 0.0f), colors);
}

void COpenGLESDriver::draw2DRectangle(const core::rect<s32>& pos, SColor c1, SColor c2, SColor c3, SColor c4,
                                      const core::rect<s32>* clip)
{
    // Clipping takes no account of colours: the corner colours move to the corners of the
    // remaining rectangle, so the whole gradient is shown in the smaller area.
    core::rect<s32> r = pos;
    if (!clipRectangle(r, clip))
        return;
    // c1 upper-left, c2 lower-left, c3 upper-right, c4 lower-right.
    const SColor colors[4] = {c1, c2, c4, c3};
    setQuadBatch(0, anyTranslucent(colors), false, false);
    drawQuads(r, core::rect<f32>(0.0f, 0.0f, 0.0f, 0.0f), colors);
}

void COpenGLESDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    // Waiting quads were requested earlier and must lie below the line. The empty buffer also
    // stops a following draw2DImage from counting as a continuation, so it sets its own colour and
    // states again.
    flushQuadBuffer();
    disableTextures(0);
    setRenderStates2DMode(translucent(color), false, false);
    ++DrawCalls2D;

    glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
               (GLubyte)color.getAlpha());
    const GLfloat points[4] = {(GLfloat)start.X, (GLfloat)start.Y, (GLfloat)end.X, (GLfloat)end.Y};
    // The local array is sufficient because GL reads client arrays during the draw call itself.
    glVertexPointer(2, GL_FLOAT, 0, points);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_LINES, 0, 2);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void COpenGLESDriver::removeTexture(ITexture* texture)
{
    // Nothing may draw with a texture after the cache let it go.
    if (texture)
    {
        if (texture == QuadBatchTexture)
        {
            // The flush needs the texture, so it runs before the field is cleared; with 0 the
            // waiting quads would be drawn untextured.
            flushQuadBuffer();
            QuadBatchTexture = 0;
        }
        for (u32 i = 0; i < 4 && i < MaxTextureUnits; ++i)
            if (CurrentTexture[i] == texture)
                setTexture(i, 0);
        // The current and last materials do not hold their textures: the
        // next state change would read a freed one.
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        {
            if (Material.TextureLayer[i].Texture == texture)
                Material.TextureLayer[i].Texture = 0;
            if (LastMaterial.TextureLayer[i].Texture == texture)
                LastMaterial.TextureLayer[i].Texture = 0;
        }
    }
    CNullDriver::removeTexture(texture);
}

void COpenGLESDriver::removeAllTextures()
{
    // Waiting quads are drawn while their texture still exists; the references are dropped next,
    // and the base class removes the textures last.
    flushQuadBuffer();
    QuadBatchTexture = 0;
    disableTextures(0);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        Material.TextureLayer[i].Texture = LastMaterial.TextureLayer[i].Texture = 0;
    CNullDriver::removeAllTextures();
}

} // namespace video
} // namespace irr

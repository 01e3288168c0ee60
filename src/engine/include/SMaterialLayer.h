#ifndef VELMORA_S_MATERIAL_LAYER_H
#define VELMORA_S_MATERIAL_LAYER_H

#include "irrTypes.h"
#include "irrAllocator.h"
#include "matrix4.h"

namespace irr
{
namespace video
{
class ITexture;

//! Wrap literals by TextureWrap value, ended by a null entry.
const char* const aTextureClampNames[] = {
    "texture_clamp_repeat",
    "texture_clamp_clamp",
    "texture_clamp_clamp_to_edge",
    "texture_clamp_clamp_to_border",
    "texture_clamp_mirror",
    0};

//! One texture layer of a material. The texture is not owned; the texture
//! matrix is, and exists only once somebody asked to change it.
class SMaterialLayer
{
public:
    SMaterialLayer()
        : Texture(0), TextureWrap(0), BilinearFilter(true), TrilinearFilter(false),
          AnisotropicFilter(false), TextureMatrix(0)
    {
    }

    SMaterialLayer(const SMaterialLayer& other) : TextureMatrix(0) { *this = other; }

    ~SMaterialLayer() { freeMatrix(); }

    SMaterialLayer& operator=(const SMaterialLayer& other)
    {
        if (this == &other)
            return *this;
        Texture = other.Texture;
        TextureWrap = other.TextureWrap;
        BilinearFilter = other.BilinearFilter;
        TrilinearFilter = other.TrilinearFilter;
        AnisotropicFilter = other.AnisotropicFilter;
        if (other.TextureMatrix)
        {
            if (TextureMatrix)
                *TextureMatrix = *other.TextureMatrix;
            else
                TextureMatrix = newMatrix(*other.TextureMatrix);
        }
        else
            freeMatrix();
        return *this;
    }

    //! The matrix for changing: made from the identity on first use.
    core::matrix4& getTextureMatrix()
    {
        if (!TextureMatrix)
            TextureMatrix = newMatrix(core::IdentityMatrix);
        return *TextureMatrix;
    }

    //! The matrix for reading: the shared identity when the layer has none.
    const core::matrix4& getTextureMatrix() const
    {
        return TextureMatrix ? *TextureMatrix : core::IdentityMatrix;
    }

    void setTextureMatrix(const core::matrix4& mat)
    {
        if (TextureMatrix)
            *TextureMatrix = mat;
        else
            TextureMatrix = newMatrix(mat);
    }

    //! True when the layer holds a matrix of its own.
    bool hasTextureMatrix() const { return TextureMatrix != 0; }

    //! Layers differ in texture, wrap, filters, or in matrices that both
    //! layers hold, are distinct, not both flagged identity, and differ in a value.
    bool operator!=(const SMaterialLayer& b) const
    {
        if (Texture != b.Texture || TextureWrap != b.TextureWrap ||
            BilinearFilter != b.BilinearFilter || TrilinearFilter != b.TrilinearFilter ||
            AnisotropicFilter != b.AnisotropicFilter)
            return true;
        if (TextureMatrix && b.TextureMatrix && TextureMatrix != b.TextureMatrix &&
            !(TextureMatrix->getDefinitelyIdentityMatrix() &&
              b.TextureMatrix->getDefinitelyIdentityMatrix()))
        {
            for (u32 i = 0; i < 16; ++i)
                if ((*TextureMatrix)[i] != (*b.TextureMatrix)[i])
                    return true;
        }
        return false;
    }

    bool operator==(const SMaterialLayer& b) const { return !(b != *this); }

    ITexture* Texture;
    u32 TextureWrap;
    bool BilinearFilter;
    bool TrilinearFilter;
    bool AnisotropicFilter;

private:
    core::matrix4* newMatrix(const core::matrix4& from)
    {
        core::matrix4* m = MatrixAllocator.allocate(1);
        if (m)
            MatrixAllocator.construct(m, from);
        return m;
    }

    void freeMatrix()
    {
        if (TextureMatrix)
        {
            MatrixAllocator.destruct(TextureMatrix);
            MatrixAllocator.deallocate(TextureMatrix);
            TextureMatrix = 0;
        }
    }

    core::irrAllocator<core::matrix4> MatrixAllocator;
    core::matrix4* TextureMatrix;
};

} // namespace video
} // namespace irr

#endif

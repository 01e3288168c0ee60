// A material turned into a named attribute set and back.
#include "CNullDriver.h"
#include "CAttributes.h"
#include "irrMemHint.h"

#include <cstdio>
#include <cstring>

namespace irr
{
namespace video
{

namespace
{
// "prefix" followed by the layer number i + 1.
struct SLayerName
{
    // Layers count from 0 in code but from 1 in attribute names, so ("Texture", 0) gives
    // "Texture1". Text longer than 63 characters is cut.
    SLayerName(const c8* prefix, u32 i) { snprintf(Text, sizeof(Text), "%s%u", prefix, i + 1); }
    // The buffer lives inside the object. A temporary SLayerName lasts until the end of the full
    // expression, so Text may be passed straight to a call but its pointer must not be kept.
    c8 Text[64];
};

// The order must match the numbers filterOf takes, because the loops below use one index for both.
const c8* const FilterNames[3] = {"BilinearFilter", "TrilinearFilter", "AnisotropicFilter"};

// Returns a reference so that the reader can assign through it, which requires the three members
// to be plain bools and not bit-fields. Any number other than 0 or 1 selects the anisotropic
// filter.
bool& filterOf(SMaterialLayer& layer, u32 which)
{
    return which == 0 ? layer.BilinearFilter : which == 1 ? layer.TrilinearFilter : layer.AnisotropicFilter;
}

// The const is cast away only to reuse the selection above. The result is returned by value, so
// the layer cannot be changed through it.
bool filterOf(const SMaterialLayer& layer, u32 which)
{
    return filterOf(const_cast<SMaterialLayer&>(layer), which);
}
} // namespace

// The names written here are the ones fillMaterialStructureFromAttributes looks up, so a renamed
// or added attribute has to change in both methods. The caller owns the returned set.
io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
    io::CAttributes* attr = new (MEMHINT_NONE) io::CAttributes(this);
    if (!attr)
        return 0;

    // A type past the built-in literals is written as its renderer's name,
    // so that reading it back finds the same renderer.
    const u32 type = (u32)material.MaterialType;
    // Null means that the number is written instead, which is the case for each built-in type.
    const c8* rendererName = type < getBuiltInMaterialTypeCount() ? 0 : getMaterialRendererName(type);
    if (rendererName)
        attr->addEnum("Type", rendererName, sBuiltInMaterialTypeNames);
    else
        attr->addEnum("Type", (s32)type, sBuiltInMaterialTypeNames);
    attr->addColor("Ambient", material.Ambient);
    attr->addColor("Diffuse", material.Diffuse);
    attr->addColor("Emissive", material.Emissive);
    attr->addColor("Specular", material.Specular);
    attr->addFloat("Shininess", material.Shininess);
    attr->addFloat("Param1", material.Param1);
    attr->addFloat("Param2", material.Param2);

    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        attr->addTexture(SLayerName("Texture", i).Text, material.TextureLayer[i].Texture);

    attr->addBool("Wireframe", material.Wireframe);
    attr->addBool("GouraudShading", material.GouraudShading);
    attr->addBool("Lighting", material.Lighting);
    attr->addBool("ZWriteEnable", material.ZWriteEnable);
    // The signed cast turns values above 127 negative, so 255 is stored as -1. The cast to u8 when
    // reading turns -1 back into 255.
    attr->addInt("ZBuffer", (s8)material.ZBuffer);
    attr->addBool("BackfaceCulling", material.BackfaceCulling);
    attr->addBool("FrontfaceCulling", material.FrontfaceCulling);
    attr->addBool("FogEnable", material.FogEnable);
    attr->addBool("NormalizeNormals", material.NormalizeNormals);

    for (u32 f = 0; f < 3; ++f)
        for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
            attr->addBool(SLayerName(FilterNames[f], i).Text, filterOf(material.TextureLayer[i], f));

    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        attr->addEnum(SLayerName("TextureWrap", i).Text, (s32)material.TextureLayer[i].TextureWrap,
                      aTextureClampNames);

    return attr;
}

// A null set leaves the material untouched. Otherwise each field handled here is overwritten even
// when its attribute is absent, with whatever the getter returns, so this does not merge a partial
// set into existing values.
void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attr)
{
    if (!attr)
        return;

    // The type by renderer name, exact and case-sensitive; solid when unknown.
    outMaterial.MaterialType = EMT_SOLID;
    const core::stringc name = attr->getAttributeAsString("Type");
    for (u32 i = 0; i < MaterialRenderers.size(); ++i)
        if (std::strcmp(name.c_str(), MaterialRenderers[i].Name.c_str()) == 0)
        {
            // The position in MaterialRenderers is itself the material type, so a match at index 5
            // gives type 5. If two renderers share a name, the lower index wins.
            outMaterial.MaterialType = (E_MATERIAL_TYPE)i;
            break;
        }

    outMaterial.Ambient = attr->getAttributeAsColor("Ambient");
    outMaterial.Diffuse = attr->getAttributeAsColor("Diffuse");
    outMaterial.Emissive = attr->getAttributeAsColor("Emissive");
    outMaterial.Specular = attr->getAttributeAsColor("Specular");
    outMaterial.Shininess = attr->getAttributeAsFloat("Shininess");
    outMaterial.Param1 = attr->getAttributeAsFloat("Param1");
    outMaterial.Param2 = attr->getAttributeAsFloat("Param2");

    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        outMaterial.TextureLayer[i].Texture = attr->getAttributeAsTexture(SLayerName("Texture", i).Text);

    outMaterial.Wireframe = attr->getAttributeAsBool("Wireframe");
    outMaterial.GouraudShading = attr->getAttributeAsBool("GouraudShading");
    outMaterial.Lighting = attr->getAttributeAsBool("Lighting");
    outMaterial.ZWriteEnable = attr->getAttributeAsBool("ZWriteEnable");
    outMaterial.ZBuffer = (u8)attr->getAttributeAsInt("ZBuffer");
    outMaterial.BackfaceCulling = attr->getAttributeAsBool("BackfaceCulling");
    outMaterial.FrontfaceCulling = attr->getAttributeAsBool("FrontfaceCulling");
    outMaterial.FogEnable = attr->getAttributeAsBool("FogEnable");
    outMaterial.NormalizeNormals = attr->getAttributeAsBool("NormalizeNormals");

    // An unnumbered filter attribute sets all four layers at once.
    for (u32 f = 0; f < 3; ++f)
    {
        // The unnumbered name takes precedence: if "BilinearFilter" exists, "BilinearFilter1" and
        // its siblings are not read. createAttributesFromMaterial writes only the numbered names,
        // so its own sets go through the other branch and keep separate values per layer.
        if (attr->existsAttribute(FilterNames[f]))
        {
            const bool all = attr->getAttributeAsBool(FilterNames[f]);
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
                filterOf(outMaterial.TextureLayer[i], f) = all;
        }
        else
            for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
                filterOf(outMaterial.TextureLayer[i], f) =
                    attr->getAttributeAsBool(SLayerName(FilterNames[f], i).Text);
    }

    // The literal table must be the one used for writing, since it ties each name to its number.
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        outMaterial.TextureLayer[i].TextureWrap =
            (u32)attr->getAttributeAsEnumeration(SLayerName("TextureWrap", i).Text, aTextureClampNames);
}

} // namespace video
} // namespace irr

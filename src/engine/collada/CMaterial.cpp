/*
 * Turns a file's material record and its effect into an engine material, and keeps hold of the
 * animated image it shows. share finds or makes the scene's material for a record, prepareMaterial
 * fills it, and refreshTexture renews layer 0 from the held image. The root's lists act as caches
 * that keep one reference to each entry, while a material holds its own reference to its image.
 * The steps of prepareMaterial overwrite one another's results, so their order decides which
 * setting wins.
 */
#include "CMaterial.h"

#include <cmath>
#include <cstring>

#include "CColladaImage.h"
#include "CResFile.h"
#include "CRootSceneNode.h"

namespace irr
{
namespace collada
{

namespace
{

video::SColor colorOf(const SColorBytes& c) { return video::SColor(c.a, c.r, c.g, c.b); }

//! The low 8 bits of an unsigned conversion; values outside the unsigned
//! range (negative, NaN, huge) go through a signed 64-bit integer first,
//! NaN as 0.
u32 low8(f32 v)
{
    if (std::isnan(v))
        return 0;
    // 9.2e18 lies just under 2^63, so whatever passes this limit and the next fits the s64 cast;
    // outside that range the conversion would be undefined.
    if (v >= 9.2e18f)
        return 0xFF;
    if (v <= -9.2e18f)
        return 0;
    // The mask wraps instead of clamping: 510.0 becomes 0x1FE and yields 254, and -1.0 yields 255.
    return static_cast<u32>(static_cast<s64>(v)) & 0xFF;
}

//! The image of a texture-list entry: entry -> sampler-list entry ->
//! surface-list entry -> image.
SImage* imageOf(const STextureListEntry& entry)
{
    const SSampler2D* sampler = entry.sampler.get();
    const SSurface* surface = sampler ? sampler->get() : 0;
    return surface ? surface->get() : 0;
}

} // namespace

CMaterial::CMaterial(const CColladaDatabase& database, SMaterial* material)
    : IObject(material ? material->id.c_str() : 0, database), Image(0), Record(material)
{
}

CMaterial::~CMaterial() { setImage(0); }

CMaterial* CMaterial::share(CColladaDatabase& database, SMaterial* record, IRootSceneNode* root)
{
    if (!record)
        return 0;
    const char* id = record->id.c_str();
    if (root && id)
        for (core::list<CMaterial*>::Iterator it = root->Materials.begin(); it != root->Materials.end(); ++it)
            if (std::strcmp((*it)->getId(), id) == 0)
            {
                (*it)->grab();
                return *it;
            }
    CMaterial* made = database.constructMaterial(record, root);
    if (made && root)
    {
        root->Materials.push_back(made); // the cache keeps the making reference
        made->grab();
    }
    return made;
}

void CMaterial::setImage(CImage* image)
{
    // The new image is grabbed before the old one is dropped because both can be the same object:
    // prepareMaterial passes in an image that sharedImage may already have stored here, and
    // dropping first could delete it.
    if (image)
        image->grab();
    if (Image)
        Image->drop();
    Image = image;
}

video::ITexture* CMaterial::textureOf(const SImage* image) const
{
    CResFile* file = Database.getResFile();
    if (!image || !file)
        return 0;
    if (!image->animated)
        return file->getTexture(image->texture());
    // An image list shows its first frame.
    const SAnimation& list = image->imageList->animation;
    // sources[0] counts the frames and sources[1] holds their texture handles, so an empty list
    // gives null before any handle is read.
    return list.sources[0].count > 0 ? file->getTexture(list.sources[1].as<u32>()[0]) : 0;
}

CImage* CMaterial::sharedImage(const SImage& image, IRootSceneNode* root)
{
    // The image is returned without a reference for the caller, unlike the material from share;
    // prepareMaterial takes one by passing the result to setImage.
    const char* id = image.id.c_str();
    if (root)
        for (core::list<CImage*>::Iterator it = root->Images.begin(); it != root->Images.end(); ++it)
            if (id && std::strcmp((*it)->getId(), id) == 0)
                return *it;
    CImage* built = Database.constructImage(id, 0);
    if (!built)
        return 0;
    if (root)
    {
        root->Images.push_back(built); // the cache keeps the making reference
        return built;
    }
    // Without a cache the material's own reference is the only one.
    setImage(built);
    // setImage has just added a reference, so this gives back the making one and the image stays
    // alive through the material.
    built->drop();
    return built;
}

void CMaterial::refreshTexture()
{
    if (Image)
        Material.setTexture(0, Image->getTexture());
}

void CMaterial::prepareMaterial(IRootSceneNode* root)
{
    if (!Record)
        return;
    const SMaterial& m = *Record;
    const SEffect* e = m.effect.get();
    if (!e)
        return;

    // 1. Diffuse texture list or colour.
    if (e->diffuse.isTexture())
    {
        const STextureList& list = *e->diffuse.textures();
        for (s32 i = 0; i < list.count; ++i)
        {
            // The list index doubles as the texture layer: an entry that leads to no image leaves
            // its layer untouched, and entries past the last layer set no texture.
            const SImage* image = imageOf(list[i]);
            if (!image)
                continue;
            if (image->animated == 1)
            {
                CImage* shared = sharedImage(*image, root);
                // With several animated images in the list, each replaces the one before, so the
                // last stays held.
                setImage(shared);
                if (shared && i < (s32)video::MATERIAL_MAX_TEXTURES)
                    Material.setTexture(static_cast<u32>(i), shared->getTexture());
            }
            else if (i < (s32)video::MATERIAL_MAX_TEXTURES)
            {
                Material.setTexture(static_cast<u32>(i), textureOf(image));
            }
        }
    }
    else
    {
        // A plain colour needs no image; with none held, refreshTexture leaves layer 0 alone.
        setImage(0);
        if (const SColorBytes* c = e->diffuse.color())
        {
            video::SColor diffuse = colorOf(*c);
            // The effect's transparency scales the colour's alpha: 128 at 0.5 gives 64.
            diffuse.setAlpha(low8(c->a * e->transparency));
            Material.Diffuse = diffuse;
        }
    }

    // 2. The material's own image and colour.
    if (m.image0)
    {
        Material.setTexture(0, textureOf(m.image0.get()));
        // This replaces the whole diffuse colour, including the alpha scaled by transparency in
        // step 1.
        Material.Diffuse = colorOf(m.color);
    }
    // 3. A second image: a two-layer reflection. Without a first image
    // layer 0 stays empty.
    if (m.image1)
    {
        Material.MaterialType =
            m.transparent == 1 ? video::EMT_TRANSPARENT_REFLECTION_2_LAYER : video::EMT_REFLECTION_2_LAYER;
        Material.setTexture(1, textureOf(m.image1.get()));
        Material.setTexture(0, textureOf(m.image0.get()));
        Material.Param1 = m.parameter;
    }
    // 4. Culling.
    Material.BackfaceCulling = m.backFaceCulling != 0;
    Material.FrontfaceCulling = m.frontFaceCulling != 0;
    // 5. Transparency.
    if (!m.image1 && (e->transparent.isTexture() || m.transparent == 1 || e->transparency != 1.0f))
        Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    // 6. Additive.
    if (m.additive)
    {
        // Additive blending replaces the type chosen in step 3 or 5.
        Material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
        Material.Diffuse = colorOf(m.color);
    }
    // 7. Shininess.
    Material.Shininess = e->shininess;
    // 8. Light map or ambient and emission.
    if (e->ambient.isTexture())
    {
        // A light map has the last word on the type, and its texture takes layer 1 even from a
        // reflection's second image.
        Material.MaterialType = video::EMT_LIGHTMAP;
        const STextureList& list = *e->ambient.textures();
        if (list.count > 0)
            Material.setTexture(1, textureOf(imageOf(list[0])));
    }
    else
    {
        if (const SColorBytes* c = e->ambient.color())
            Material.Ambient = colorOf(*c);
        // Emission becomes one grey level used for all four channels: 0.5 gives 127.5, cut to 127.
        const u32 level = low8(255.0f * e->emission);
        Material.Emissive = video::SColor(level, level, level, level);
    }
    // 9. Specular colour.
    if (!e->specular.isTexture())
        if (const SColorBytes* c = e->specular.color())
            Material.Specular = colorOf(*c);
    // 10. Double-sided.
    if (e->doubleSided)
    {
        Material.BackfaceCulling = false;
        Material.FrontfaceCulling = false;
    }
    else
    {
        Material.BackfaceCulling = m.backFaceCulling != 0;
        Material.FrontfaceCulling = m.frontFaceCulling != 0;
    }
}

} // namespace collada
} // namespace irr

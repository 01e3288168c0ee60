/*
 * Turns the text and numbers the GL reports into plain fields that can be tested without asking
 * the GL again. initExtensions does the work: it parses the version text, matches each
 * blank-terminated extension name against OpenGLFeatureStrings to raise flags in FeatureAvailable,
 * then reads three limits. queryFeature and dump only read what is stored, so before
 * initExtensions has run with a context current they answer from the constructor's defaults. A
 * name's position in the table and its flag index are the same number, which ties the list to the
 * enum in the header.
 */
#include "COGLES1ExtensionHandler.h"

#include "fast_atof.h"
#include "os.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace irr
{
namespace video
{

// The position of a name is its index in FeatureAvailable, so entries can't be added, removed or
// moved without adjusting the enum: GL_OES_framebuffer_object has to stay at index 229, counted
// from 0, to match IRR_OES_framebuffer_object. The list also has to fill all 309 places. The array
// bound is fixed, so a shorter list would still build but end in null pointers, which
// initExtensions would pass to strlen.
const c8* const OpenGLFeatureStrings[COpenGLESExtensionHandler::IRR_OpenGL_Feature_Count] = {
    "GL_3DFX_multisample",
    "GL_3DFX_tbuffer",
    "GL_3DFX_texture_compression_FXT1",
    "GL_APPLE_client_storage",
    "GL_APPLE_element_array",
    "GL_APPLE_fence",
    "GL_APPLE_flush_buffer_range",
    "GL_APPLE_specular_vector",
    "GL_APPLE_transform_hint",
    "GL_APPLE_vertex_array_object",
    "GL_APPLE_vertex_array_range",
    "GL_APPLE_ycbcr_422",
    "GL_ARB_color_buffer_float",
    "GL_ARB_depth_buffer_float",
    "GL_ARB_depth_texture",
    "GL_ARB_draw_buffers",
    "GL_ARB_draw_instanced",
    "GL_ARB_fragment_program",
    "GL_ARB_fragment_program_shadow",
    "GL_ARB_fragment_shader",
    "GL_ARB_framebuffer_object",
    "GL_ARB_framebuffer_sRGB",
    "GL_ARB_geometry_shader4",
    "GL_ARB_half_float_pixel",
    "GL_ARB_half_float_vertex",
    "GL_ARB_imaging",
    "GL_ARB_instanced_arrays",
    "GL_ARB_map_buffer_range",
    "GL_ARB_matrix_palette",
    "GL_ARB_multisample",
    "GL_ARB_multitexture",
    "GL_ARB_occlusion_query",
    "GL_ARB_pixel_buffer_object",
    "GL_ARB_point_parameters",
    "GL_ARB_point_sprite",
    "GL_ARB_shader_objects",
    "GL_ARB_shading_language_100",
    "GL_ARB_shadow",
    "GL_ARB_shadow_ambient",
    "GL_ARB_texture_border_clamp",
    "GL_ARB_texture_buffer_object",
    "GL_ARB_texture_compression",
    "GL_ARB_texture_compression_rgtc",
    "GL_ARB_texture_cube_map",
    "GL_ARB_texture_env_add",
    "GL_ARB_texture_env_combine",
    "GL_ARB_texture_env_crossbar",
    "GL_ARB_texture_env_dot3",
    "GL_ARB_texture_float",
    "GL_ARB_texture_mirrored_repeat",
    "GL_ARB_texture_non_power_of_two",
    "GL_ARB_texture_rectangle",
    "GL_ARB_texture_rg",
    "GL_ARB_transpose_matrix",
    "GL_ARB_vertex_array_object",
    "GL_ARB_vertex_blend",
    "GL_ARB_vertex_buffer_object",
    "GL_ARB_vertex_program",
    "GL_ARB_vertex_shader",
    "GL_ARB_window_pos",
    "GL_ATI_draw_buffers",
    "GL_ATI_element_array",
    "GL_ATI_envmap_bumpmap",
    "GL_ATI_fragment_shader",
    "GL_ATI_map_object_buffer",
    "GL_ATI_pixel_format_float",
    "GL_ATI_pn_triangles",
    "GL_ATI_separate_stencil",
    "GL_ATI_text_fragment_shader",
    "GL_ATI_texture_env_combine3",
    "GL_ATI_texture_float",
    "GL_ATI_texture_mirror_once",
    "GL_ATI_vertex_array_object",
    "GL_ATI_vertex_attrib_array_object",
    "GL_ATI_vertex_streams",
    "GL_EXT_422_pixels",
    "GL_EXT_abgr",
    "GL_EXT_bgra",
    "GL_EXT_bindable_uniform",
    "GL_EXT_blend_color",
    "GL_EXT_blend_equation_separate",
    "GL_EXT_blend_func_separate",
    "GL_EXT_blend_logic_op",
    "GL_EXT_blend_minmax",
    "GL_EXT_blend_subtract",
    "GL_EXT_clip_volume_hint",
    "GL_EXT_cmyka",
    "GL_EXT_color_subtable",
    "GL_EXT_compiled_vertex_array",
    "GL_EXT_convolution",
    "GL_EXT_coordinate_frame",
    "GL_EXT_copy_texture",
    "GL_EXT_cull_vertex",
    "GL_EXT_depth_bounds_test",
    "GL_EXT_draw_buffers2",
    "GL_EXT_draw_instanced",
    "GL_EXT_draw_range_elements",
    "GL_EXT_fog_coord",
    "GL_EXT_framebuffer_blit",
    "GL_EXT_framebuffer_multisample",
    "GL_EXT_framebuffer_object",
    "GL_EXT_framebuffer_sRGB",
    "GL_EXT_geometry_shader4",
    "GL_EXT_gpu_program_parameters",
    "GL_EXT_gpu_shader4",
    "GL_EXT_histogram",
    "GL_EXT_index_array_formats",
    "GL_EXT_index_func",
    "GL_EXT_index_material",
    "GL_EXT_index_texture",
    "GL_EXT_light_texture",
    "GL_EXT_misc_attribute",
    "GL_EXT_multi_draw_arrays",
    "GL_EXT_multisample",
    "GL_EXT_packed_depth_stencil",
    "GL_EXT_packed_float",
    "GL_EXT_packed_pixels",
    "GL_EXT_paletted_texture",
    "GL_EXT_pixel_buffer_object",
    "GL_EXT_pixel_transform",
    "GL_EXT_pixel_transform_color_table",
    "GL_EXT_point_parameters",
    "GL_EXT_polygon_offset",
    "GL_EXT_rescale_normal",
    "GL_EXT_secondary_color",
    "GL_EXT_separate_specular_color",
    "GL_EXT_shadow_funcs",
    "GL_EXT_shared_texture_palette",
    "GL_EXT_stencil_clear_tag",
    "GL_EXT_stencil_two_side",
    "GL_EXT_stencil_wrap",
    "GL_EXT_subtexture",
    "GL_EXT_texture",
    "GL_EXT_texture3D",
    "GL_EXT_texture_array",
    "GL_EXT_texture_buffer_object",
    "GL_EXT_texture_compression_latc",
    "GL_EXT_texture_compression_rgtc",
    "GL_EXT_texture_compression_s3tc",
    "GL_EXT_texture_cube_map",
    "GL_EXT_texture_env_add",
    "GL_EXT_texture_env_combine",
    "GL_EXT_texture_env_dot3",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_integer",
    "GL_EXT_texture_lod_bias",
    "GL_EXT_texture_mirror_clamp",
    "GL_EXT_texture_object",
    "GL_EXT_texture_perturb_normal",
    "GL_EXT_texture_shared_exponent",
    "GL_EXT_texture_sRGB",
    "GL_EXT_timer_query",
    "GL_EXT_transform_feedback",
    "GL_EXT_vertex_array",
    "GL_EXT_vertex_shader",
    "GL_EXT_vertex_weighting",
    "GL_FfdMaskSGIX",
    "GL_GREMEDY_frame_terminator",
    "GL_GREMEDY_string_marker",
    "GL_HP_convolution_border_modes",
    "GL_HP_image_transform",
    "GL_HP_occlusion_test",
    "GL_HP_texture_lighting",
    "GL_IBM_cull_vertex",
    "GL_IBM_multimode_draw_arrays",
    "GL_IBM_rasterpos_clip",
    "GL_IBM_texture_mirrored_repeat",
    "GL_IBM_vertex_array_lists",
    "GL_IMG_read_format",
    "GL_IMG_texture_compression_pvrtc",
    "GL_IMG_texture_format_BGRA8888",
    "GL_INGR_blend_func_separate",
    "GL_INGR_color_clamp",
    "GL_INGR_interlace_read",
    "GL_INGR_palette_buffer",
    "GL_INTEL_parallel_arrays",
    "GL_INTEL_texture_scissor",
    "GL_MESA_pack_invert",
    "GL_MESA_resize_buffers",
    "GL_MESA_window_pos",
    "GL_MESAX_texture_stack",
    "GL_MESA_ycbcr_texture",
    "GL_NV_blend_square",
    "GL_NV_conditional_render",
    "GL_NV_copy_depth_to_color",
    "GL_NV_depth_buffer_float",
    "GL_NV_depth_clamp",
    "GL_NV_evaluators",
    "GL_NV_fence",
    "GL_NV_float_buffer",
    "GL_NV_fog_distance",
    "GL_NV_fragment_program",
    "GL_NV_fragment_program2",
    "GL_NV_fragment_program4",
    "GL_NV_fragment_program_option",
    "GL_NV_framebuffer_multisample_coverage",
    "GL_NV_geometry_program4",
    "GL_NV_geometry_shader4",
    "GL_NV_gpu_program4",
    "GL_NV_half_float",
    "GL_NV_light_max_exponent",
    "GL_NV_multisample_filter_hint",
    "GL_NV_occlusion_query",
    "GL_NV_packed_depth_stencil",
    "GL_NV_parameter_buffer_object",
    "GL_NV_pixel_data_range",
    "GL_NV_point_sprite",
    "GL_NV_present_video",
    "GL_NV_primitive_restart",
    "GL_NV_register_combiners",
    "GL_NV_register_combiners2",
    "GL_NV_texgen_emboss",
    "GL_NV_texgen_reflection",
    "GL_NV_texture_compression_vtc",
    "GL_NV_texture_env_combine4",
    "GL_NV_texture_expand_normal",
    "GL_NV_texture_rectangle",
    "GL_NV_texture_shader",
    "GL_NV_texture_shader2",
    "GL_NV_texture_shader3",
    "GL_NV_transform_feedback",
    "GL_NV_vertex_array_range",
    "GL_NV_vertex_array_range2",
    "GL_NV_vertex_program",
    "GL_NV_vertex_program1_1",
    "GL_NV_vertex_program2",
    "GL_NV_vertex_program2_option",
    "GL_NV_vertex_program3",
    "GL_NV_vertex_program4",
    "GL_OES_framebuffer_object",
    "GL_OES_matrix_palette",
    "GL_OES_read_format",
    "GL_OES_texture_mirrored_repeat",
    "GL_OML_interlace",
    "GL_OML_resample",
    "GL_OML_subsample",
    "GL_PGI_misc_hints",
    "GL_PGI_vertex_hints",
    "GL_REND_screen_coordinates",
    "GL_S3_s3tc",
    "GL_SGI_color_matrix",
    "GL_SGI_color_table",
    "GL_SGI_depth_pass_instrument",
    "GL_SGIS_detail_texture",
    "GL_SGIS_fog_function",
    "GL_SGIS_generate_mipmap",
    "GL_SGIS_multisample",
    "GL_SGIS_pixel_texture",
    "GL_SGIS_point_line_texgen",
    "GL_SGIS_point_parameters",
    "GL_SGIS_sharpen_texture",
    "GL_SGIS_texture4D",
    "GL_SGIS_texture_border_clamp",
    "GL_SGIS_texture_color_mask",
    "GL_SGIS_texture_edge_clamp",
    "GL_SGIS_texture_filter4",
    "GL_SGIS_texture_lod",
    "GL_SGIS_texture_select",
    "GL_SGI_texture_color_table",
    "GL_SGIX_async",
    "GL_SGIX_async_histogram",
    "GL_SGIX_async_pixel",
    "GL_SGIX_blend_alpha_minmax",
    "GL_SGIX_calligraphic_fragment",
    "GL_SGIX_clipmap",
    "GL_SGIX_convolution_accuracy",
    "GL_SGIX_depth_pass_instrument",
    "GL_SGIX_depth_texture",
    "GL_SGIX_flush_raster",
    "GL_SGIX_fog_offset",
    "GL_SGIX_fog_scale",
    "GL_SGIX_fragment_lighting",
    "GL_SGIX_framezoom",
    "GL_SGIX_igloo_interface",
    "GL_SGIX_impact_pixel_texture",
    "GL_SGIX_instruments",
    "GL_SGIX_interlace",
    "GL_SGIX_ir_instrument1",
    "GL_SGIX_list_priority",
    "GL_SGIX_pixel_texture",
    "GL_SGIX_pixel_tiles",
    "GL_SGIX_polynomial_ffd",
    "GL_SGIX_reference_plane",
    "GL_SGIX_resample",
    "GL_SGIX_scalebias_hint",
    "GL_SGIX_shadow",
    "GL_SGIX_shadow_ambient",
    "GL_SGIX_sprite",
    "GL_SGIX_subsample",
    "GL_SGIX_tag_sample_buffer",
    "GL_SGIX_texture_add_env",
    "GL_SGIX_texture_coordinate_clamp",
    "GL_SGIX_texture_lod_bias",
    "GL_SGIX_texture_multi_buffer",
    "GL_SGIX_texture_scale_bias",
    "GL_SGIX_texture_select",
    "GL_SGIX_vertex_preclip",
    "GL_SGIX_ycrcb",
    "GL_SGIX_ycrcba",
    "GL_SGIX_ycrcb_subsample",
    "GL_SUN_convolution_border_modes",
    "GL_SUN_global_alpha",
    "GL_SUN_mesh_array",
    "GL_SUN_slice_accum",
    "GL_SUN_triangle_list",
    "GL_SUN_vertex",
    "GL_SUNX_constant_data",
    "GL_WIN_phong_shading",
    "GL_WIN_specular_fog",
};

namespace
{
//! A material has four texture layers: the driver never uses more units.
const u32 MaxTextureLayers = 4;

//! GL strings may be null (no context, an error): read them as empty.
const c8* glText(GLenum name)
{
    // With an empty text in place of null, parseVersion returns 0 and the extension loop ends
    // before its first step, so neither use needs a null check of its own.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const c8*>(text) : "";
}
} // namespace

// Makes no GL call, so the object can be built before there is a context. The starting limits of
// one texture unit, one light and no clip planes hold until initExtensions replaces them.
COpenGLESExtensionHandler::COpenGLESExtensionHandler()
    : StencilBuffer(false), MaxTextureUnits(1), MaxLights(1), MaxClipPlanes(0), GLVersion(0)
{
    // The array isn't in the initialiser list, so its values are indeterminate until this loop
    // lowers them. initExtensions only raises flags and relies on that.
    for (u32 i = 0; i < IRR_OpenGL_Feature_Count; ++i)
        FeatureAvailable[i] = false;
}

// Packs the number as the whole part times 100 plus the tenths rounded up: 1.5 gives 1 * 100 + 5 =
// 105. Reading stops at the first character that doesn't fit the pattern, so a vendor's text
// behind the number is ignored. The text must not be null, because its first character is read at
// once.
u32 COpenGLESExtensionHandler::parseVersion(const c8* text)
{
    // A decimal number from the first character: sign, integer digits,
    // fraction (at most 15 digits count) and an exponent.
    const c8* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    f32 value = 0.0f;
    // Without a leading digit the loop doesn't run and value stays 0, which is how an empty text
    // ends up as version 0.
    while (*p >= '0' && *p <= '9')
        value = value * 10.0f + (f32)(*p++ - '0');
    if (*p == '.')
    {
        ++p;
        u64 fraction = 0;
        u32 digits = 0;
        while (*p >= '0' && *p <= '9')
        {
            // Digits past the fifteenth are dropped. This keeps fraction below 10^15, well inside
            // a u64, and limits the table index used below to 15.
            if (digits < 15)
            {
                fraction = fraction * 10 + (u64)(*p - '0');
                ++digits;
            }
            // Advances for dropped digits too, so that p stands behind the whole fraction when the
            // exponent is looked for.
            ++p;
        }
        // The table entry scales the collected digits down by their number of places: .25 collects
        // 25 with digits at 2 and adds 25 * 0.01 = 0.25. A point with no digits behind it adds 0.
        value += (f32)fraction * core::fast_atof_table[digits];
    }
    if (*p == 'e')
    {
        ++p;
        const bool negativeExponent = *p == '-';
        if (negativeExponent)
            ++p;
        s32 exponent = 0;
        // The bound is tested before each digit, so the largest exponent that can form is 99999 *
        // 10 + 9 = 999999, which fits an s32 however long the text is.
        while (*p >= '0' && *p <= '9' && exponent < 100000)
            exponent = exponent * 10 + (*p++ - '0');
        // The product is computed in double and narrowed once: 12e-1 becomes 12 * 0.1 = 1.2.
        value = (f32)(value * std::pow(10.0, (f64)(negativeExponent ? -exponent : exponent)));
    }
    if (negative)
        value = -value;

    // floor rounds towards minus infinity, so the remainder taken in the next step is not negative
    // even for a negative value.
    const f32 whole = std::floor(value);
    // Any remainder beyond a full tenth counts as another tenth: 1.25 leaves 0.25 * 10 = 2.5,
    // which becomes 3 and gives 103. The tenths can reach 10, as 1.95 leaves 9.5 and gives 110.
    const f32 tenths = std::ceil((value - whole) * 10.0f);
    return (u32)((s32)whole * 100 + (s32)tenths);
}

// Needs a current context, as each value but the stencil flag comes from a GL query. A second call
// overwrites the version and the limits but keeps flags raised by the first, because nothing here
// lowers them.
void COpenGLESExtensionHandler::initExtensions(bool stencilBuffer)
{
    GLVersion = parseVersion(glText(GL_VERSION));
    // A missing version text counts as 0 and takes this branch too. The result is only logged; the
    // steps below run either way.
    if (GLVersion <= 101)
        os::Printer::log("OpenGL driver version is not 1.2 or better.", ELL_WARNING);
    else
        os::Printer::log("OpenGL driver version is 1.2 or better.", ELL_INFORMATION);

    // Names are separated by blanks; a name that ends the text without a
    // blank after it is not taken.
    const c8* extensions = glText(GL_EXTENSIONS);
    // Marks the first character of the name being read. In "GL_OES_read_format GL_EXT_bgra " the
    // first blank is at offset 18, so length is 18, 19 characters are printed and start moves on
    // to 19.
    const c8* start = extensions;
    for (const c8* p = extensions; *p; ++p)
    {
        if (*p != ' ')
            continue;
        // Two blanks in a row give a length of 0. Then only the blank is printed and no flag
        // changes, since no name in the table is empty.
        const size_t length = (size_t)(p - start);
        // Printed as they come, each with its blank, on one line.
        std::fwrite(start, 1, length + 1, stdout);
        for (u32 i = 0; i < IRR_OpenGL_Feature_Count; ++i)
        {
            // The lengths are compared first because strncmp alone would accept a prefix: a listed
            // GL_EXT_texture_env, which the table lacks, would raise the flag of
            // GL_EXT_texture_env_add. The name in the GL text isn't null-terminated, so strcmp
            // can't be used.
            if (std::strlen(OpenGLFeatureStrings[i]) == length &&
                std::strncmp(OpenGLFeatureStrings[i], start, length) == 0)
            {
                FeatureAvailable[i] = true;
                break;
            }
        }
        start = p + 1;
    }
    // The line is ended, so that the next report starts a line of its own.
    if (start != extensions)
        std::fputc('\n', stdout);
    // Sends the list out now instead of leaving it in the stdio buffer until that fills or the
    // program ends.
    std::fflush(stdout);

    // Taken over from the caller; the GL isn't asked about it.
    StencilBuffer = stencilBuffer;

    // glGetIntegerv leaves its target unchanged when it fails, so value is set to 0 before each
    // query. Without that, a failed query would pass on the limit read before it.
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
    // Clamps to 0 through 4: a report of 8 is stored as 4, 2 stays 2, and a negative number
    // becomes 0.
    MaxTextureUnits = value < 0 ? 0 : ((u32)value > MaxTextureLayers ? MaxTextureLayers : (u32)value);
    value = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &value);
    // A negative count cast straight to u32 would become a huge limit for loops that run up to it.
    MaxLights = value < 0 ? 0 : (u32)value;
    value = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &value);
    MaxClipPlanes = value < 0 ? 0 : (u32)value;
}

// Features not named in the switch are reported as absent, so a new enum value reads as false
// until it gets a case here.
bool COpenGLESExtensionHandler::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    switch (feature)
    {
    // These four are answered from the code alone, whatever the GL reported and even before
    // initExtensions has run.
    case EVDF_MULTITEXTURE:
    case EVDF_BILINEAR_FILTER:
    case EVDF_MIP_MAP:
    case EVDF_VERTEX_BUFFER_OBJECT:
        return true;
    case EVDF_FRAMEBUFFER_OBJECT:
        // Depends on the extension text, so it stays false until initExtensions has found the name
        // there.
        return FeatureAvailable[IRR_OES_framebuffer_object];
    default:
        return false;
    }
}

// Lists only names from the table, in table order. An extension the GL offers but the table lacks
// appears in the line initExtensions prints, not here.
void COpenGLESExtensionHandler::dump() const
{
    for (u32 i = 0; i < IRR_OpenGL_Feature_Count; ++i)
        os::Printer::log(OpenGLFeatureStrings[i], FeatureAvailable[i] ? " true" : " false", ELL_INFORMATION);
}

} // namespace video
} // namespace irr

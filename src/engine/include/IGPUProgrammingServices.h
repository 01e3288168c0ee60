/*
 * Declares the interface through which shader programs become new material types. One group of
 * methods takes an entry point and a compile target for each shader, the other takes the programs
 * alone. Each group accepts its programs as strings, as file names or as open read files. The
 * result is an s32 because -1 has no place in E_MATERIAL_TYPE: test for it before casting the
 * number to a material type.
 */
#ifndef VELMORA_I_GPU_PROGRAMMING_SERVICES_H
#define VELMORA_I_GPU_PROGRAMMING_SERVICES_H

#include "irrTypes.h"
#include "EMaterialTypes.h"

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace video
{
// A forward declaration is enough here because only pointers are passed; code that calls into the
// object needs its full definition.
class IShaderConstantSetCallBack;

enum E_VERTEX_SHADER_TYPE
{
    EVST_VS_1_1 = 0,
    EVST_VS_2_0,
    EVST_VS_2_a,
    EVST_VS_3_0
};

// Numbered separately from the vertex targets, so values don't carry over: 3 is EPST_PS_1_4 here
// but EVST_VS_3_0 there.
enum E_PIXEL_SHADER_TYPE
{
    EPST_PS_1_1 = 0,
    EPST_PS_1_2,
    EPST_PS_1_3,
    EPST_PS_1_4,
    EPST_PS_2_0,
    EPST_PS_2_a,
    EPST_PS_2_b,
    EPST_PS_3_0
};

//! Adds shader materials to a driver. Each operation returns the new
//! material type, or -1.
class IGPUProgrammingServices
{
public:
    // Virtual so that deleting through this interface runs the implementation's destructor; the
    // class has no reference count of its own.
    virtual ~IGPUProgrammingServices() {}

    virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram,
                                           const c8* vertexShaderEntryPointName,
                                           E_VERTEX_SHADER_TYPE vsCompileTarget,
                                           const c8* pixelShaderProgram,
                                           const c8* pixelShaderEntryPointName,
                                           E_PIXEL_SHADER_TYPE psCompileTarget,
                                           IShaderConstantSetCallBack* callback,
                                           E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    // Has the same parameter types as addHighLevelShaderMaterial, so the compiler won't notice a
    // file name passed there or program text passed here.
    virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFile,
                                                    const c8* vertexShaderEntryPointName,
                                                    E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                    const c8* pixelShaderProgramFile,
                                                    const c8* pixelShaderEntryPointName,
                                                    E_PIXEL_SHADER_TYPE psCompileTarget,
                                                    IShaderConstantSetCallBack* callback,
                                                    E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                    const c8* vertexShaderEntryPointName,
                                                    E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                    io::IReadFile* pixelShaderProgram,
                                                    const c8* pixelShaderEntryPointName,
                                                    E_PIXEL_SHADER_TYPE psCompileTarget,
                                                    IShaderConstantSetCallBack* callback,
                                                    E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    virtual s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                  IShaderConstantSetCallBack* callback,
                                  E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                           io::IReadFile* pixelShaderProgram,
                                           IShaderConstantSetCallBack* callback,
                                           E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    // Differs from the overload above only in its first two parameters. A literal 0 for both is
    // ambiguous, so at least one must be a typed pointer.
    virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                           const c8* pixelShaderProgramFileName,
                                           IShaderConstantSetCallBack* callback,
                                           E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
};

} // namespace video
} // namespace irr

#endif

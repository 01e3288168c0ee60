#ifndef VELMORA_S_MESH_BUFFER_H
#define VELMORA_S_MESH_BUFFER_H

// SMeshBuffer, SMeshBufferLightMap and SMeshBufferTangents are the three
// instances of CMeshBuffer.
#include "CMeshBuffer.h"

#endif

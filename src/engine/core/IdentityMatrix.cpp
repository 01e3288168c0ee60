#include "matrix4.h"

namespace irr
{
namespace core
{
// Constant-initialised, so it is usable from any other static constructor.
const matrix4 IdentityMatrix(matrix4::EM4CONST_IDENTITY);
} // namespace core
} // namespace irr

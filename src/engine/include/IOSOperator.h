#ifndef VELMORA_I_OS_OPERATOR_H
#define VELMORA_I_OS_OPERATOR_H

#include "IReferenceCounted.h"

namespace irr
{

//! Access to the operating system's services. The system has no
//! implementation: the device passes none and the GUI environment only
//! stores what it is given.
class IOSOperator : public virtual IReferenceCounted
{
};

} // namespace irr

#endif

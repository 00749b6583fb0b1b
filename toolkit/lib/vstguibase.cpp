/*
 * Gives CBaseObject::notify its default result: every message is unknown.
 */
#include "vstguibase.h"

namespace VSTGUI
{

CMessageResult CBaseObject::notify(CBaseObject*, IdStringPtr)
{
    return kMessageUnknown;
}

} // namespace VSTGUI

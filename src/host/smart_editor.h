// The smart editor types the text that it checks into the user's keyboard. These two put back what that disturbs.
#pragma once

#include "lum/types.h"

namespace zo::host {

LUM_API void workaround4SmartEditor_Backup();
LUM_API void workaround4SmartEditor_Restore();  // does nothing without a backup

}  // namespace zo::host

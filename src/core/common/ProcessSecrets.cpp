/*
 * Sets and reads Linux's dumpable flag through prctl; elsewhere nothing changes and dumpable()
 * answers true.
 */
#include "core/common/ProcessSecrets.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace ProcessSecrets {

void keepOutOfDumps() {
#ifdef __linux__
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

bool dumpable() {
#ifdef __linux__
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
#else
    return true;
#endif
}

}  // namespace ProcessSecrets

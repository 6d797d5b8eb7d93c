/*
 * Describes the operating system from uname's name, release and machine, or as "unknown" if that
 * fails.
 */
#include "platform/system/Application.h"

#include <sys/utsname.h>

namespace octo {

std::string Application::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) {
        return "unknown";
    }
    return std::string(name.sysname) + " " + name.release + " (" + name.machine + ")";
}

}  // namespace octo

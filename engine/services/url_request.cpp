// The refusal texts of url_open over the platform's address check.
#include "services/url_request.h"

#include "platform/url_open.h"

const char* Zoko_OpenURL(const char* url) {
    switch (Platform_CheckURL(url)) {
        case kUrlOpenable:
            Platform_OpenURL(url);
            return nullptr;
        case kUrlFileProtocol:
            return "file URI protocol not support.";
        default:
            return "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or "
                   "included file.";
    }
}

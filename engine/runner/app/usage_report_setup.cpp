/*
 * Passes the usage report its settings and picks its sender. The endpoint is copied into the
 * configuration only after it passes the address test, and that field alone then decides whether a
 * sender is set.
 */
#include "runner/app/usage_report_setup.h"

#include <string>

#include "net/usage_report.h"
#include "platform/http_load_save.h"

namespace usage_report_setup_detail {

bool IsWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// Fire and forget: no result handler, the record is dropped on completion.
void SendByHttpGet(const char* url) { LoadSave_HttpGet(url, nullptr, nullptr, nullptr); }

}  // namespace usage_report_setup_detail

void Runner_ConfigureUsageReport(const OptionsLookup& lookup) {
    namespace d = usage_report_setup_detail;
    UsageReportConfig config;
    std::string endpoint;
    if (lookup("UsageReport", "Endpoint", endpoint) && d::IsWebAddress(endpoint)) {
        config.endpoint = endpoint;
        lookup("UsageReport", "CheckBefore", config.checkBefore);
        lookup("UsageReport", "CheckAfter", config.checkAfter);
    }
    UsageReport_Configure(config);
    g_UsageReportTransport = config.endpoint.empty() ? nullptr : d::SendByHttpGet;
}

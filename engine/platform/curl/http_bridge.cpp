// The HTTP bridge over libcurl's multi interface, driven from the main thread.
// libcurl (and the dozens of libraries it needs) is opened at the first
// request, not when the runner starts.
#include "platform/http_bridge.h"

// The calls go through pointers: the header's type-checking macros would
// call the library's own names.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/mutex.h"
#include "base/shared_library.h"
#include "platform/http_requests.h"

namespace http_bridge_detail {

// libcurl's entry points, bound when the library is first wanted; each is
// named without its "curl_" prefix. One list gives the table and its binding.
#define CURL_CALLS(X) \
    X(global_init) \
    X(multi_init) \
    X(easy_init) \
    X(easy_setopt) \
    X(multi_add_handle) \
    X(slist_append) \
    X(multi_remove_handle) \
    X(easy_cleanup) \
    X(slist_free_all) \
    X(easy_getinfo) \
    X(easy_strerror) \
    X(multi_perform) \
    X(multi_info_read)

struct CurlCalls {
#define CURL_FIELD(name) decltype(&curl_##name) name = nullptr;
    CURL_CALLS(CURL_FIELD)
#undef CURL_FIELD
};

LazyLibrary g_curlLibrary("libcurl.so.4");
CurlCalls g_curl;
bool g_curlBound = false;

// True when libcurl is open and every call above was found.
bool CurlReady() {
    if (!g_curlBound && g_curlLibrary.Open()) {
        bool bound = true;
#define CURL_BIND(name) bound = bound && g_curlLibrary.Bind(g_curl.name, "curl_" #name);
        CURL_CALLS(CURL_BIND)
#undef CURL_BIND
        g_curlBound = bound;
    }
    return g_curlBound;
}

// Without libcurl a request fails at once, as a transfer that could not be
// made does: the reason on the debug console, status 0, "unknown error".
bool Unavailable(const char* url, int32_t id) {
    if (CurlReady()) return false;
    g_pDebugConsole->Output("Download Error : %s\n",
                            g_curlLibrary.Error()[0] != '\0' ? g_curlLibrary.Error() : "libcurl is incomplete");
    static const char kText[] = "unknown error";
    HttpRequest_Complete(kText, 0, "", id, static_cast<int32_t>(sizeof(kText) - 1), url);
    return true;
}

struct Transfer {
    CURL* easy = nullptr;
    int32_t id = -1;
    bool progress = false;  // only GETs report received bytes
    std::string body;
    std::string headers;  // "Name: value\r\n" lines of the last response
    int32_t contentLength = -1;
    curl_slist* requestHeaders = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

CURLM* g_multi = nullptr;
std::vector<Transfer*> g_transfers;

CURLM* Multi() {
    if (g_multi == nullptr) {
        g_curl.global_init(CURL_GLOBAL_DEFAULT);
        g_multi = g_curl.multi_init();
    }
    return g_multi;
}

bool SameNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Each response (a redirect, an interim 100) starts with its status line:
    // only the last response's headers are reported.
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();
        t->contentLength = -1;
        return n;
    }
    const size_t sep = line.find(':');
    if (line.empty() || sep == std::string::npos) return n;
    std::string name = line.substr(0, sep);
    size_t start = sep + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::string value = line.substr(start);
    t->headers += name + ": " + value + "\r\n";
    if (SameNoCase(name, "Content-Length")) {
        // A length that is no count of bytes we could hold stays unknown.
        char* end = nullptr;
        const long long n = std::strtoll(value.c_str(), &end, 10);
        t->contentLength = end != value.c_str() && n >= 0 && n <= INT32_MAX ? static_cast<int32_t>(n) : -1;
    }
    return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->body.append(data, n);
    if (t->progress) HttpRequest_Progress(t->id, static_cast<int32_t>(n), t->contentLength);
    return n;
}

Transfer* Begin(const char* url, int32_t id) {
    auto* t = new Transfer();
    t->id = id;
    t->easy = g_curl.easy_init();
    CURL* e = t->easy;
    g_curl.easy_setopt(e, CURLOPT_URL, url != nullptr ? url : "");
    g_curl.easy_setopt(e, CURLOPT_PRIVATE, t);
    g_curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    g_curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    g_curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    g_curl.easy_setopt(e, CURLOPT_HEADERDATA, t);
    g_curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    g_curl.easy_setopt(e, CURLOPT_WRITEDATA, t);
    // Only web addresses, also after a redirect; certificates are checked.
    g_curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    g_curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    g_curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    g_curl.easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    g_curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    g_curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    g_curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    g_curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    return t;
}

void Start(Transfer* t) {
    g_transfers.push_back(t);
    g_curl.multi_add_handle(Multi(), t->easy);
}

void SetBody(Transfer* t, const char* body) {
    if (body == nullptr) return;
    g_curl.easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(body)));
    g_curl.easy_setopt(t->easy, CURLOPT_COPYPOSTFIELDS, body);
}

void AddHeader(Transfer* t, const std::string& name, const std::string& value) {
    // A line break inside a header would start another header of the
    // caller's making: such headers are refused.
    if (name.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) return;
    if (name.empty()) return;
    t->requestHeaders = g_curl.slist_append(t->requestHeaders, (name + ": " + value).c_str());
}

void Release(Transfer* t) {
    g_curl.multi_remove_handle(g_multi, t->easy);
    g_curl.easy_cleanup(t->easy);
    g_curl.slist_free_all(t->requestHeaders);
    delete t;
}

void Finish(Transfer* t, CURLcode result) {
    long status = 0;
    g_curl.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    g_curl.easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective);
    if (result == CURLE_OK) {
        HttpRequest_Complete(t->body.data(), static_cast<int32_t>(status), t->headers.c_str(), t->id,
                             static_cast<int32_t>(t->body.size()), effective);
        return;
    }
    const char* reason = t->error[0] != '\0' ? t->error : g_curl.easy_strerror(result);
    g_pDebugConsole->Output("Download Error : %s\n", reason);
    const std::string text = t->body.empty() ? std::string("unknown error") : t->body;
    HttpRequest_Complete(text.data(), static_cast<int32_t>(status), "", t->id, static_cast<int32_t>(text.size()),
                         effective);
}

}  // namespace http_bridge_detail

void Mac_HttpGet(const char* url, int32_t id) {
    namespace d = http_bridge_detail;
    if (d::Unavailable(url, id)) return;
    d::Transfer* t = d::Begin(url, id);
    t->progress = true;
    d::Start(t);
}

void Mac_HttpPost(const char* url, const char* body, int32_t id) {
    namespace d = http_bridge_detail;
    if (d::Unavailable(url, id)) return;
    d::Transfer* t = d::Begin(url, id);
    d::SetBody(t, body != nullptr ? body : "");
    d::AddHeader(t, "Content-Type", "application/x-www-form-urlencoded");
    d::g_curl.easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->requestHeaders);
    d::Start(t);
}

void Mac_HttpRequest(const char* url, const char* method, const char* headers, const char* body, int32_t id) {
    namespace d = http_bridge_detail;
    if (d::Unavailable(url, id)) return;
    d::Transfer* t = d::Begin(url, id);
    d::SetBody(t, body);
    if (headers != nullptr) {
        const std::string text(headers);
        size_t at = 0;
        while (at <= text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            const std::string part = text.substr(at, end - at);
            at = end + 2;
            // Exactly one ": " separates name and value; other parts are ignored.
            const size_t sep = part.find(": ");
            if (sep == std::string::npos || part.find(": ", sep + 2) != std::string::npos) continue;
            d::AddHeader(t, part.substr(0, sep), part.substr(sep + 2));
        }
    }
    if (t->requestHeaders != nullptr) d::g_curl.easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->requestHeaders);
    const char* m = method != nullptr && method[0] != '\0' ? method : "GET";
    if (std::strcmp(m, "HEAD") == 0)
        d::g_curl.easy_setopt(t->easy, CURLOPT_NOBODY, 1L);
    else
        d::g_curl.easy_setopt(t->easy, CURLOPT_CUSTOMREQUEST, m);
    d::Start(t);
}

void HttpBridge_Poll() {
    namespace d = http_bridge_detail;
    if (d::g_transfers.empty()) return;
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    int running = 0;
    d::g_curl.multi_perform(d::g_multi, &running);
    int left = 0;
    while (CURLMsg* msg = d::g_curl.multi_info_read(d::g_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        d::Transfer* t = nullptr;
        d::g_curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        const CURLcode result = msg->data.result;
        if (t == nullptr) continue;
        d::Finish(t, result);
        for (size_t i = 0; i < d::g_transfers.size(); ++i) {
            if (d::g_transfers[i] == t) {
                d::g_transfers.erase(d::g_transfers.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        d::Release(t);
    }
    http.Unlock();
}

int32_t HttpBridge_ActiveCount() { return static_cast<int32_t>(http_bridge_detail::g_transfers.size()); }

void HttpBridge_Shutdown() {
    namespace d = http_bridge_detail;
    for (d::Transfer* t : d::g_transfers) d::Release(t);
    d::g_transfers.clear();
}

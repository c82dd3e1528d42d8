// Starting HTTP requests for the game and turning their results into event
// maps (sub-kind 62). Each starter makes a request record (131072-byte data
// block, at the head of the request list) and hands its id to the HTTP bridge.
#pragma once
#include <cstdint>
#include <string>

#include "platform/http_requests.h"

constexpr int32_t HTTP_EVENT = 62;

int32_t LoadSave_HttpGet(const char* url, THttpProcess process, THttpCallback cleanup, void* userData);
int32_t LoadSave_HttpPost(const char* url, const char* body, THttpProcess process, THttpCallback cleanup,
                          void* userData);
int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const char* body,
                             THttpProcess process, THttpCallback cleanup, void* userData);

// Result maps: "id", "url", "result", "http_status", "response_headers",
// "status" (0 when bytes arrived / the file was written, else -1).
int32_t Http_ResultText(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
// User data: the file's path (memory-manager text, released here).
int32_t Http_ResultFile(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
// User data: the buffer id (looked up when the reply arrives; a buffer deleted
// meanwhile receives nothing).
int32_t Http_ResultBuffer(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);

// True for urls beginning with "http://" or "https://" (case-sensitive).
bool Http_IsWebUrl(const char* url);
// "key: value\r\n" for every entry of the map whose key and value are both
// strings, in the map's order. Entries with CR or LF in key or value are
// left out: they would smuggle further header lines into the request.
std::string Http_HeaderTextFromMap(int32_t mapId);

// The typed forms of the built-ins: the request id, or -1.
int32_t Http_Get(const char* url);
int32_t Http_PostString(const char* url, const char* body);
int32_t Http_GetFile(const char* url, const char* localName);
// body: a non-empty text, else the buffer with bufferId (its bytes when its
// position is not 0; otherwise the reply is written into it).
int32_t Http_Request(const char* url, const char* method, int32_t headerMap, const char* body, int32_t bufferId);

void InitHttpFunctions();

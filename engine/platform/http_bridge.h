// The HTTP bridge: starts the transfers of listed requests (by request id)
// with the platform's HTTP client and writes progress and results back into
// the record with that id. Transfers advance only in HttpBridge_Poll, which
// the game step calls on the main thread, so every update of the request
// list happens there.
#pragma once
#include <cstdint>

// GET of the url; received bytes raise progress on the record.
void Mac_HttpGet(const char* url, int32_t id);
// POST of the body text as a form ("application/x-www-form-urlencoded").
void Mac_HttpPost(const char* url, const char* body, int32_t id);
// A request with the method, "Name: value" header lines separated by CR LF
// (null for none) and a body text (null for none).
void Mac_HttpRequest(const char* url, const char* method, const char* headers, const char* body, int32_t id);

// Advances every transfer without blocking and completes the finished ones.
void HttpBridge_Poll();
// Number of transfers not yet completed.
int32_t HttpBridge_ActiveCount();
// Abandons every transfer (shutdown and tests).
void HttpBridge_Shutdown();

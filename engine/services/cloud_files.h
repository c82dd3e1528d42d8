// Cloud storage of a file or a text, and synchronisation. The platform's
// cloud service starts the work and later completes a request record whose
// process step is Cloud_OnComplete; the result arrives as the cloud event
// (other, 67). This desktop platform has no cloud service: the hooks do
// nothing and no event is raised, yet each call answers the id its result
// would carry.
#pragma once
#include <cstdint>

struct HTTP_REQ_CONTEXT;

typedef int32_t (*TCloudComplete)(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);

struct CloudPlatform {
    // The texts live only until the hook returns.
    void (*save)(const char* data, const char* description, TCloudComplete complete);
    void (*synchronise)(TCloudComplete complete);
};
extern CloudPlatform g_CloudPlatform;
void CloudPlatform_Reset();

constexpr int32_t kCloudEvent = 67;

// The typed calls behind the built-ins; each answers the request id (0 when
// the file cannot be read).
int32_t Cloud_SaveFile(const char* name, const char* description);
int32_t Cloud_SaveString(const char* data, const char* description);
int32_t Cloud_Synchronise();

// Builds the result map of a finished record ("id", "errorString",
// "resultString", "status", "description") and answers 67.
int32_t Cloud_OnComplete(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);

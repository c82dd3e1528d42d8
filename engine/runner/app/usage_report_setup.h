// The usage report's configuration from the options file beside the game.
// The report stays off unless the file names an http or https endpoint:
//   [UsageReport]
//   Endpoint=https://example.org/report
//   CheckBefore=...
//   CheckAfter=...
// With an endpoint, the report goes out once per run by an HTTP GET through
// the request list; without one, no transport is set and nothing is sent.
#pragma once
#include "runner/app/prepare_sequence.h"

void Runner_ConfigureUsageReport(const OptionsLookup& lookup);

#pragma once
// One bounded HTTP(S) GET on libcurl, for the update check. It blocks, so the window side runs it
// on a worker thread; a cancel flag ends it early. Nothing fetched is ever run or saved.
#include <atomic>
#include <cstddef>
#include <string>

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    // The body is read until this many bytes or its end, whichever comes first.
    std::size_t maxBytes = 299;
    long maxRedirects = 3;
};

enum class FetchStatus { Ok, Failed, Cancelled };

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    std::string body;   // at most maxBytes
    std::string error;  // why it failed, for the trace
};

// A failure of any kind (no answer within the time-outs, an HTTP error status, a page cut short,
// a redirect to another scheme than http or https, or from https to http) gives Failed.
FetchResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);

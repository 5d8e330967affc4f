/*
 * Fetches one http or https address into memory with libcurl, bounded in size, time and redirects,
 * and can be cancelled from another thread through an atomic flag. OnData appends bytes up to the
 * cap, and OnProgress polls the flag. HttpGet maps libcurl's result to Ok, Cancelled or an error
 * text, and clears the body in every case but Ok. libcurl's global setup runs once per process.
 */
#include "shell/http_fetch.h"

#include <curl/curl.h>

#include <mutex>

namespace {

// Shared by both callbacks through their user pointers. full records that the cap, not a fault,
// stopped the transfer.
struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    const std::atomic<bool>* cancel;
    bool full = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The body never grows past maxBytes, so room cannot wrap. For example, with a cap of 100, a
    // body of 90 and a chunk of 30, only 10 bytes are appended and the transfer stops. A cap of 0
    // stops at the first chunk with an empty body reported as Ok.
    const std::size_t room = t->maxBytes - t->body->size();
    t->body->append(data, n < room ? n : room);
    if (t->body->size() >= t->maxBytes) {
        t->full = true;
        return 0;  // enough: ends the transfer (reported as a write error, which is our success)
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK. A null flag never
    // cancels.
    return t->cancel && t->cancel->load() ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

FetchResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
    FetchResult result;
    // Other schemes are turned away before any libcurl setup.
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) {
        result.error = "not a web address";
        return result;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "no HTTP session";
        return result;
    }
    Transfer transfer{&result.body, limits.maxBytes, cancel};
    char errorText[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "My Session");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // With NOSIGNAL set, libcurl raises no signals for its timeouts, which lets HttpGet run on a
    // worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // An HTTP error status ends the transfer as a failure instead of returning the error page as
    // the body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure start never ends on a plain connection.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, StartsWith(url, "https://") ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Without this, libcurl never calls OnProgress, and the cancel flag would be ignored.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // A write error counts as success only when OnData stopped the transfer because the body was
    // full.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.full)) {
        result.status = FetchStatus::Ok;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = FetchStatus::Cancelled;
        result.body.clear();
    } else {
        result.body.clear();
        // libcurl's detailed message is preferred, and its generic text for the code is used when
        // the buffer stayed empty.
        result.error = *errorText ? errorText : curl_easy_strerror(code);
    }
    return result;
}

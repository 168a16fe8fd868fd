/*
 * Runs HTTP requests on one curl multi handle, without threads of its own. HttpGet and HttpPost
 * prepare an HttpTransfer, and Start puts it among the running ones, or straight among the ended
 * ones when it was refused. Pump moves running transfers along and shifts finished ones to the
 * ended list. DeliverEnded empties that list in the Network phase, so a callback runs there and
 * not inside the call that made the request.
 */
#include "engine/host/http.h"

#include <curl/curl.h>

#include <cmath>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "engine/scene/guard.h"

namespace engine {

// One request as curl sees it. Curl keeps pointers to the object itself, to `failure` and to the
// form's text, so it must stay at one address while it runs; the lists therefore hold it by
// unique_ptr and move only the pointer.
struct HttpTransfer {
    enum class Method { Get, Post };

    HttpTransfer(std::string_view url, Method method, HttpCallback callback, double timeout);
    HttpTransfer(const HttpTransfer&) = delete;
    ~HttpTransfer();

    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self);
    void Finish(CURLcode result);
    void Refuse(std::string_view why);
    void Deliver();

    // Shared with the caller, whose handle stays usable after the transfer is destroyed.
    std::shared_ptr<HttpRequest> request = std::make_shared<HttpRequest>();
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string form;  // curl reads it while the transfer runs
    char failure[CURL_ERROR_SIZE] = {};
};

namespace {

constexpr long kMostRedirects = 5;
constexpr int kPollMilliseconds = 1;
constexpr std::string_view kProtocols = "http,https";

struct Transfers {
    Transfers();
    ~Transfers() {
        // Curl wants this order: take the easy handles out of the multi handle, clean them up, and
        // only then clean up the multi handle.
        for (const auto& transfer : running) curl_multi_remove_handle(multi, transfer->easy);
        running.clear();
        curl_multi_cleanup(multi);
    }

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<HttpTransfer>> running;
    std::vector<std::unique_ptr<HttpTransfer>> ended;  // waiting for the Network phase
    Subscription hold;
};

Transfers& All() {
    static Transfers transfers;
    return transfers;
}

bool IsWebAddress(std::string_view url) {
    std::string start = ToLower(url.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

void Pump() {
    Transfers& all = All();
    if (all.running.empty()) return;
    int active = 0;
    curl_multi_perform(all.multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(all.multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = std::ranges::find(all.running, message->easy_handle, &HttpTransfer::easy);
        if (found == all.running.end()) continue;
        (*found)->Finish(message->data.result);
        // Removing the handle invalidates the message's data, so Finish has to take the result
        // before this.
        curl_multi_remove_handle(all.multi, message->easy_handle);
        all.ended.push_back(std::move(*found));
        all.running.erase(found);
    }
}

// A virtual clock waits for the transfers, and moves them along meanwhile.
bool PumpWhileHeld() {
    Transfers& all = All();
    if (all.running.empty()) return false;
    // Waits briefly for network activity, so that a held clock does not spin.
    curl_multi_poll(all.multi, nullptr, 0, kPollMilliseconds, nullptr);
    Pump();
    return !all.running.empty();
}

Transfers::Transfers() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    hold = Clock::HoldWhile(&PumpWhileHeld);
}

void DeliverEnded() {
    Pump();
    // The list is taken out first because a callback may start requests, and a refused one is
    // appended to All().ended at once. It would upset this loop; instead it waits for the next
    // delivery.
    std::vector<std::unique_ptr<HttpTransfer>> ended = std::exchange(All().ended, {});
    for (auto& transfer : ended) transfer->Deliver();
}

const FrameHook delivering(FramePhase::Network, &DeliverEnded);

std::shared_ptr<HttpRequest> Start(std::unique_ptr<HttpTransfer> transfer) {
    Transfers& all = All();
    std::shared_ptr<HttpRequest> request = transfer->request;
    // Without an easy handle the constructor has already refused the request and filled in its
    // answer, which now takes the usual way to the callback.
    if (!transfer->easy) {
        all.ended.push_back(std::move(transfer));
    } else if (curl_multi_add_handle(all.multi, transfer->easy) != CURLM_OK) {
        transfer->Refuse("the transfer could not start");
        all.ended.push_back(std::move(transfer));
    } else {
        all.running.push_back(std::move(transfer));
    }
    return request;
}

std::unique_ptr<HttpTransfer> Prepare(std::string_view url, HttpTransfer::Method method, HttpCallback callback,
                                      double timeout) {
    return std::make_unique<HttpTransfer>(url, method, std::move(callback), timeout);
}

}  // namespace

HttpTransfer::HttpTransfer(std::string_view url, Method method, HttpCallback callback, double timeout) {
    request->callback = std::move(callback);
    if (!IsWebAddress(url)) {
        // The query is left out of the log, as it may carry private values.
        std::string_view shown = url.substr(0, url.find('?'));
        LogError("Only http and https addresses can be requested, not {}", shown);
        Refuse("not an http or https address");
        return;
    }
    easy = curl_easy_init();
    if (!easy) {
        Refuse("no transfer could be made");
        return;
    }
    // Curl takes 0 as no time limit, so the least is 1 ms: 2.5 s gives 2500, 0.0001 s rounds to 0
    // and becomes 1. The upper bound fits a 32-bit long.
    auto milliseconds = static_cast<long>(std::clamp(std::round(timeout * 1000), 1.0, 1e9));
    // Curl copies this string, so the temporary may go; the form's text, set in HttpPost, is not
    // copied.
    curl_easy_setopt(easy, CURLOPT_URL, std::string(url).c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols.data());
    // Redirects are held to the same protocols, so a server cannot lead the transfer to another
    // scheme.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols.data());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, failure);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Without this curl waits for a go-ahead before it sends a larger form.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (method == Method::Post) curl_easy_setopt(easy, CURLOPT_POST, 1L);
}

HttpTransfer::~HttpTransfer() {
    // The easy handle refers to the header list and so goes first.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}

std::size_t HttpTransfer::Receive(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    transfer.request->answer_.body.append(data, size * count);
    curl_off_t expected = -1;
    // The length is unknown or not positive for some answers; expectedBytes then stays as it was.
    if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK && expected > 0) {
        transfer.request->expectedBytes = static_cast<double>(expected);
    }
    // Any other count would make curl abort the transfer.
    return size * count;
}

void HttpTransfer::Finish(CURLcode result) {
    HttpAnswer& answer = request->answer_;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    if (result != CURLE_OK) {
        answer.outcome = HttpAnswer::Outcome::TransportError;
        // A status may have arrived before the transfer broke off; it is cleared, so that a
        // transport error has status 0.
        answer.status = 0;
        // The buffer holds curl's detailed message when there is one; otherwise the general text
        // for the code serves.
        answer.error = *failure ? failure : curl_easy_strerror(result);
    } else if (status >= 400) {
        answer.outcome = HttpAnswer::Outcome::StatusError;
        answer.error = fmt::format("HTTP {}", status);
    } else {
        answer.outcome = HttpAnswer::Outcome::Done;
    }
}

void HttpTransfer::Refuse(std::string_view why) {
    request->answer_.outcome = HttpAnswer::Outcome::TransportError;
    request->answer_.error = why;
}

void HttpTransfer::Deliver() {
    request->done_ = true;
    // done_ is already set, so progress() reads 1 inside the callback. Moving the callback out
    // drops its captures after the call, so one that captures its own request does not keep it
    // alive for good.
    HttpCallback callback = std::exchange(request->callback, {});
    Guard("an HTTP answer", [&] { callback(request->answer_); });
}

float HttpRequest::progress() const {
    if (done_) return 1;
    // 50 of 200 expected bytes give 0.25; a body longer than announced is capped at 1, and an
    // unknown length gives 0 until the end.
    return expectedBytes > 0 ? static_cast<float>(std::min(1.0, answer_.body.size() / expectedBytes)) : 0;
}

std::shared_ptr<HttpRequest> HttpGet(std::string_view url, HttpCallback callback, double timeout) {
    return Start(Prepare(url, HttpTransfer::Method::Get, std::move(callback), timeout));
}

std::shared_ptr<HttpRequest> HttpPost(std::string_view url, const HttpForm& form, HttpCallback callback,
                                      double timeout) {
    auto transfer = Prepare(url, HttpTransfer::Method::Post, std::move(callback), timeout);
    for (const auto& [key, value] : form) {
        if (!transfer->form.empty()) transfer->form += '&';
        transfer->form += UrlEncode(key) + '=' + UrlEncode(value);
    }
    if (transfer->easy) {
        // Set only once the form is complete, because appending could move the text away from the
        // pointer curl keeps.
        curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDS, transfer->form.c_str());
        curl_easy_setopt(transfer->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->form.size()));
    }
    return Start(std::move(transfer));
}

// Counts running transfers only, not those that ended and still wait for delivery.
int HttpRequestsUnderWay() { return static_cast<int>(All().running.size()); }

}  // namespace engine

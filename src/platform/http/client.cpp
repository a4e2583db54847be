// The HTTP client on libcurl's multi interface: transfers run inside Pump, never blocking the
// frame, and complete on the thread that pumps.
#include <curl/curl.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/http.h"

namespace http {
namespace {

// If the start fails and throws, the flag stays unset, so the next client tries again.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl cannot start");
  });
}

// curl keeps raw pointers to this object, its form and its error buffer, so it must not move or
// die before its easy handle is cleaned up. Holding it through a unique_ptr keeps its address
// fixed.
struct Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<Request> request;
  std::string form;  // curl reads the body from here during the transfer
  std::string answer;
  size_t cap = 0;
  bool tooLong = false;
  char error[CURL_ERROR_SIZE] = {};
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // With a cap of 65536 and 65000 bytes held, a chunk of 1000 is dropped whole and the 65000 stay
  // as the partial answer; landing exactly on the cap is still accepted.
  if (t->answer.size() + bytes > t->cap) {
    t->tooLong = true;
    return 0;  // makes curl end the transfer with a write error
  }
  t->answer.append(data, bytes);
  return bytes;
}

// Every option of a transfer; false when curl refuses one.
bool Configure(Transfer& t, const std::string& url, const Options& o) {
  CURL* e = t.easy;
  bool ok = curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  // curl does not copy this body, and setting it makes the request a POST. The size is given
  // separately, so zero bytes inside the form do not cut it short.
  ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.form.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.form.size())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Receive) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;  // time-outs without SIGALRM
  ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (!o.caFile.empty()) ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, o.caFile.c_str()) == CURLE_OK;
  return ok;
}

}  // namespace

void Client::Finish(Request& r, bool networkError, long status, std::string body, std::string errorText) {
  r.networkError_ = networkError;
  // An error hides a status that did arrive: a 200 whose body was cut off reads as 0.
  r.status_ = networkError ? 0 : status;
  r.text_ = std::move(body);
  r.errorText_ = std::move(errorText);
  r.done_ = true;
}

// A request waits in one of two places until Finish: in transfers, keyed by its easy handle, once
// curl has taken it, or in refused when it could not start.
struct Client::Impl {
  Options options;
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  std::vector<std::pair<std::shared_ptr<Request>, std::string>> refused;  // complete on the next pump

  void Complete(CURL* easy, CURLcode result) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    long status = 0;
    // The status must be read before the cleanup frees the handle.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    // Checked before result, because curl reports the refused chunk only as a general write error.
    if (t->tooLong) {
      Client::Finish(*t->request, true, 0, std::move(t->answer),
                     "the answer is longer than " + std::to_string(options.maxAnswerBytes) + " bytes");
    } else if (result != CURLE_OK) {
      Client::Finish(*t->request, true, 0, std::move(t->answer), t->error[0] ? t->error : curl_easy_strerror(result));
    } else {
      Client::Finish(*t->request, false, status, std::move(t->answer), {});
    }
  }

  // Partial answers are kept, and refused requests keep their own reason instead of why. A second
  // call finds both containers empty and does nothing.
  void AbortAll(const std::string& why) {
    for (auto& [easy, t] : transfers) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      Client::Finish(*t->request, true, 0, std::move(t->answer), why);
    }
    transfers.clear();
    for (auto& [request, error] : refused) Client::Finish(*request, true, 0, {}, error);
    refused.clear();
  }
};

Client::Client(Options options) : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->options = std::move(options);
  impl_->multi = curl_multi_init();
  if (!impl_->multi) throw std::runtime_error("libcurl cannot make a transfer set");
}

Client::~Client() {
  impl_->AbortAll("the HTTP client was closed");
  curl_multi_cleanup(impl_->multi);
}

// The returned request is not done yet, even after a refusal; nothing is sent until a pump.
std::shared_ptr<const Request> Client::PostForm(const std::string& url, const std::string& form) {
  auto request = std::make_shared<Request>();
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->form = form;
  t->cap = impl_->options.maxAnswerBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    impl_->refused.emplace_back(request, "libcurl cannot make a transfer");
    return request;
  }
  if (!Configure(*t, url, impl_->options) || curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
    // Copied because the error buffer dies with t on return.
    std::string why = t->error[0] ? t->error : "the transfer was refused";
    curl_easy_cleanup(t->easy);
    impl_->refused.emplace_back(request, why);
    return request;
  }
  CURL* easy = t->easy;
  impl_->transfers.emplace(easy, std::move(t));
  return request;
}

void Client::Pump() {
  // Comes before the early return, so refused requests complete even when no transfer is running.
  for (auto& [request, error] : impl_->refused) Client::Finish(*request, true, 0, {}, error);
  impl_->refused.clear();
  if (impl_->transfers.empty()) return;
  int running = 0;
  if (CURLMcode rc = curl_multi_perform(impl_->multi, &running); rc != CURLM_OK) {
    engine::LogError("http: ", curl_multi_strerror(rc));
    impl_->AbortAll(curl_multi_strerror(rc));
    return;
  }
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    // The arguments are copied out of msg before Complete removes the handle, which invalidates
    // msg.
    if (msg->msg == CURLMSG_DONE) impl_->Complete(msg->easy_handle, msg->data.result);
  }
}

size_t Client::Pending() const { return impl_->transfers.size() + impl_->refused.size(); }

void Client::AwaitAll() {
  constexpr int kWaitMs = 10;
  // The poll returns on transfer activity or after 10 ms, so the loop neither spins nor sleeps
  // long past an answer. A lone refused request ends in the first Pump without waiting.
  for (Pump(); Pending() > 0; Pump()) curl_multi_poll(impl_->multi, nullptr, 0, kWaitMs, nullptr);
}

void Client::OnQuit(engine::World&) { impl_->AbortAll("the game is closing"); }

Client* Current() {
  engine::World* world = engine::World::CurrentOrNull();
  // With several clients in a world, the first one added is used.
  return world ? world->GetService<Client>() : nullptr;
}

}  // namespace http

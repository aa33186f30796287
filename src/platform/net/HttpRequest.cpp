/*
 * Reads a request's outcome from the State that a handle shares with its copies and the client,
 * falling back to fixed answers when the handle is empty.
 */
#include "platform/net/HttpRequest.h"

#include "platform/net/HttpClient.h"

namespace platform {

namespace {
// Accessors return references, so the fallback needs storage that outlives the call.
const std::string kEmpty;
const std::string kNoRequest = "No request";
}  // namespace

bool HttpRequest::IsDone() const { return Result() != HttpResult::InProgress; }

HttpResult HttpRequest::Result() const { return _state ? _state->result : HttpResult::ConnectionError; }

long HttpRequest::ResponseCode() const { return _state ? _state->responseCode : 0; }

const std::string& HttpRequest::Text() const { return _state ? _state->text : kEmpty; }

const std::string& HttpRequest::Error() const { return _state ? _state->error : kNoRequest; }

const std::string& HttpRequest::Url() const { return _state ? _state->url : kEmpty; }

void HttpRequest::Abort() {
    if (!_state || _state->result != HttpResult::InProgress) return;
    if (_state->client) _state->client->Detach(*_state);
    _state->result = HttpResult::ConnectionError;
    _state->text.clear();
    _state->error = "Request aborted";
    // Drops this State's callback and its captures, even while handles remain.
    _state->onComplete = nullptr;
}

}  // namespace platform

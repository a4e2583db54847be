#pragma once
// The registry's web endpoint "/rq.php": POST with the query "type=check&name=N" (answers
// "exist" when N is taken, "free" when not) or "type=add&name=N" (answers "ok" when N is now
// registered, "exist" when it already was). A query that is not exactly one known type and
// one acceptable name gets 400 "invalid"; a full registry 507 "full"; a failed database
// read or write 500 "error".
#include <httplib.h>

#include "nickd/guarded_server.h"
#include "nickd/registry.h"

namespace nickd {

// Limits on what a client may send.
constexpr size_t kMaxBodyBytes = 1024;

// The server's limits for this endpoint.
ServerLimits EndpointLimits();
// Routes the endpoint on `server` (the routes of a GuardedServer).
void ServeEndpoint(httplib::Server& server, Registry& registry);
// The answer to one request of the endpoint, from its parameters (query and form body).
void AnswerRequest(Registry& registry, const httplib::Request& req, httplib::Response& res);

}  // namespace nickd

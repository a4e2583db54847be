// Where a request ends before it is handled, and which are refused before their end is read.
#include "nickd/request_framing.h"

#include <gtest/gtest.h>

#include <string>

namespace nickd_test {
namespace {

using nickd::Framing;

// The head stops before the blank line that ends the headers, so a case can append its own headers
// and then "\r\n". Used alone it is a header still on its way.
const std::string kHead = "POST /rq.php?type=check&name=abcd HTTP/1.1\r\nHost: x\r\n";

// Refused cases need no complete request: a declared length of 17 gets 413 with no body byte
// received, where waiting for the rest would give Incomplete. The lower-case "content-length" and
// the capital in "Chunked" check that case does not matter there.
TEST(RequestFraming, FindsTheEndOrRefusesWhatTwoReadersCouldFrameApart) {
  // The header may take 256 bytes and the body 16. Chunks count together: 4 + 10 (size "a") = 14
  // bytes pass, while 9 + 9 = 18 are refused at the second size line, before its data.
  const nickd::FramingLimits limits{256, 16};
  const struct {
    const char* what;
    std::string received;
    Framing::Kind kind;
    int status;    // Refused
    // In the pipelined case the body is "POST", so the 4 bytes of "GET " belong to the next
    // request.
    size_t extra;  // Complete: bytes after the request
  } cases[] = {
      {"no body", kHead + "\r\n", Framing::Kind::Complete, 0, 0},
      {"a length and a pipelined request", kHead + "Content-Length: 4\r\n\r\nPOSTGET ", Framing::Kind::Complete, 0, 4},
      {"a body still coming", kHead + "Content-Length: 4\r\n\r\nPO", Framing::Kind::Incomplete, 0, 0},
      {"a header still coming", kHead, Framing::Kind::Incomplete, 0, 0},
      {"a header over its limit", kHead + std::string(300, 'x'), Framing::Kind::Refused, 431, 0},
      {"a length over the limit", kHead + "content-length: 17\r\n\r\n", Framing::Kind::Refused, 413, 0},
      {"a huge length", kHead + "Content-Length: 99999999999999999999999\r\n\r\n", Framing::Kind::Refused, 413, 0},
      {"a length that is no number", kHead + "Content-Length: +4\r\n\r\nPOST", Framing::Kind::Refused, 400, 0},
      {"two lengths", kHead + "Content-Length: 4\r\nContent-Length: 4\r\n\r\nPOST", Framing::Kind::Refused, 400, 0},
      {"a length and chunks", kHead + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n", Framing::Kind::Refused,
       400, 0},
      {"another coding", kHead + "Transfer-Encoding: gzip\r\n\r\n", Framing::Kind::Refused, 400, 0},
      {"chunks", kHead + "Transfer-Encoding: Chunked\r\n\r\n4\r\nPOST\r\na;x=1\r\n0123456789\r\n0\r\n\r\n",
       Framing::Kind::Complete, 0, 0},
      {"chunks still coming", kHead + "Transfer-Encoding: chunked\r\n\r\n4\r\nPO", Framing::Kind::Incomplete, 0, 0},
      {"chunks over the limit together", kHead + "Transfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n9\r\n",
       Framing::Kind::Refused, 413, 0},
      {"one chunk over the limit, before its data", kHead + "Transfer-Encoding: chunked\r\n\r\n4000000\r\n",
       Framing::Kind::Refused, 413, 0},
      {"a chunk size with a prefix", kHead + "Transfer-Encoding: chunked\r\n\r\n0x4\r\nPOST\r\n0\r\n\r\n",
       Framing::Kind::Refused, 400, 0},
      {"a chunk without its line end", kHead + "Transfer-Encoding: chunked\r\n\r\n4\r\nPOSTX\r\n",
       Framing::Kind::Refused, 400, 0},
      {"a trailer", kHead + "Transfer-Encoding: chunked\r\n\r\n0\r\nX-Late: 1\r\n\r\n", Framing::Kind::Refused, 400, 0},
      {"a chunk-size line that never ends", kHead + "Transfer-Encoding: chunked\r\n\r\n" + std::string(300, '1'),
       Framing::Kind::Refused, 400, 0},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since the checks below are shared by the whole table.
    SCOPED_TRACE(c.what);
    Framing f = nickd::FrameRequest(c.received, limits);
    EXPECT_EQ(f.kind, c.kind);
    // A result that is not a refusal must carry status 0.
    EXPECT_EQ(f.status, c.kind == Framing::Kind::Refused ? c.status : 0);
    // The length covers header and body together. For the pipelined case 82 bytes are received and
    // 4 are extra, so 78 are expected: 74 of header and 4 of body. Incomplete and refused requests
    // must report 0.
    EXPECT_EQ(f.length, c.kind == Framing::Kind::Complete ? c.received.size() - c.extra : 0);
  }
}

}  // namespace
}  // namespace nickd_test

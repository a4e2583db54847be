/*
 * These tests pin down a strict Base64 codec: known texts must convert both ways, every byte value
 * must survive a round trip, and malformed text must give no value. The decoder returns an
 * optional, so comparing it with bytes also fails when it refuses good text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto.h"

namespace {
crypto::Bytes B(const std::string& s) { return crypto::Bytes(s.begin(), s.end()); }
}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  // The empty pair matters: empty text has to decode to empty bytes, which is a different result
  // from no value.
  for (auto [plain, text] : vectors) {
    EXPECT_EQ(crypto::Base64Encode(B(plain)), text);
    EXPECT_EQ(crypto::Base64Decode(text), B(plain)) << text;
  }
}

TEST(Base64, RoundTripsEveryByteValueWithTheStandardAlphabet) {
  crypto::Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  // 256 bytes are 85 groups of three and one byte over, so this text also ends in padding.
  std::string text = crypto::Base64Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(crypto::Base64Decode(text), all);
}

TEST(Base64, StrictDecoderRejectsMalformedText) {
  const char* bad[] = {
      "Zg=",          // length not a multiple of 4
      "Zm9",          // likewise
      "Zg=a",         // padding before the end
      "Z===",         // three padding characters
      "====",         // nothing but padding
      "Zg==Zg==",     // padding in the middle
      "Zm9v\n",       // line break
      " Zm9v",        // blank
      "Zm-v",         // URL-safe alphabet
      "Zm_v",         //
      "Zm9\xC3\xA9",  // a non-ASCII character
      "Zm9v!I",       // a type suffix left on
  };
  for (const char* text : bad) EXPECT_EQ(crypto::Base64Decode(text), std::nullopt) << text;
  // The explicit length keeps the NUL and the `v`. Without it the string would end at "Zm" and be
  // refused for its length instead.
  EXPECT_EQ(crypto::Base64Decode(std::string("Zm\0v", 4)), std::nullopt) << "an embedded NUL";
}
